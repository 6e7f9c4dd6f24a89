// Export frame over KeyLock and KeyLog.
#include "ExportCall.h"

#include "KeyLock.h"
#include "KeyLog.h"

namespace tesker {

// Members are built in declaration order, so m_batch exists before Acquire and gathers the lock's
// lines along with the begin line.
ExportCall::ExportCall(std::string_view name, bool locked)
    : m_name(name)
    , m_locked(locked)
{
    if (m_locked)
        KeyLock::Acquire();
    KeyLog::Line("======>" + m_name + " begin......");
}

// Release clears m_locked, so after an early Release, as in Monitor, the destructor releases
// nothing a second time.
ExportCall::~ExportCall()
{
    Release();
}

std::int32_t ExportCall::End()
{
    KeyLog::Line("======>" + m_name + " end......");
    return 0;
}

// For name "USBKey_SelfTest" and step " Usb_SSX12_SELF_CHK", the line is "------>USBKey_SelfTest
// error Usb_SSX12_SELF_CHK......". No end line is written.
std::int32_t ExportCall::Fail(std::string_view step, std::int32_t code)
{
    KeyLog::Line("------>" + m_name + " error" + std::string(step) + "......");
    return code;
}

std::int32_t ExportCall::Refuse(std::string_view message, std::int32_t code)
{
    KeyLog::Line(message);
    return code;
}

// Refuses with a fixed message and kArgumentError unless another code is passed.
std::int32_t ExportCall::NullHandle(std::int32_t code)
{
    return Refuse(" error hKey == NULL ......", code);
}

void ExportCall::Release()
{
    if (m_locked)
        KeyLock::Release();
    m_locked = false;
}

} // namespace tesker
