// Finding registered windows and sending them requests over their datagram sockets.
#include "WindowRegistry.h"

#include "FileIo.h"
#include "LockedFile.h"
#include "Paths.h"
#include "WindowEntry.h"
#include "WindowEventCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// Limits how long sendto may block when the owner's receive queue is full.
constexpr long kSendTimeoutSeconds = 2;

// Unlinks all three files of a registration; files already gone are ignored.
void RemoveRegistration(const std::string& id)
{
    ::unlink(window_entry::EntryPath(id).c_str());
    ::unlink(window_entry::SocketPath(id).c_str());
    ::unlink(window_entry::AlivePath(id).c_str());
}

std::optional<WindowHandle> FindNewest(
    bool (*matches)(const WindowInfo&, const std::string&), const std::string& key)
{
    // ListWindows is sorted newest first, so the first match is the newest.
    for (const WindowInfo& window : ListWindows())
        if (matches(window, key))
            return window.handle;
    return std::nullopt;
}

bool Send(const WindowHandle& window, const WindowEvent& event)
{
    // An id containing '/' could name a path outside the windows folder, so it is refused.
    if (!window.IsValid() || window.id.find('/') != std::string::npos)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = window_entry::SocketPath(window.id);
    // Same limit as in Register: the path and its terminator must fit in sun_path.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A failure to set the timeout is ignored; sending may then block without limit.
    timeval timeout { kSendTimeoutSeconds, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const std::string datagram = window_event::Encode(event);
    ssize_t sent;
    do
        sent = ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
            sizeof address);
    while (sent < 0 && errno == EINTR);
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    // A refused or missing socket together with an alive file that nobody holds means the owner
    // has ended, so its registration is cleared.
    if (sent < 0 && (error == ECONNREFUSED || error == ENOENT)
        && !IsFileHeld(window_entry::AlivePath(window.id)))
        RemoveRegistration(window.id);
    // True only when the whole 28-byte datagram was sent.
    return sent == static_cast<ssize_t>(datagram.size());
}

} // namespace

std::string WindowsFolder()
{
    return UnderRuntimeDir("velmora/windows");
}

std::vector<WindowInfo> ListWindows()
{
    std::vector<window_entry::Entry> entries;
    std::error_code ec;
    // Because ec is passed, a missing or unreadable folder gives no windows instead of throwing.
    for (const auto& file : std::filesystem::directory_iterator(WindowsFolder(), ec)) {
        if (file.path().extension() != ".win")
            continue;
        // The file name without .win is the id; e.g. "4242-0.win" gives "4242-0".
        const std::string id = file.path().stem().string();
        // An alive file that nobody holds marks a registration left by an ended process; its files
        // are removed during the listing.
        if (!IsFileHeld(window_entry::AlivePath(id))) {
            RemoveRegistration(id);
            continue;
        }
        std::optional<std::string> text = ReadWholeFile(file.path());
        // Unreadable or incomplete entries are skipped but left on disk.
        if (std::optional<window_entry::Entry> entry = text ? window_entry::Parse(id, *text) : std::nullopt)
            entries.push_back(*entry);
    }
    // Sorting by descending created puts the newest first; std::sort leaves equal times in no set
    // order.
    std::sort(
        entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.created > b.created; });
    std::vector<WindowInfo> windows;
    for (const window_entry::Entry& entry : entries)
        windows.push_back(entry.info);
    return windows;
}

std::optional<WindowHandle> FindWindowByClass(const std::string& className)
{
    // Captureless lambdas convert to FindNewest's function pointer; matching is exact and
    // case-sensitive.
    return FindNewest(
        [](const WindowInfo& w, const std::string& key) { return w.className == key; }, className);
}

std::optional<WindowHandle> FindWindowByTitle(const std::string& title)
{
    return FindNewest([](const WindowInfo& w, const std::string& key) { return w.title == key; }, title);
}

bool PostWindowMessage(
    const WindowHandle& window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    // Unset fields stay zero in the datagram.
    WindowEvent event;
    event.kind = WindowEvent::Kind::Message;
    event.message = message;
    event.wParam = wParam;
    event.lParam = lParam;
    return Send(window, event);
}

bool ShowWindowRemote(const WindowHandle& window, std::int32_t showCommand)
{
    WindowEvent event;
    event.kind = WindowEvent::Kind::Show;
    event.showCommand = showCommand;
    return Send(window, event);
}

bool BringWindowToFront(const WindowHandle& window)
{
    WindowEvent event;
    // A Foreground request carries only its kind.
    event.kind = WindowEvent::Kind::Foreground;
    return Send(window, event);
}

} // namespace platform
