// Window registration: a held alive file, a datagram socket and a listener thread.
#include "WindowRegistration.h"

#include "FileIo.h"
#include "Paths.h"
#include "Process.h"
#include "WindowEntry.h"
#include "WindowEventCodec.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

std::uint64_t NowNanos()
{
    // Wall-clock nanoseconds since the epoch, stored as created and used to sort windows newest
    // first.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Resetting to -1 lets Unregister run again without closing a number twice.
    fd = -1;
}

} // namespace

WindowRegistration::~WindowRegistration()
{
    // Stops the listener thread before the members it uses are destroyed.
    Unregister();
}

bool WindowRegistration::Register(const std::string& className, const std::string& title, Handler handler)
{
    // Drops any earlier registration of this object first, so Register can be called again.
    Unregister();
    static std::atomic<unsigned> serial { 0 };
    if (!MakeDirs(WindowsFolder()))
        return false;
    // The process ID plus a process-wide counter, e.g. "4242-0" then "4242-1", keeps the ids of
    // this process's windows apart.
    m_id = std::to_string(CurrentProcessId()) + "-" + std::to_string(serial++);
    m_className = className;
    m_title = title;
    m_handler = std::move(handler);
    m_created = NowNanos();

    ::unlink(window_entry::AlivePath(m_id).c_str());
    // Any alive file left over under the same id is unlinked before a fresh one is created.
    m_alive = LockedFile::Create(window_entry::AlivePath(m_id), "", 0600);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = window_entry::SocketPath(m_id);
    int wake[2] = { -1, -1 };
    // The path must fit in sun_path with its terminator. The wake pipe lets Unregister interrupt
    // the listener's poll.
    bool ok = m_alive && socketPath.size() < sizeof address.sun_path && ::pipe2(wake, O_CLOEXEC) == 0;
    // These are stored even on failure, so Unregister closes whatever was opened.
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    if (ok) {
        // The copy includes the terminator. A stale socket file is removed next because bind fails
        // on an existing path.
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        ::unlink(socketPath.c_str());
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ok = m_socket >= 0
            && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // The .win file is written only after the socket is bound, so any window that can be found can
    // also receive. On failure, all partial state is undone.
    if (!ok || !Publish()) {
        Unregister();
        return false;
    }
    // The thread starts last, once every descriptor it polls exists.
    m_listener = std::thread(&WindowRegistration::Listen, this);
    return true;
}

bool WindowRegistration::SetTitle(const std::string& title)
{
    // m_mutex serialises title changes, so concurrent SetTitle calls do not interleave rewrites.
    std::lock_guard guard(m_mutex);
    m_title = title;
    // When nothing is registered, this returns false and the new title is only stored.
    return !m_id.empty() && Publish();
}

bool WindowRegistration::Publish()
{
    window_entry::Entry entry;
    entry.info = { { m_id }, m_className, m_title, CurrentProcessId() };
    // created stays the registration time, so a title change does not reorder windows.
    entry.created = m_created;
    return ReplaceFileAtomically(window_entry::EntryPath(m_id), window_entry::Format(entry), 0600);
}

void WindowRegistration::Unregister()
{
    // The entry goes first, so finders stop seeing the window before its socket disappears.
    if (!m_id.empty())
        ::unlink(window_entry::EntryPath(m_id).c_str());
    if (m_listener.joinable()) {
        const char wake = 1;
        // One byte on the wake pipe makes the listener's poll return, so join can finish.
        [[maybe_unused]] ssize_t n = ::write(m_wakeWrite, &wake, 1);
        m_listener.join();
    }
    if (!m_id.empty())
        ::unlink(window_entry::SocketPath(m_id).c_str());
    CloseFd(m_socket);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
    if (m_alive)
        m_alive->Remove();
    m_alive.reset();
    // m_id is cleared last because the earlier steps build their paths from it.
    m_id.clear();
}

void WindowRegistration::Listen()
{
    for (;;) {
        pollfd fds[2] = { { m_socket, POLLIN, 0 }, { m_wakeRead, POLLIN, 0 } };
        // With no timeout, the thread sleeps until a datagram or the wake byte arrives. Signals
        // restart the wait; any other poll error ends the thread.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe takes priority over pending datagrams, so Unregister stops the thread at
        // once.
        if (fds[1].revents != 0)
            return;
        // One byte more than a datagram holds, so that a longer one is seen and dropped.
        char datagram[window_event::kDatagramBytes + 1];
        // MSG_DONTWAIT keeps a spurious wakeup from blocking the thread.
        const ssize_t n = ::recv(m_socket, datagram, sizeof datagram, MSG_DONTWAIT);
        const std::optional<WindowEvent> event = n < 0
            ? std::nullopt
            : window_event::Decode(std::string_view(datagram, static_cast<std::size_t>(n)));
        // Malformed datagrams, and events with no handler set, are passed over without a report.
        if (event && m_handler)
            m_handler(*event);
    }
}

} // namespace platform
