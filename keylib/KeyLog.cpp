// The log file "c:\zflog\Tesker.log" (mapped, or in the user's state folder); nothing is logged when its
// folder does not exist.
#include "KeyLog.h"

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>

namespace tesker {
namespace {

// Constructed on first use: the load-time attach logs before this library's other initialisers run.
struct SinkSlot {
    std::mutex mutex;
    KeyLog::Sink sink;
};

SinkSlot& Slot()
{
    static SinkSlot slot;
    return slot;
}

struct ThreadBatch {
    int depth = 0;
    std::string text;
};

thread_local ThreadBatch t_batch;

// An existing log this user can write takes the text in one open, write and close. Otherwise: without the
// log folder nothing is logged; a user who cannot write there logs into its own state folder.
void AppendToLogFile(const std::string& text)
{
    std::string path = platform::MapFixedPath("c:\\zflog\\Tesker.log");
    std::uint64_t size = 0;
    const platform::AppendResult result = platform::AppendToWritableFile(path, text, &size);
    bool appended = result == platform::AppendResult::APPENDED;
    if (result == platform::AppendResult::NOT_WRITTEN) {
        if (!platform::DirExists(platform::DirName(path)))
            return;
        path = platform::WritableOrUserState(path, "");
        appended = platform::AppendToFile(path, text, 0640, &size);
    }
    if (appended && size > KeyLog::kMaxFileSize)
        platform::RemoveFile(path);
}

void Write(const std::string& text)
{
    {
        SinkSlot& slot = Slot();
        std::lock_guard lock(slot.mutex);
        if (slot.sink) {
            slot.sink(text);
            return;
        }
    }
    AppendToLogFile(text);
}

// Into the thread's batch when one is open, else straight to the file.
void Append(std::initializer_list<std::string_view> pieces)
{
    const bool batched = t_batch.depth > 0;
    std::string own;
    std::string& text = batched ? t_batch.text : own;
    for (std::string_view piece : pieces)
        text.append(piece);
    if (!batched)
        Write(text);
}

// Formatted once per second and thread: the many lines of one export share it.
std::string_view TimeStamp()
{
    static constexpr const char* kDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static constexpr const char* kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    thread_local std::int64_t shownSecond = -1;
    thread_local char text[40];
    thread_local int length = 0;
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    if (second != shownSecond) {
        const platform::LocalTime now = platform::ToLocal(second).value_or(platform::LocalTime {});
        length = std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n", kDays[now.weekday % 7],
            kMonths[(now.month + 11) % 12], now.day, now.hour, now.minute, now.second, now.year);
        shownSecond = second;
    }
    return { text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)) };
}

} // namespace

void KeyLog::Line(std::string_view message)
{
    Append({ TimeStamp(), message, "\n" });
}

void KeyLog::Dump(const void* bytes, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::string text(12, ' ');
    for (std::size_t i = 0; i < length && data != nullptr; ++i) {
        if (i > 0 && i % 16 == 0)
            text += "\n            ";
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
        text += ' ';
    }
    text += '\n';
    Append({ text });
}

void KeyLog::MaskedDump(std::size_t length)
{
    Append({ "            ** ", std::to_string(length), " secret bytes **\n" });
}

KeyLog::Batch::Batch()
{
    ++t_batch.depth;
}

KeyLog::Batch::~Batch()
{
    if (--t_batch.depth == 0 && !t_batch.text.empty()) {
        Write(t_batch.text);
        t_batch.text.clear();
    }
}

void KeyLog::SetSink(Sink sink)
{
    SinkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.sink = std::move(sink);
}

} // namespace tesker
