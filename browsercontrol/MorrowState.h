// The process-wide state every TrGsMonitor shares: the CA control, the Tesker binding and the key handle.
#pragma once

#include "contracts/ICAImpl2.h"
#include "contracts/Tesker.h"
#include "platform/DynamicLibrary.h"

#include <string>

namespace morrow {

class MorrowState {
public:
    static MorrowState& Instance();

    // Creates the control and binds Tesker when not done yet (Tesker is tried again at every call).
    void Prepare();
    // Connects, unlocks the key's certificate and disconnects; false with the failing step's debugger text.
    bool CheckKey();
    // The control, or null when it could not be created.
    certs::ICAImpl2* Control() const { return m_control; }

    // The library's own folder, recorded at every attach and detach.
    void SetModuleDir(std::string folder) { m_moduleDir = std::move(folder); }

private:
    using ConnectFn = decltype(&::USBKey_Connect);
    using DisconnectFn = decltype(&::USBKey_Disconnect);
    using MonitorFn = decltype(&::USBKey_Monitor);
    using UnlockCertFn = decltype(&::USBKey_UnlockCert);

    std::string m_moduleDir;
    certs::ICAImpl2* m_control = nullptr; // lives until the process ends, never released
    bool m_controlCreated = false;
    platform::DynamicLibrary m_tesker;
    bool m_teskerBound = false;
    ConnectFn m_connect = nullptr;
    DisconnectFn m_disconnect = nullptr;
    MonitorFn m_monitor = nullptr;
    UnlockCertFn m_unlockCert = nullptr;
    USBKEY_HANDLE m_handle = nullptr;
};

} // namespace morrow
