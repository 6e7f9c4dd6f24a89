// Top-level windows across processes: find by class or title, post messages, ask to show and raise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a window's owner receives, in the order the requests were made.
struct WindowEvent {
    enum class Kind : std::uint32_t { Message = 1, Show = 2, Foreground = 3 };
    Kind kind = Kind::Message;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    std::int32_t showCommand = 0; // Show: the ShowWindow command (1 normal, 0 hide, 6 minimise ...)
};

// Show commands that callers name.
inline constexpr std::int32_t kShowHide = 0;
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMinimized = 6;

struct WindowHandle {
    std::string id;
    bool IsValid() const { return !id.empty(); }
    bool operator==(const WindowHandle&) const = default;
};

struct WindowInfo {
    WindowHandle handle;
    std::string className;
    std::string title;
    int processId = 0;
};

// Registered windows of live processes, newest first; registrations of ended processes are removed.
std::vector<WindowInfo> ListWindows();
// The newest window of the class, or of exactly this title; nullopt when there is none.
std::optional<WindowHandle> FindWindowByClass(const std::string& className);
std::optional<WindowHandle> FindWindowByTitle(const std::string& title);

// Queue a request to the window's owner without waiting for it; false when the window is gone.
bool PostWindowMessage(
    const WindowHandle& window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);
bool ShowWindowRemote(const WindowHandle& window, std::int32_t showCommand);
bool BringWindowToFront(const WindowHandle& window);

// Folder of the registrations: <runtime>/velmora/windows.
std::string WindowsFolder();

} // namespace platform
