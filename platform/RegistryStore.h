// Where the two real hives (machine and user) are kept: files, or memory for tests.
#pragma once

#include "RegistryNode.h"

#include <functional>
#include <memory>

namespace platform::reg {

class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    // The whole hive; `hive` is LocalMachine or CurrentUser.
    virtual RegistryNode Load(Hive hive) = 0;
    // Read, change and save as one step no other writer can interleave with; the hive is saved only when
    // `change` answers kSuccess.
    virtual long Update(Hive hive, const std::function<long(RegistryNode&)>& change) = 0;
};

std::unique_ptr<RegistryStore> MakeMemoryStore();
// Machine hive under <sysroot>/var/lib/velmora/registry, user hive under $XDG_CONFIG_HOME/velmora/registry.
std::unique_ptr<RegistryStore> MakeFileStore();

} // namespace platform::reg
