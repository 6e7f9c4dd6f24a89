// The owner's side of a top-level window: its registration and the listener that receives its requests.
#pragma once

#include "LockedFile.h"
#include "WindowRegistry.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

class WindowRegistration {
public:
    // Called on the listener thread, one event at a time, in the order they arrived.
    using Handler = std::function<void(const WindowEvent& event)>;

    WindowRegistration() = default;
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    // Publishes the window and starts listening; false when the registration cannot be made.
    bool Register(const std::string& className, const std::string& title, Handler handler);
    bool SetTitle(const std::string& title);
    // Withdraws the window and stops the listener (not from inside the handler).
    void Unregister();
    WindowHandle Handle() const { return { m_id }; }

private:
    void Listen();
    bool Publish();

    std::string m_id;
    std::string m_className;
    std::string m_title;
    Handler m_handler;
    std::uint64_t m_created = 0;
    std::optional<LockedFile> m_alive;
    int m_socket = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::thread m_listener;
    std::mutex m_mutex;
};

} // namespace platform
