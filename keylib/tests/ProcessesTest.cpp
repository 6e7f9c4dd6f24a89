// Loading Tesker without the token API, and two processes writing through it at once.
#include "keylib/tests/TeskerFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

class ProcessesTest : public TeskerFixture {
protected:
    int RunWorker(const std::string& arguments, const std::string& output)
    {
        const std::string command = Quote(Program("tesker_worker")) + " " + arguments + " >" + Quote(output) + " 2>&1";
        return std::system(command.c_str());
    }
};

TEST_F(ProcessesTest, LoadingWithoutTheTokenApiShowsTwoNoticesAndFails)
{
    const std::string folder = m_sandbox.MakeDir("lonely");
    std::filesystem::copy_file(Program("libTesker.so"), folder + "/libTesker.so");
    const std::string output = m_sandbox.Path("load.out");
    EXPECT_NE(RunWorker("load " + Quote(folder + "/libTesker.so"), output), 0);
    const std::string text = platform::ReadWholeFile(output).value_or("");
    EXPECT_NE(text.find("缺少依赖库ZfPrvApi.dll"), std::string::npos) << text;
    EXPECT_NE(text.find("加载库失败"), std::string::npos) << text;
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
}

TEST_F(ProcessesTest, TwoProcessesMergeDetailsWithoutLosingAny)
{
    const std::string command = Quote(Program("tesker_worker")) + " fpmx 25";
    const std::string both = "(" + command + " & " + command + " & wait) >" + Quote(m_sandbox.Path("workers.out")) + " 2>&1";
    ASSERT_EQ(std::system(both.c_str()), 0);
    uint32_t count = 0;
    ASSERT_EQ(t.USBKey_GetFPMXCount(h, &count), 0);
    EXPECT_EQ(count, 50u);
    EXPECT_NE(LogText().find(" EXISTS! "), std::string::npos);
}
