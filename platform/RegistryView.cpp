// Resolution of every registry call onto the stored hives and the mounted bridges.
#include "RegistryView.h"

namespace platform::reg {
namespace {

// HKCR keys live under this path in both the user and the machine hive.
const KeyPath kClasses { "Software", "Classes" };

// An update that found nothing to change: no rewrite, and success for the caller.
constexpr long kUnchanged = -1;

KeyPath Parent(const KeyPath& path)
{
    // Needs a non-empty path; DeleteKey refuses the empty path before calling this.
    return KeyPath(path.begin(), path.end() - 1);
}

} // namespace

// The default refuses every write, so a bridge that only overrides Snapshot is read-only.
long RegistryBridge::SetValue(const KeyPath&, std::string_view, const Value&)
{
    return kAccessDenied;
}

long RegistryBridge::DeleteValue(const KeyPath&, std::string_view)
{
    return kAccessDenied;
}

RegistryView::RegistryView(std::unique_ptr<RegistryStore> store, std::vector<RegistryMount> mounts)
    : m_store(std::move(store))
    , m_mounts(std::move(mounts))
{
}

const RegistryMount* RegistryView::MountOver(Hive hive, const KeyPath& path) const
{
    // When mounts overlap, the first one in list order wins.
    for (const RegistryMount& mount : m_mounts)
        if (mount.hive == hive && IsPrefixOf(mount.path, path))
            return &mount;
    return nullptr;
}

bool RegistryView::IsAboveMount(Hive hive, const KeyPath& path) const
{
    for (const RegistryMount& mount : m_mounts)
        if (mount.hive == hive && path.size() < mount.path.size() && IsPrefixOf(path, mount.path))
            return true;
    return false;
}

std::optional<RegistryNode> RegistryView::ReadStored(Hive hive, const KeyPath& path) const
{
    if (const RegistryMount* mount = MountOver(hive, path)) {
        // The path inside the bridge; the bridge snapshot is rooted at the mount point, and the
        // result takes `path.back()` as its name because that root has no name.
        KeyPath relative(path.begin() + mount->path.size(), path.end());
        RegistryNode snapshot = mount->bridge->Snapshot(relative);
        const RegistryNode* node = snapshot.Find(relative);
        if (node == nullptr)
            return std::nullopt;
        RegistryNode out = node->Shallow();
        out.name = path.back();
        return out;
    }
    RegistryNode root = m_store->Load(hive);
    // Load returns a copy, so creating the mount points' ancestors here makes them visible to
    // readers without saving them.
    for (const RegistryMount& mount : m_mounts)
        if (mount.hive == hive && IsPrefixOf(path, mount.path))
            root.Ensure(mount.path);
    const RegistryNode* node = root.Find(path);
    if (node == nullptr)
        return std::nullopt;
    return node->Shallow();
}

std::optional<RegistryNode> RegistryView::Read(Hive hive, const KeyPath& path) const
{
    if (hive != Hive::ClassesRoot)
        return ReadStored(hive, path);
    // The user's key, when there is one, hides the machine's values; subkeys of both are listed.
    std::optional<RegistryNode> user = ReadStored(Hive::CurrentUser, Concat(kClasses, path));
    std::optional<RegistryNode> machine = ReadStored(Hive::LocalMachine, Concat(kClasses, path));
    // When only one hive has the key, that one is the answer.
    if (!user || !machine)
        return user ? user : machine;
    for (const RegistryNode& child : machine->children)
        user->AddChild(child.name);
    return user;
}

std::pair<Hive, KeyPath> RegistryView::ClassesTarget(const KeyPath& path) const
{
    KeyPath full = Concat(kClasses, path);
    // The user's key counts only when it already exists; otherwise changes go to the machine hive.
    if (ReadStored(Hive::CurrentUser, full))
        return { Hive::CurrentUser, full };
    return { Hive::LocalMachine, full };
}

long RegistryView::CreateKey(Hive hive, const KeyPath& path)
{
    if (hive == Hive::ClassesRoot)
        return Read(hive, path) ? kSuccess : CreateKey(Hive::LocalMachine, Concat(kClasses, path));
    if (MountOver(hive, path))
        return ReadStored(hive, path) ? kSuccess : kAccessDenied;
    long result = m_store->Update(hive, [&](RegistryNode& root) {
        // Returning kUnchanged leaves the hive unsaved, since Update saves only on kSuccess; it is
        // turned back into kSuccess below.
        if (root.Find(path) != nullptr)
            return kUnchanged;
        root.Ensure(path);
        return kSuccess;
    });
    return result == kUnchanged ? kSuccess : result;
}

long RegistryView::SetValue(Hive hive, const KeyPath& path, std::string_view name, const Value& value)
{
    if (hive == Hive::ClassesRoot) {
        auto [target, full] = ClassesTarget(path);
        return SetValue(target, full, name, value);
    }
    if (const RegistryMount* mount = MountOver(hive, path)) {
        if (!ReadStored(hive, path))
            return kKeyDeleted;
        return mount->bridge->SetValue(KeyPath(path.begin() + mount->path.size(), path.end()), name, value);
    }
    // Keys above a mount exist only as a view, so a write there creates them in the stored hive
    // instead of failing.
    bool aboveMount = IsAboveMount(hive, path);
    return m_store->Update(hive, [&](RegistryNode& root) {
        RegistryNode* node = root.Find(path);
        if (node == nullptr && !aboveMount)
            return kKeyDeleted;
        root.Ensure(path).SetValue(name, value);
        return kSuccess;
    });
}

long RegistryView::DeleteValue(Hive hive, const KeyPath& path, std::string_view name)
{
    if (hive == Hive::ClassesRoot) {
        auto [target, full] = ClassesTarget(path);
        return DeleteValue(target, full, name);
    }
    if (const RegistryMount* mount = MountOver(hive, path)) {
        if (!ReadStored(hive, path))
            return kKeyDeleted;
        return mount->bridge->DeleteValue(KeyPath(path.begin() + mount->path.size(), path.end()), name);
    }
    bool aboveMount = IsAboveMount(hive, path);
    return m_store->Update(hive, [&](RegistryNode& root) {
        RegistryNode* node = root.Find(path);
        if (node == nullptr)
            return aboveMount ? kFileNotFound : kKeyDeleted;
        return node->RemoveValue(name) ? kSuccess : kFileNotFound;
    });
}

long RegistryView::DeleteKey(Hive hive, const KeyPath& path, bool withSubKeys)
{
    if (path.empty())
        return kAccessDenied;
    if (hive == Hive::ClassesRoot) {
        auto [target, full] = ClassesTarget(path);
        return DeleteKey(target, full, withSubKeys);
    }
    if (MountOver(hive, path))
        return ReadStored(hive, path) ? kAccessDenied : kFileNotFound;
    // A key above a bridge keeps the bridged subtree: the stored part goes, the call reports the refusal.
    bool aboveMount = IsAboveMount(hive, path);
    // A key above a mount always has the bridged subkey, so a non-recursive delete can never
    // succeed.
    if (aboveMount && !withSubKeys)
        return kAccessDenied;
    long result = m_store->Update(hive, [&](RegistryNode& root) {
        RegistryNode* node = root.Find(path);
        if (node == nullptr)
            return aboveMount ? kUnchanged : kFileNotFound;
        if (!withSubKeys && !node->children.empty())
            return kAccessDenied;
        // The key was just found, so its parent exists; for a one-name path the parent is the
        // root.
        root.Find(Parent(path))->RemoveChild(path.back());
        return kSuccess;
    });
    // When the stored subtree is removed or was already absent, the caller still hears the
    // refusal, because the bridged part remains.
    return aboveMount && (result == kSuccess || result == kUnchanged) ? kAccessDenied : result;
}

} // namespace platform::reg
