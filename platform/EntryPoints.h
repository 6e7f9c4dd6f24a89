// Binding a table of entry points (name -> function pointer) from a loaded library, all or nothing.
#pragma once

#include <span>
#include <string>
#include <type_traits>

namespace platform {

class DynamicLibrary;

// One row of a binding table: an exported name and the function pointer it binds.
class EntryPoint {
public:
    template <typename Function>
    EntryPoint(const char* name, Function& slot)
        : m_name(name)
        , m_slot(&slot)
        , m_assign([](void* target, void* symbol) {
            *static_cast<Function*>(target) = reinterpret_cast<Function>(symbol);
        })
    {
        static_assert(std::is_pointer_v<Function> && std::is_function_v<std::remove_pointer_t<Function>>,
            "a slot is a function pointer");
    }

    const char* Name() const { return m_name; }
    // Sets the slot to `symbol`; null clears it.
    void Assign(void* symbol) const { m_assign(m_slot, symbol); }

private:
    const char* m_name;
    void* m_slot;
    void (*m_assign)(void* target, void* symbol);
};

// Resolves every name of `table` in `library` and then sets the slots. On the first missing name it
// answers false with that name in `missing` and leaves every slot of the table null.
bool BindEntryPoints(const DynamicLibrary& library, std::span<const EntryPoint> table, std::string& missing);

} // namespace platform
