// Debug output and notices to stderr, or to the hooks tests install.
#include "DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

// One mutex guards both hooks and serializes every write, so lines from different threads do not
// interleave and a hook is never replaced while it runs.
std::mutex g_mutex;
DebugOutputHook g_debugHook;
NoticeHook g_noticeHook;

void ToStderr(std::string_view line)
{
    // A newline is added only when missing, so an empty line still prints as a bare newline, in
    // one fwrite.
    std::string text(line);
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

void DebugOutput(std::string_view text)
{
    std::lock_guard lock(g_mutex);
    if (g_debugHook)
        g_debugHook(text);
    else
        ToStderr(text);
}

// Without a hook the notice becomes the single stderr line "title: text".
void ShowNotice(std::string_view title, std::string_view text)
{
    std::lock_guard lock(g_mutex);
    if (g_noticeHook)
        g_noticeHook(title, text);
    else
        ToStderr(std::string(title) + ": " + std::string(text));
}

// Takes the output mutex, so a new hook waits for any line being written.
void SetDebugOutputHook(DebugOutputHook hook)
{
    std::lock_guard lock(g_mutex);
    g_debugHook = std::move(hook);
}

void SetNoticeHook(NoticeHook hook)
{
    std::lock_guard lock(g_mutex);
    g_noticeHook = std::move(hook);
}

} // namespace platform
