// Registry tree nodes.
#include "RegistryNode.h"

#include "Text.h"

#include <algorithm>

namespace platform::reg {
namespace {

// Binary search that relies on `children` staying sorted by LessNoCase; AddChild keeps that order
// by inserting at the position this returns.
template <typename Children> auto LowerBound(Children& children, std::string_view name)
{
    return std::lower_bound(children.begin(), children.end(), name,
        [](const RegistryNode& node, std::string_view n) { return LessNoCase(node.name, n); });
}

} // namespace

RegistryNode* RegistryNode::Child(std::string_view childName)
{
    auto it = LowerBound(children, childName);
    // The lower bound is only the first name not less than `childName`, so an equal-without-case
    // check is still needed: "Beta" searched among "Alpha", "Gamma" lands on "Gamma" and yields
    // null.
    return it != children.end() && EqualsNoCase(it->name, childName) ? &*it : nullptr;
}

const RegistryNode* RegistryNode::Child(std::string_view childName) const
{
    auto it = LowerBound(children, childName);
    return it != children.end() && EqualsNoCase(it->name, childName) ? &*it : nullptr;
}

RegistryNode& RegistryNode::AddChild(std::string_view childName)
{
    auto it = LowerBound(children, childName);
    if (it != children.end() && EqualsNoCase(it->name, childName))
        return *it;
    RegistryNode node;
    node.name = std::string(childName);
    // Inserting at the lower bound keeps the sort order; the insert can move the vector, so
    // earlier pointers or references to siblings must not be held across it.
    return *children.insert(it, std::move(node));
}

bool RegistryNode::RemoveChild(std::string_view childName)
{
    auto it = LowerBound(children, childName);
    if (it == children.end() || !EqualsNoCase(it->name, childName))
        return false;
    children.erase(it);
    return true;
}

RegistryNode* RegistryNode::Find(const KeyPath& path)
{
    RegistryNode* node = this;
    // An empty path gives this node itself; the walk stops at the first missing name.
    for (const std::string& name : path)
        if ((node = node->Child(name)) == nullptr)
            return nullptr;
    return node;
}

const RegistryNode* RegistryNode::Find(const KeyPath& path) const
{
    return const_cast<RegistryNode*>(this)->Find(path);
}

RegistryNode& RegistryNode::Ensure(const KeyPath& path)
{
    RegistryNode* node = this;
    // Each step reuses an existing child, so existing keys and their values are untouched and only
    // the missing tail is created.
    for (const std::string& name : path)
        node = &node->AddChild(name);
    return *node;
}

const Value* RegistryNode::FindValue(std::string_view valueName) const
{
    // Values are in creation order, not sorted, so this is a linear scan that returns the first
    // match without letter case.
    for (const NamedValue& v : values)
        if (EqualsNoCase(v.name, valueName))
            return &v.value;
    return nullptr;
}

void RegistryNode::SetValue(std::string_view valueName, const Value& value)
{
    // A match keeps its stored spelling and position; only the value is replaced.
    for (NamedValue& v : values) {
        if (EqualsNoCase(v.name, valueName)) {
            v.value = value;
            return;
        }
    }
    values.push_back({ std::string(valueName), value });
}

bool RegistryNode::RemoveValue(std::string_view valueName)
{
    auto it = std::find_if(
        values.begin(), values.end(), [&](const NamedValue& v) { return EqualsNoCase(v.name, valueName); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

RegistryNode RegistryNode::Shallow() const
{
    RegistryNode copy;
    copy.name = name;
    copy.values = values;
    copy.children.reserve(children.size());
    for (const RegistryNode& child : children)
        copy.children.push_back(RegistryNode { child.name, {}, {} });
    return copy;
}

} // namespace platform::reg
