// Loading Tesker without the token API, and two processes writing through it at once.
#include "keylib/tests/TeskerFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <filesystem>
#include <map>
#include <sstream>

class ProcessesTest : public TeskerFixture {
protected:
    // Starts the worker with its output and error output in one file.
    void StartWorker(
        platform::ChildProcess& worker, const std::vector<std::string>& arguments, const std::string& output)
    {
        // The same path is given for output and error output, so a printed result and any notice
        // land in one file and are searched together.
        ASSERT_TRUE(worker.Start(Program("tesker_worker"), arguments, { false, output, output }));
    }
};

TEST_F(ProcessesTest, LoadingWithoutTheTokenApiShowsTwoNoticesAndFails)
{
    const std::string folder = m_sandbox.MakeDir("lonely");
    // The folder holds libTesker.so alone, with no token API library beside it.
    std::filesystem::copy_file(Program("libTesker.so"), folder + "/libTesker.so");
    const std::string output = m_sandbox.Path("load.out");
    platform::ChildProcess worker;
    StartWorker(worker, { "load", folder + "/libTesker.so" }, output);
    // The worker prints "refused" and exits with 1 when Load fails; the test also requires two
    // notices in that output.
    EXPECT_NE(worker.Wait(), 0);
    const std::string text = platform::ReadWholeFile(output).value_or("");
    EXPECT_NE(text.find("缺少依赖库ZfPrvApi.dll"), std::string::npos) << text;
    EXPECT_NE(text.find("加载库失败"), std::string::npos) << text;
    EXPECT_NE(text.find("refused"), std::string::npos) << text;
}

TEST_F(ProcessesTest, WithAnIncompleteTokenApiEveryExportAnswersNotReady)
{
    const std::string folder = m_sandbox.MakeDir("incomplete");
    std::filesystem::copy_file(Program("libTesker.so"), folder + "/libTesker.so");
    // This time an incomplete token API library sits beside libTesker.so.
    std::filesystem::copy_file(Program("incomplete-token-api/libZfPrvApi.so"), folder + "/libZfPrvApi.so");
    const std::string output = m_sandbox.Path("plain.out");
    platform::ChildProcess loader;
    StartWorker(loader, { "load", folder + "/libTesker.so" }, output);
    EXPECT_NE(loader.Wait(), 0) << "our loader refuses it";
    const std::string refusal = platform::ReadWholeFile(output).value_or("");
    EXPECT_NE(refusal.find("依赖库不正确"), std::string::npos) << refusal;

    // A program that loads it plainly gets the library all the same: no export may reach the token API.
    platform::ChildProcess worker;
    // The "plain" mode ignores the attach check, binds every export, calls each with fake
    // arguments and prints one "<name> <result>" line per call.
    StartWorker(worker, { "plain", folder + "/libTesker.so" }, output);
    EXPECT_EQ(worker.Wait(), 0) << platform::ReadWholeFile(output).value_or("");
    std::map<std::string, int> results;
    std::istringstream lines(platform::ReadWholeFile(output).value_or(""));
    // The output is read as name and code pairs; only names starting with USBKey_ are kept, so
    // other text in the same file is skipped.
    for (std::string name, code; lines >> name >> code;)
        if (name.starts_with("USBKey_"))
            results[name] = std::atoi(code.c_str());
// An export that printed no line gets -2, which can never equal TESKER_NOT_READY, so a missing
// result fails just as a wrong one does.
#define EXPECT_NOT_READY(name, parameters, arguments)                                                        \
    EXPECT_EQ(results.count(#name) ? results[#name] : -2, TESKER_NOT_READY) << #name;
    TESKER_EXPORTS(EXPECT_NOT_READY)
#undef EXPECT_NOT_READY
}

TEST_F(ProcessesTest, TwoProcessesMergeDetailsWithoutLosingAny)
{
    platform::ChildProcess workers[2];
    // Both workers add 25 details of count 1 to the same key at once; a total of 50 shows that
    // neither lost the other's writes.
    StartWorker(workers[0], { "fpmx", "25" }, m_sandbox.Path("worker1.out"));
    StartWorker(workers[1], { "fpmx", "25" }, m_sandbox.Path("worker2.out"));
    ASSERT_EQ(workers[0].Wait(), 0);
    ASSERT_EQ(workers[1].Wait(), 0);
    uint32_t count = 0;
    ASSERT_EQ(t.USBKey_GetFPMXCount(h, &count), 0);
    EXPECT_EQ(count, 50u);
    // The shared log must also carry an " EXISTS! " line.
    EXPECT_NE(LogText().find(" EXISTS! "), std::string::npos);
}
