// Several processes on one key, and a key removed while another process is calling it.
#include "sim/usbkey/tests/KeyFixture.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

using SlotTest = KeyFixture;

namespace {

struct ClientResult {
    long refusals = -1;
    long lastResult = -1;
};

ClientResult ReadResult(const std::string& path)
{
    ClientResult result;
    std::istringstream(platform::ReadWholeFile(path).value_or("")) >> result.refusals >> result.lastResult;
    return result;
}

} // namespace

class SlotProcessTest : public KeyFixture {
protected:
    // Starts a client that refuses PIN 30 `calls` times.
    void StartClient(platform::ChildProcess& client, int index, long calls)
    {
        ASSERT_TRUE(client.Start(Program("usbkey_counter_client"),
            { "30", std::to_string(calls), m_sandbox.Path("started" + std::to_string(index)),
                m_sandbox.Path("result" + std::to_string(index)) }));
    }

    // Retries left of PIN 30 as `zfkey show` reports them.
    long RetriesLeft(const std::string& image)
    {
        std::string state;
        EXPECT_EQ(ZfKey({ "show", image }, &state), 0);
        constexpr std::string_view kLine = "\n  30: ";
        const std::size_t at = state.find(kLine);
        long left = -1;
        long total = -1;
        char tail[16] = {};
        if (at == std::string::npos
            || std::sscanf(state.c_str() + at + kLine.size(), "%ld of %ld %15[a-z ]", &left, &total, tail)
                != 3
            || std::string_view(tail) != "retries left") {
            ADD_FAILURE() << state;
            return -1;
        }
        return left;
    }
};

TEST_F(SlotProcessTest, TwoProcessesLoseNoCounterUpdate)
{
    InsertNewKey({ "--secrets", SecretsFile("pin 30:3030:100000\n") });
    const long calls = 300;
    platform::ChildProcess clients[2];
    StartClient(clients[0], 1, calls);
    StartClient(clients[1], 2, calls);
    EXPECT_EQ(clients[0].Wait(), 0);
    EXPECT_EQ(clients[1].Wait(), 0);
    for (int index : { 1, 2 }) {
        ClientResult result = ReadResult(m_sandbox.Path("result" + std::to_string(index)));
        EXPECT_EQ(result.refusals, calls) << "client " << index << " stopped with " << result.lastResult;
    }
    EXPECT_EQ(RetriesLeft("@slot"), 100000 - 2 * calls);
}

TEST_F(SlotProcessTest, RemovalDuringCallsLeavesAConsistentImage)
{
    InsertNewKey({ "--secrets", SecretsFile("pin 30:3030:100000\n") });
    std::string kept = m_sandbox.Path("removed.zfk");
    std::string started = m_sandbox.Path("started1");
    platform::ChildProcess client;
    StartClient(client, 1, 90000);
    // The key goes while the client is calling.
    for (int n = 0; n < 1000 && !platform::FileExists(started); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int removed = ZfKey({ "remove", "--to", kept });
    EXPECT_EQ(client.Wait(), 0);
    ASSERT_EQ(removed, 0);
    ClientResult result = ReadResult(m_sandbox.Path("result1"));
    EXPECT_EQ(result.lastResult, ZF_ERR_NO_DEVICE);
    EXPECT_GT(result.refusals, 0);
    EXPECT_LT(result.refusals, 90000);
    // Every refusal the client saw is on the removed key, and nothing else.
    EXPECT_EQ(RetriesLeft(kept), 100000 - result.refusals);
    EXPECT_FALSE(platform::FileExists(SlotImage()));
    EXPECT_FALSE(platform::FileExists(SlotImage() + "-wal"));
}

TEST_F(SlotTest, ThreadsOfOneProcessShareAHandleSafely)
{
    InsertNewKey({ "--secrets", SecretsFile("pin 30:3030:100000\n") });
    ZF_HANDLE key = Connect();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                EXPECT_EQ(api->Usb_VerifyPinByID(key, 30, "0000", 4), uint32_t(ZF_ERR_PIN_WRONG));
        });
    for (auto& thread : threads)
        thread.join();
    std::string state;
    ASSERT_EQ(ZfKey({ "show", "@slot" }, &state), 0);
    EXPECT_NE(state.find("30: 99800 of 100000 retries left"), std::string::npos) << state;
}
