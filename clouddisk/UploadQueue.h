// UploadQueue: the ring of 64 path slots between the upload sources and the queue thread.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace clouddisk {

// Holds at most 63 paths; a path offered to a full ring is dropped.
class UploadQueue {
public:
    static constexpr std::size_t kSlots = 64;

    // false when the ring was full and the path was dropped.
    bool QueueUpload(std::string_view path);
    // The oldest queued path, or none.
    std::optional<std::string> Take();

private:
    std::mutex m_lock;
    std::array<std::string, kSlots> m_slots;
    std::size_t m_write = 0;
    std::size_t m_read = 0;
};

} // namespace clouddisk
