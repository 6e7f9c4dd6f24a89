// The steady clock in milliseconds.
#include "TransferClock.h"

#include <chrono>

namespace clouddisk {

std::int64_t SteadyTransferClock::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace clouddisk
