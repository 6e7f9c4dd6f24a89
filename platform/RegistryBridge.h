// A subtree of the registry that shows host settings instead of stored keys.
#pragma once

#include "RegistryNode.h"

#include <memory>
#include <vector>

namespace platform::reg {

class RegistryBridge {
public:
    virtual ~RegistryBridge() = default;

    // The subtree as the host has it now, at least along `relative` (the key being read below the mount);
    // the root stands for the mount key.
    virtual RegistryNode Snapshot(const KeyPath& relative) const = 0;
    // Writes below the mount key; a read-only bridge refuses them.
    virtual long SetValue(const KeyPath& relative, std::string_view name, const Value& value);
    virtual long DeleteValue(const KeyPath& relative, std::string_view name);
};

struct RegistryMount {
    Hive hive; // LocalMachine or CurrentUser
    KeyPath path;
    std::shared_ptr<RegistryBridge> bridge;
};

// The bridges of this host.
std::vector<RegistryMount> HostRegistryMounts();

} // namespace platform::reg
