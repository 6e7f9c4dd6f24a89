// Loading Tesker without the token API, and two processes writing through it at once.
#include "keylib/tests/TeskerFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <filesystem>

class ProcessesTest : public TeskerFixture {
protected:
    // Starts the worker with its output and error output in one file.
    void StartWorker(
        platform::ChildProcess& worker, const std::vector<std::string>& arguments, const std::string& output)
    {
        ASSERT_TRUE(worker.Start(Program("tesker_worker"), arguments, { false, output, output }));
    }
};

TEST_F(ProcessesTest, LoadingWithoutTheTokenApiShowsTwoNoticesAndFails)
{
    const std::string folder = m_sandbox.MakeDir("lonely");
    std::filesystem::copy_file(Program("libTesker.so"), folder + "/libTesker.so");
    const std::string output = m_sandbox.Path("load.out");
    platform::ChildProcess worker;
    StartWorker(worker, { "load", folder + "/libTesker.so" }, output);
    EXPECT_NE(worker.Wait(), 0);
    const std::string text = platform::ReadWholeFile(output).value_or("");
    EXPECT_NE(text.find("缺少依赖库ZfPrvApi.dll"), std::string::npos) << text;
    EXPECT_NE(text.find("加载库失败"), std::string::npos) << text;
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
}

TEST_F(ProcessesTest, TwoProcessesMergeDetailsWithoutLosingAny)
{
    platform::ChildProcess workers[2];
    StartWorker(workers[0], { "fpmx", "25" }, m_sandbox.Path("worker1.out"));
    StartWorker(workers[1], { "fpmx", "25" }, m_sandbox.Path("worker2.out"));
    ASSERT_EQ(workers[0].Wait(), 0);
    ASSERT_EQ(workers[1].Wait(), 0);
    uint32_t count = 0;
    ASSERT_EQ(t.USBKey_GetFPMXCount(h, &count), 0);
    EXPECT_EQ(count, 50u);
    EXPECT_NE(LogText().find(" EXISTS! "), std::string::npos);
}
