// Test fixture: the exports against token API entries that the test sets, with the key log silenced.
#pragma once

#include "keylib/KeyLog.h"
#include "keylib/TokenApi.h"

#include <gtest/gtest.h>

namespace tesker::tests {

class FakeTokenFixture : public ::testing::Test {
protected:
    // Set the entries the test needs in SetUp, after calling this one.
    void SetUp() override
    {
        KeyLog::SetSink([](std::string_view) {});
    }
    void TearDown() override
    {
        MutableToken() = {};
        KeyLog::SetSink({});
    }

    void* key = reinterpret_cast<void*>(0x1);
};

} // namespace tesker::tests
