// Tesker's log: time-stamped message lines and hex dumps in the key library's log file.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tesker {

class KeyLog {
public:
    // Receives each piece of text as it would be appended to the file.
    using Sink = std::function<void(std::string_view text)>;

    // The 24-character local time and a newline, then the message and a newline.
    static void Line(std::string_view message);
    // Twelve blanks, "%02X " per byte, a new indented line after every 16 bytes, a final newline.
    static void Dump(const void* bytes, std::size_t length);
    // A dump of a secret: its length is shown, its bytes never.
    static void MaskedDump(std::size_t length);
    // Tests: an empty sink restores the file.
    static void SetSink(Sink sink);

    // While one lives on a thread, that thread's lines are gathered and appended in one write when the
    // outermost one ends (one export: one append to the file).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static constexpr std::size_t kMaxFileSize = 104857600;
};

} // namespace tesker
