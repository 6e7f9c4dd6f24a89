// The key query answered by the CA control "Control2.CAImpl2.1".
#pragma once

#include "certs/CAControl.h"
#include "watcher/KeyQuery.h"

#include <memory>

namespace watcher {

// Threading: our COM objects belong to no apartment. The window thread creates the control and hands it to
// the poll thread, which from then on is its only caller; no marshalling is needed.
class CAControlKeyQuery : public KeyQuery {
public:
    // The control created by ProgID as an in-process server, or null when that fails (not installed).
    static std::unique_ptr<KeyQuery> Create();

    explicit CAControlKeyQuery(certs::CAControl control)
        : m_control(std::move(control))
    {
    }

    // QueryUsbKey with an empty text; nothing when the call fails at the COM level.
    std::optional<std::string> QueryUsbKey() override;

private:
    certs::CAControl m_control;
};

} // namespace watcher
