// The type library of the browser control: interface, class and library entries.
#pragma once

#include "ITrGsMonitor.h"

#include "platform/com/TypeLibrary.h"

namespace morrow {

extern const com::InterfaceInfo kITrGsMonitorInfo;
extern const com::ClassInfo kTrGsMonitorClass;
extern const com::TypeLibraryInfo kMorrowLib;

} // namespace morrow
