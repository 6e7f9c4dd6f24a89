// The five exports of an in-process server library, and the export attribute for them.
#pragma once

#include "Guid.h"
#include "HResult.h"

#define COM_SERVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace com {

using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
// install: non-zero registers, zero unregisters; cmdLine "user" (any case) works on the user's classes.
using DllInstallFn = HRESULT (*)(int install, const char16_t* cmdLine);

inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";
inline constexpr const char* kDllRegisterServer = "DllRegisterServer";
inline constexpr const char* kDllUnregisterServer = "DllUnregisterServer";
inline constexpr const char* kDllInstall = "DllInstall";

} // namespace com
