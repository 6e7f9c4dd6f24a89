// Hives held in this process only, for tests.
#include "RegistryStore.h"

#include <mutex>

namespace platform::reg {
namespace {

class MemoryStore final : public RegistryStore {
public:
    // Returns a copy taken under the lock.
    RegistryNode Load(Hive hive) override
    {
        std::lock_guard lock(m_mutex);
        return Hive(hive);
    }

    long Update(Hive hive, const std::function<long(RegistryNode&)>& change) override
    {
        std::lock_guard lock(m_mutex);
        // The change works on a copy that is stored back only on kSuccess, so a failing change
        // leaves the hive untouched.
        RegistryNode copy = Hive(hive);
        long result = change(copy);
        if (result == kSuccess)
            Hive(hive) = std::move(copy);
        return result;
    }

private:
    // Any hive other than LocalMachine, ClassesRoot included, maps to m_user.
    RegistryNode& Hive(reg::Hive hive) { return hive == reg::Hive::LocalMachine ? m_machine : m_user; }

    // Held while change runs, and std::mutex is not recursive, so a change must not call Load or
    // Update on this store.
    std::mutex m_mutex;
    RegistryNode m_machine;
    RegistryNode m_user;
};

} // namespace

std::unique_ptr<RegistryStore> MakeMemoryStore()
{
    return std::make_unique<MemoryStore>();
}

} // namespace platform::reg
