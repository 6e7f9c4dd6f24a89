// Tests with a second process that took a fresh named lock through the helper and keeps it until killed.
#pragma once

#include "SystemTestSupport.h"

#include "platform/Process.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LockHolderTest : public ::testing::Test {
protected:
    // Starts the helper's `command` on the lock, holding it for a minute, and waits for its report `line`.
    void StartHolder(const std::string& command, const std::string& line)
    {
        const std::string report = m_sandbox.Path("holder");
        ASSERT_TRUE(m_holder.Start(systemtest::HelperPath(), { command, m_name, report, "0", "60000" }));
        ASSERT_EQ(systemtest::WaitForLines(report, 1), std::vector<std::string> { line });
    }
    void KillHolder()
    {
        ASSERT_TRUE(m_holder.Terminate());
        EXPECT_EQ(m_holder.Wait(), 128 + 9);
    }

    platform::testsupport::Sandbox m_sandbox;
    const std::string m_name = systemtest::UniqueName("ROVA_SEMPHORE");
    platform::ChildProcess m_holder;
};
