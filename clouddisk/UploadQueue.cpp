// The upload queue ring.
#include "UploadQueue.h"

namespace clouddisk {

bool UploadQueue::QueueUpload(std::string_view path)
{
    std::lock_guard guard(m_lock);
    // One slot always stays empty so that a full ring (next equals the read index) differs from an
    // empty one (both indices equal).
    const std::size_t next = (m_write + 1) % kSlots;
    if (next == m_read)
        return false;
    m_slots[m_write] = path;
    m_write = next;
    return true;
}

std::optional<std::string> UploadQueue::Take()
{
    std::lock_guard guard(m_lock);
    if (m_read == m_write)
        return std::nullopt;
    std::string path = std::move(m_slots[m_read]);
    // The moved-from slot is cleared explicitly.
    m_slots[m_read].clear();
    m_read = (m_read + 1) % kSlots;
    return path;
}

} // namespace clouddisk
