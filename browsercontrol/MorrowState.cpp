// Preparation and the key check; the debugger texts are Morrow's only diagnostics.
#include "MorrowState.h"

#include "platform/DebugOutput.h"
#include "platform/Paths.h"
#include "platform/com/Creation.h"

#include <cstdint>
#include <cstdio>

namespace morrow {
namespace {

// Formats a single long into at most 95 characters; snprintf cuts longer text, which is then sent
// to debugger output.
void Debug(const char* format, long value)
{
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    platform::DebugOutput(text);
}

} // namespace

MorrowState& MorrowState::Instance()
{
    // A function-local static, constructed on first use with initialization that the language
    // makes thread-safe, and shared by every TrGsMonitor.
    static MorrowState state;
    return state;
}

void MorrowState::Prepare()
{
    // The flag is set even when creation fails, so creation is not retried and Control() stays
    // null for the rest of the process.
    if (!m_controlCreated) {
        com::CoInitialize();
        com::CLSID clsid {};
        void* control = nullptr;
        if (com::Succeeded(com::CLSIDFromProgID(certs::kCAControlProgId, clsid))
            && com::Succeeded(
                com::CoCreateInstance(clsid, nullptr, com::CLSCTX_ALL, certs::IID_ICAImpl2, &control)))
            m_control = static_cast<certs::ICAImpl2*>(control);
        com::CoUninitialize();
        m_controlCreated = true;
    }
    // A failed load leaves m_teskerBound false, so every Prepare tries again. Missing symbols
    // still count as bound and are caught in CheckKey.
    if (!m_teskerBound && m_tesker.Load(platform::JoinPath(m_moduleDir, "libTesker.so"))) {
        m_connect = m_tesker.SymbolAs<ConnectFn>("USBKey_Connect");
        m_unlockCert = m_tesker.SymbolAs<UnlockCertFn>("USBKey_UnlockCert");
        m_disconnect = m_tesker.SymbolAs<DisconnectFn>("USBKey_Disconnect");
        m_monitor = m_tesker.SymbolAs<MonitorFn>("USBKey_Monitor");
        m_teskerBound = true;
    }
}

bool MorrowState::CheckKey()
{
    if (!m_teskerBound) {
        Debug("加载Tesker.dll失败，error[0x%08lx]", static_cast<long>(m_tesker.LastErrorCode()));
        return false;
    }
    // A library without one of the four entries is treated as one that does not answer.
    if (m_connect == nullptr || m_unlockCert == nullptr || m_disconnect == nullptr || m_monitor == nullptr) {
        Debug("加载Tesker.dll失败，error[0x%08lx]", static_cast<long>(m_tesker.LastErrorCode()));
        return false;
    }
    // The all-ones handle value is treated like null: neither is passed to the monitor entry.
    const USBKEY_HANDLE invalid = reinterpret_cast<USBKEY_HANDLE>(static_cast<std::intptr_t>(-1));
    // If a held handle gets 0 from the monitor entry, connect and unlock are skipped.
    if (m_handle != nullptr && m_handle != invalid && m_monitor(m_handle) == 0)
        return true;
    // A nonzero return from connect or unlock ends the check with false, after the step's debugger
    // text.
    if (const std::int32_t rv = m_connect(0, 0, &m_handle); rv != 0) {
        Debug("pUSBKey_ConnectFun error[%ld]", rv);
        return false;
    }
    if (const std::int32_t rv = m_unlockCert(m_handle, 1); rv != 0) {
        Debug("pUSBKey_UnlockCertFun error[%ld]", rv);
        return false;
    }
    // The result of disconnect plays no part in the answer: after a successful unlock the check
    // passes.
    m_disconnect(&m_handle);
    return true;
}

} // namespace morrow
