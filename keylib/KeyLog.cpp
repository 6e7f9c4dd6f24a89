// The log file "c:\zflog\Tesker.log" (mapped, or in the user's state folder); nothing is logged when its
// folder does not exist.
#include "KeyLog.h"

#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdio>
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

// Without the log folder nothing is logged; a user who cannot write there logs into its own state folder.
std::string LogPath()
{
    const std::string path = platform::MapFixedPath("c:\\zflog\\Tesker.log");
    return platform::DirExists(platform::DirName(path)) ? platform::WritableOrUserState(path, "") : path;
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
    const std::string path = LogPath();
    std::uint64_t size = 0;
    if (platform::AppendToFile(path, text, 0640, &size) && size > KeyLog::kMaxFileSize)
        platform::RemoveFile(path);
}

void Append(const std::string& text)
{
    if (t_batch.depth > 0)
        t_batch.text += text;
    else
        Write(text);
}

std::string TimeStamp()
{
    static constexpr const char* kDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static constexpr const char* kMonths[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const platform::LocalTime now = platform::NowLocal();
    char text[40];
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n", kDays[now.weekday % 7],
        kMonths[(now.month + 11) % 12], now.day, now.hour, now.minute, now.second, now.year);
    return text;
}

} // namespace

void KeyLog::Line(std::string_view message)
{
    std::string text = TimeStamp();
    text.append(message);
    text += '\n';
    Append(text);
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
    Append(text);
}

void KeyLog::MaskedDump(std::size_t length)
{
    Append("            ** " + std::to_string(length) + " secret bytes **\n");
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
