// All-or-nothing binding of entry point tables.
#include "EntryPoints.h"

#include "DynamicLibrary.h"

#include <vector>

namespace platform {

bool BindEntryPoints(const DynamicLibrary& library, std::span<const EntryPoint> table, std::string& missing)
{
    // Symbols are gathered first, so no slot changes until every name resolves; an empty table
    // succeeds.
    std::vector<void*> symbols;
    symbols.reserve(table.size());
    for (const EntryPoint& entry : table) {
        void* symbol = entry.Name() != nullptr ? library.Symbol(entry.Name()) : nullptr;
        // A null name counts as missing and is reported as an empty name; every slot is cleared,
        // including ones bound earlier.
        if (symbol == nullptr) {
            missing = entry.Name() != nullptr ? entry.Name() : "";
            for (const EntryPoint& cleared : table)
                cleared.Assign(nullptr);
            return false;
        }
        symbols.push_back(symbol);
    }
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].Assign(symbols[i]);
    missing.clear();
    return true;
}

} // namespace platform
