// Speed per interval, and an exponentially smoothed speed weighted by the interval's length.
#include "TransferRate.h"

#include <cmath>

namespace clouddisk {

TransferRate::TransferRate(std::int64_t nowMs)
    : m_lastMs(nowMs)
{
}

void TransferRate::Tick(std::int64_t nowMs, std::int64_t bytes, bool running)
{
    const std::int64_t elapsed = nowMs - m_lastMs;
    if (elapsed <= 0)
        return;
    m_speed = bytes * 1000 / elapsed;
    if (!running) {
        m_runSinceMs.reset();
        m_smoothed = 0;
    } else if (!m_runSinceMs || m_smoothed <= 0) {
        // Bytes in this interval mean the transfer already ran at its start.
        if (!m_runSinceMs)
            m_runSinceMs = bytes > 0 ? m_lastMs : nowMs;
        m_smoothed = static_cast<double>(m_speed);
    } else {
        const double weight = 1 - std::exp(-static_cast<double>(elapsed) / kSmoothingMs);
        m_smoothed += weight * (static_cast<double>(m_speed) - m_smoothed);
    }
    m_lastMs = nowMs;
}

std::optional<std::int64_t> TransferRate::SecondsLeft(std::int64_t remaining) const
{
    if (!m_runSinceMs || m_lastMs - *m_runSinceMs < kTimeLeftAfterMs || m_smoothed < 1)
        return std::nullopt;
    if (remaining <= 0)
        return 0;
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(remaining) / m_smoothed));
}

} // namespace clouddisk
