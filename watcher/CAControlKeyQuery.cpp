// The CA control as the watcher's key query.
#include "watcher/CAControlKeyQuery.h"

namespace watcher {

std::unique_ptr<KeyQuery> CAControlKeyQuery::Create()
{
    certs::CAControl control = certs::CAControl::Create();
    if (!control.IsInstalled())
        return nullptr;
    return std::make_unique<CAControlKeyQuery>(std::move(control));
}

std::optional<std::string> CAControlKeyQuery::QueryUsbKey()
{
    return m_control.QueryUsbKey("");
}

} // namespace watcher
