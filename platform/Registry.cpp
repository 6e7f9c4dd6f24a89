// Open keys and the calls on them, checked for handle, access and name rules, then passed to the view.
#include "Registry.h"

#include "RegistryView.h"

#include <mutex>

namespace platform::reg {
namespace {

// g_viewMutex guards g_view in View, UseInMemoryRegistry and UseStoredRegistry. View hands out a
// shared_ptr copy, so a call keeps working on the view it got even if a test swaps or resets
// g_view in the meantime.
std::mutex g_viewMutex;
std::shared_ptr<RegistryView> g_view;

// Builds the file-backed view with the host mounts on first use, and builds it again after
// UseStoredRegistry has reset it.
std::shared_ptr<RegistryView> View()
{
    std::lock_guard lock(g_viewMutex);
    if (!g_view)
        g_view = std::make_shared<RegistryView>(MakeFileStore(), HostRegistryMounts());
    return g_view;
}

// Re-parses the path that Open or Create stored through JoinKeyPath; the parse result is not
// checked here.
KeyPath PathOf(const Key& key)
{
    KeyPath path;
    ParseKeyPath(key.Path(), path);
    return path;
}

// Handle and access checks shared by every call on an open key.
long Check(const Key& key, unsigned right)
{
    // A default Key, or one reset by a failed Open or Create, is not open, so it gets
    // kInvalidHandle before access is looked at.
    if (!key.IsOpen())
        return kInvalidHandle;
    // Every bit of right must be granted. With access kRead (0x20019) and right kSetValue
    // (0x0002), 0x20019 & 0x2 = 0, so the result is kAccessDenied. A right of 0 passes for any
    // open key.
    return (key.Access() & right) == right ? kSuccess : kAccessDenied;
}

// Each call reads a fresh snapshot. If the key was removed after it was opened, the result is
// kKeyDeleted rather than kFileNotFound.
long ReadKey(const Key& key, unsigned right, std::optional<RegistryNode>& node)
{
    if (long result = Check(key, right); result != kSuccess)
        return result;
    node = View()->Read(key.GetHive(), PathOf(key));
    return node ? kSuccess : kKeyDeleted;
}

// Access is checked before the name, so a key without kSetValue reports kAccessDenied even for an
// invalid name.
long SetValue(const Key& key, std::string_view name, const Value& value)
{
    if (long result = Check(key, kSetValue); result != kSuccess)
        return result;
    if (!IsValidValueName(name))
        return kInvalidParameter;
    return View()->SetValue(key.GetHive(), PathOf(key), name, value);
}

} // namespace

// out is reset first, so on any failure the caller holds a closed key. The requested access is
// stored as given and only tested later by Check.
long Key::Open(Hive hive, std::string_view subKey, unsigned access, Key& out)
{
    out = Key();
    KeyPath path;
    if (!ParseKeyPath(subKey, path))
        return kInvalidParameter;
    // Only an existing key can be opened; Open never creates one.
    if (!View()->Read(hive, path))
        return kFileNotFound;
    out.m_hive = hive;
    out.m_path = JoinKeyPath(path);
    out.m_access = access;
    out.m_open = true;
    return kSuccess;
}

long Key::Create(Hive hive, std::string_view subKey, Key& out)
{
    out = Key();
    KeyPath path;
    if (!ParseKeyPath(subKey, path))
        return kInvalidParameter;
    // The view's own result, for example a refusal, is returned unchanged and out stays closed.
    if (long result = View()->CreateKey(hive, path); result != kSuccess)
        return result;
    out.m_hive = hive;
    out.m_path = JoinKeyPath(path);
    out.m_access = kAllAccess;
    out.m_open = true;
    return kSuccess;
}

long Key::OpenSubKey(std::string_view subKey, unsigned access, Key& out) const
{
    std::optional<RegistryNode> node;
    // Right 0 only proves this key is open and still exists. The access asked for on the subkey is
    // not limited by this key's access.
    if (long result = ReadKey(*this, 0, node); result != kSuccess)
        return result;
    // Joined with a backslash and parsed again by Open, so a malformed subKey fails there with
    // kInvalidParameter.
    return Open(m_hive, m_path + "\\" + std::string(subKey), access, out);
}

long Key::CreateSubKey(std::string_view subKey, Key& out) const
{
    std::optional<RegistryNode> node;
    // Creating below this key needs kCreateSubKey on it; the new key still gets kAllAccess from
    // Create.
    if (long result = ReadKey(*this, kCreateSubKey, node); result != kSuccess)
        return result;
    return Create(m_hive, m_path + "\\" + std::string(subKey), out);
}

long Key::QueryValue(std::string_view name, Value& out) const
{
    std::optional<RegistryNode> node;
    if (long result = ReadKey(*this, kQueryValue, node); result != kSuccess)
        return result;
    // node is set because ReadKey succeeded. A missing value name gives kFileNotFound.
    const Value* value = node->FindValue(name);
    if (value == nullptr)
        return kFileNotFound;
    out = *value;
    return kSuccess;
}

long Key::QueryString(std::string_view name, std::string& out) const
{
    Value value;
    if (long result = QueryValue(name, value); result != kSuccess)
        return result;
    if (value.type != ValueType::String)
        return kUnsupportedType;
    // The Value is a local copy, so its text can be moved out.
    out = std::move(value.text);
    return kSuccess;
}

long Key::QueryDword(std::string_view name, std::uint32_t& out) const
{
    Value value;
    if (long result = QueryValue(name, value); result != kSuccess)
        return result;
    if (value.type != ValueType::Dword)
        return kUnsupportedType;
    out = value.number;
    return kSuccess;
}

long Key::SetString(std::string_view name, std::string_view text)
{
    // number is unused for a String and left at 0.
    return SetValue(*this, name, Value { ValueType::String, std::string(text), 0 });
}

long Key::SetDword(std::string_view name, std::uint32_t number)
{
    return SetValue(*this, name, Value { ValueType::Dword, {}, number });
}

long Key::DeleteValue(std::string_view name)
{
    // Unlike SetValue, the name is passed to the view without IsValidValueName.
    if (long result = Check(*this, kSetValue); result != kSuccess)
        return result;
    return View()->DeleteValue(m_hive, PathOf(*this), name);
}

long Key::EnumSubKey(std::uint32_t index, std::string& name) const
{
    std::optional<RegistryNode> node;
    // The index addresses the snapshot read in this call. If keys are added or removed between
    // calls, names shift, so enumerating 0, 1, 2 while changing the key can skip or repeat
    // entries.
    if (long result = ReadKey(*this, kEnumerateSubKeys, node); result != kSuccess)
        return result;
    if (index >= node->children.size())
        return kNoMoreItems;
    name = node->children[index].name;
    return kSuccess;
}

long Key::EnumValue(std::uint32_t index, std::string& name) const
{
    std::optional<RegistryNode> node;
    // Values are enumerated under kQueryValue, not kEnumerateSubKeys.
    if (long result = ReadKey(*this, kQueryValue, node); result != kSuccess)
        return result;
    if (index >= node->values.size())
        return kNoMoreItems;
    name = node->values[index].name;
    return kSuccess;
}

long DeleteKey(Hive hive, std::string_view subKey)
{
    KeyPath path;
    if (!ParseKeyPath(subKey, path))
        return kInvalidParameter;
    // Works from hive and path alone, with no open Key and no access check; false asks the view
    // not to delete subkeys.
    return View()->DeleteKey(hive, path, false);
}

long DeleteTree(Hive hive, std::string_view subKey)
{
    KeyPath path;
    if (!ParseKeyPath(subKey, path))
        return kInvalidParameter;
    return View()->DeleteKey(hive, path, true);
}

void UseInMemoryRegistry()
{
    std::lock_guard lock(g_viewMutex);
    // Replaces any current view. Keys hold only hive, path and access, so keys opened earlier now
    // address the empty in-memory registry.
    g_view = std::make_shared<RegistryView>(MakeMemoryStore(), std::vector<RegistryMount> {});
}

void UseStoredRegistry()
{
    std::lock_guard lock(g_viewMutex);
    // The next View call builds the file-backed view again.
    g_view.reset();
}

} // namespace platform::reg
