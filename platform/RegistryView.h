// The registry as its callers see it: stored hives, host bridges mounted on them, and HKCR merged
// from the user's and the machine's classes.
#pragma once

#include "RegistryBridge.h"
#include "RegistryStore.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::reg {

class RegistryView {
public:
    RegistryView(std::unique_ptr<RegistryStore> store, std::vector<RegistryMount> mounts);

    // The key's values and the names of its subkeys, or nothing when the key does not exist.
    std::optional<RegistryNode> Read(Hive hive, const KeyPath& path) const;

    long CreateKey(Hive hive, const KeyPath& path);
    long SetValue(Hive hive, const KeyPath& path, std::string_view name, const Value& value);
    long DeleteValue(Hive hive, const KeyPath& path, std::string_view name);
    long DeleteKey(Hive hive, const KeyPath& path, bool withSubKeys);

private:
    std::optional<RegistryNode> ReadStored(Hive hive, const KeyPath& path) const;
    const RegistryMount* MountOver(Hive hive, const KeyPath& path) const;
    bool IsAboveMount(Hive hive, const KeyPath& path) const;
    // Where a change to an HKCR key lands: the user's key when it exists there, else the machine's.
    std::pair<Hive, KeyPath> ClassesTarget(const KeyPath& path) const;

    std::unique_ptr<RegistryStore> m_store;
    std::vector<RegistryMount> m_mounts;
};

} // namespace platform::reg
