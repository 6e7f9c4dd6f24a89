// Environment variables: read, set, unset, and what started programs inherit.
#include "platform/Environment.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(EnvironmentTest, SetReadAndUnset)
{
    // The process ID in the name keeps runs in parallel from sharing one variable.
    const std::string name = "VELMORA_ENVIRONMENT_TEST_" + std::to_string(CurrentProcessId());
    EXPECT_EQ(EnvironmentValue(name), std::nullopt);

    // Spaces, '=', non-ASCII text and the empty value must all be stored exactly; an empty value
    // still counts as set.
    for (const char* value : { "plain", "with spaces = and equals", "证书助手", "" }) {
        ASSERT_TRUE(SetEnvironmentValue(name, value)) << value;
        EXPECT_EQ(EnvironmentValue(name), value) << "an empty value is still set";
    }

    // Programs started afterwards see the variable.
    ASSERT_TRUE(SetEnvironmentValue(name, "inherited"));
    // printenv prints the value and exits with 0 when the variable is set, and exits with 1 when
    // it is not.
    std::optional<ToolResult> child = RunTool("printenv", { name });
    ASSERT_TRUE(child);
    EXPECT_EQ(child->exitCode, 0);
    EXPECT_EQ(child->output, "inherited\n");

    EXPECT_TRUE(UnsetEnvironmentValue(name));
    EXPECT_EQ(EnvironmentValue(name), std::nullopt);
    // Unsetting a variable that is already gone still reports success.
    EXPECT_TRUE(UnsetEnvironmentValue(name)) << "unsetting a missing variable is no error";
    child = RunTool("printenv", { name });
    ASSERT_TRUE(child);
    EXPECT_EQ(child->exitCode, 1) << child->output;

    // Names that cannot be variables.
    EXPECT_FALSE(SetEnvironmentValue("", "x"));
    EXPECT_FALSE(SetEnvironmentValue(name + "=B", "x"));
    EXPECT_EQ(EnvironmentValue(name), std::nullopt);
}
