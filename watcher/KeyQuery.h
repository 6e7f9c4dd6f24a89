// The one question the watcher asks the CA control: is a USB key present?
#pragma once

#include <optional>
#include <string>

namespace watcher {

// Called from the poll thread only.
class KeyQuery {
public:
    virtual ~KeyQuery() = default;
    // The control's answer to QueryUsbKey with an empty text ("0" when a key is present), or nothing
    // when the call failed.
    virtual std::optional<std::string> QueryUsbKey() = 0;
};

} // namespace watcher
