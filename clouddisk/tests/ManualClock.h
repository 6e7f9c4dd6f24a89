// A clock the test moves by hand.
#pragma once

#include "clouddisk/TransferClock.h"

class ManualClock : public clouddisk::TransferClock {
public:
    std::int64_t NowMs() const override { return now; }
    void Advance(std::int64_t ms) { now += ms; }
    std::int64_t now = 0;
};
