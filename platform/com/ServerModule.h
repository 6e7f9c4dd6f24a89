// Live objects and server locks of one server library: what DllCanUnloadNow answers from.
#pragma once

#include "HResult.h"

namespace com::ServerModule {

void ObjectCreated();
void ObjectDestroyed();
void Lock();
void Unlock();
// S_OK when no object and no lock remains, S_FALSE otherwise.
HRESULT CanUnloadNow();

} // namespace com::ServerModule
