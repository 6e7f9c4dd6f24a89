// One key of a registry tree: its values in creation order and its subkeys ordered without letter case.
#pragma once

#include "Registry.h"
#include "RegistryPath.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::reg {

struct NamedValue {
    std::string name;
    Value value;
};

struct RegistryNode {
    std::string name;
    std::vector<NamedValue> values;
    std::vector<RegistryNode> children;

    RegistryNode* Child(std::string_view childName);
    const RegistryNode* Child(std::string_view childName) const;
    RegistryNode& AddChild(std::string_view childName); // the existing child when there is one
    bool RemoveChild(std::string_view childName);

    RegistryNode* Find(const KeyPath& path);
    const RegistryNode* Find(const KeyPath& path) const;
    // Finds the key, creating it and its missing parents.
    RegistryNode& Ensure(const KeyPath& path);

    const Value* FindValue(std::string_view valueName) const;
    void SetValue(std::string_view valueName, const Value& value);
    bool RemoveValue(std::string_view valueName);

    // A copy with the values and the names of the subkeys only.
    RegistryNode Shallow() const;
};

} // namespace platform::reg
