// The clock the transfer views measure speeds with; tests drive their own.
#pragma once

#include <cstdint>

namespace clouddisk {

class TransferClock {
public:
    virtual ~TransferClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual std::int64_t NowMs() const = 0;
};

// The steady clock of the system.
class SteadyTransferClock : public TransferClock {
public:
    std::int64_t NowMs() const override;
};

} // namespace clouddisk
