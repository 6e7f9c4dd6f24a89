// TransferRate: the speed of one transfer between redraws, smoothed for the time left.
#pragma once

#include <cstdint>
#include <optional>

namespace clouddisk {

class TransferRate {
public:
    // Time left shows once a transfer has run this long without a pause.
    static constexpr std::int64_t kTimeLeftAfterMs = 2000;
    // Time constant of the smoothing: a change of speed counts fully after a few seconds.
    static constexpr double kSmoothingMs = 3000;

    explicit TransferRate(std::int64_t nowMs);

    // A redraw at `nowMs`: `bytes` moved since the last one; `running` while a worker moves the transfer.
    void Tick(std::int64_t nowMs, std::int64_t bytes, bool running);
    // Bytes per second over the last interval.
    std::int64_t Speed() const { return m_speed; }
    // Whole seconds until `remaining` bytes are through at the smoothed speed; none before the transfer has
    // run two seconds or while nothing moves.
    std::optional<std::int64_t> SecondsLeft(std::int64_t remaining) const;

private:
    std::int64_t m_lastMs;
    std::optional<std::int64_t> m_runSinceMs;
    std::int64_t m_speed = 0;
    double m_smoothed = 0;
};

} // namespace clouddisk
