// Creating objects: ProgID to CLSID, and in-process servers found through HKCR and loaded on demand.
#pragma once

#include "Unknown.h"

#include <string_view>

namespace com {

inline constexpr unsigned CLSCTX_INPROC_SERVER = 0x1;
inline constexpr unsigned CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr unsigned CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr unsigned CLSCTX_REMOTE_SERVER = 0x10;
// Every server here is in-process: "all contexts" finds it through its CLSCTX_INPROC_SERVER bit.
inline constexpr unsigned CLSCTX_ALL
    = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// Counted per thread; the layer works without them, callers keep the Windows pairing.
HRESULT CoInitialize();
void CoUninitialize();

// HKCR\<progId>\CLSID; CO_E_CLASSSTRING when the ProgID is unknown or its CLSID malformed.
HRESULT CLSIDFromProgID(std::string_view progId, CLSID& clsid);

// The class object of HKCR\CLSID\{clsid}\InprocServer32. REGDB_E_CLASSNOTREG when not registered (or
// the in-process context is not asked for), the Win32 load error as an HRESULT when the library does not load
// or refuses its attach, CO_E_ERRORINDLL when it lacks DllGetClassObject.
HRESULT CoGetClassObject(const CLSID& clsid, unsigned context, const IID& iid, void** object);
HRESULT CoCreateInstance(
    const CLSID& clsid, IUnknown* outer, unsigned context, const IID& iid, void** object);

// Unloads the loaded servers whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

} // namespace com
