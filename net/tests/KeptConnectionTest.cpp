// Requests of one thread share its open connection; a connection the service closed is replaced unnoticed.
#include "net/tests/ServiceFixture.h"
#include "platform/Process.h"

#include <map>
#include <set>
#include <thread>

using net::tests::ServiceFixture;

namespace {

// Both helpers go through the one m_client, so every request a test thread makes here can reuse
// that thread's kept connection.
class KeptConnectionTest : public ServiceFixture {
protected:
    // A request of the parameter endpoint, by GET or POST, that the service answers.
    int Ask(bool post, const std::string& params, std::string& reply)
    {
        // The false in Post asks for the form content type instead of multipart. A GET carries
        // `params` in the target, and a POST carries it in the body.
        return post ? m_client.Post("127.0.0.1", m_service.Port(), m_config.paramURL, params, reply, false)
                    : m_client.Get("127.0.0.1", m_service.Port(), m_config.paramURL, params, reply);
    }

    // The client ports of the logged requests, in order.
    std::vector<int> ClientPorts()
    {
        std::vector<int> ports;
        // Requests returns the service's log for the path. clientPort is the request's TCP source
        // port, so equal ports mean the requests shared one connection.
        for (const Json::Value& request : Requests(m_config.paramURL))
            ports.push_back(request["clientPort"].asInt());
        return ports;
    }
};

bool Answered(int result, const std::string& reply)
{
    // The transport code alone is not enough, because a non-200 status still returns 0 and leaves
    // the reply as it was. The reply must also contain "resultCode".
    return result == 0 && reply.find("resultCode") != std::string::npos;
}

} // namespace

TEST_F(KeptConnectionTest, RequestsOfOneThreadShareOneConnection)
{
    // GETs and POSTs are mixed so the test shows the connection is kept across a change of method,
    // not only between requests of the same kind.
    const bool posts[] = { false, true, false, true, true, false };
    for (bool post : posts) {
        std::string reply;
        EXPECT_TRUE(Answered(Ask(post, "n=1", reply), reply)) << (post ? "POST" : "GET");
    }
    const std::vector<int> ports = ClientPorts();
    // Six requests must give six log entries, or the port comparison below would prove nothing.
    ASSERT_EQ(ports.size(), std::size(posts));
    // A port of 0 would mean no port was logged, and equal zeros would pass the next check without
    // showing anything.
    EXPECT_NE(ports[0], 0);
    // All six ports collapse into one set element only if every request came over the same
    // connection.
    EXPECT_EQ(std::set<int>(ports.begin(), ports.end()).size(), 1u) << "each request opened a connection";
}

TEST_F(KeptConnectionTest, AConnectionClosedByARestartIsReplaced)
{
    // Each pass tests one method as the first request after a restart. The request before the
    // restart is always a GET.
    for (bool post : { false, true }) {
        SCOPED_TRACE(post ? "POST after the restart" : "GET after the restart");
        std::string reply;
        // This GET opens the connection that the restart will then close.
        ASSERT_TRUE(Answered(Ask(false, "n=1", reply), reply));
        const std::vector<int> before = ClientPorts();
        ASSERT_FALSE(before.empty());
        // After the restart, the connection the client keeps is closed on the service side.
        ASSERT_TRUE(m_service.Restart());

        reply.clear();
        // A failure here means the client tried the dead connection and reported it instead of
        // opening a new one.
        EXPECT_TRUE(Answered(Ask(post, "n=2", reply), reply)) << "the closed connection became a failure";
        const std::vector<int> after = ClientPorts();
        // The restarted service starts an empty log, so n=2 is its only entry.
        ASSERT_EQ(after.size(), 1u) << "the restarted service logs only the new request";
        // before.back() is the port of the last request before the restart. A different port shows
        // a new connection was opened.
        EXPECT_NE(after[0], before.back());
    }
}

TEST_F(KeptConnectionTest, ConcurrentThreadsEachKeepTheirOwnConnection)
{
    constexpr int kThreads = 4;
    constexpr int kRequests = 5;
    std::vector<int> answered(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each thread writes only its own answered[t] slot, and the slots are read only after
        // every join, so no lock is needed.
        threads.emplace_back([this, t, &answered] {
            for (int i = 0; i < kRequests; ++i) {
                std::string reply;
                const std::string params = "thread=" + std::to_string(t) + "&i=" + std::to_string(i);
                // Odd i values post and even ones get, so each thread uses both methods on its
                // connection.
                answered[t] += Answered(Ask(i % 2 == 1, params, reply), reply) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(answered[t], kRequests) << "thread " << t;

    // Each thread's requests came over one connection, and no two threads shared one.
    std::map<std::string, std::set<int>> portsOfThread;
    for (const Json::Value& request : Requests(m_config.paramURL)) {
        // GET parameters land in the target and POST parameters land in the body. Joining the two
        // finds "thread=" for either method.
        const std::string text = request["target"].asString() + request["body"].asString();
        const std::size_t at = text.find("thread=");
        ASSERT_NE(at, std::string::npos) << text;
        // substr(at, 8) keeps "thread=" plus one digit, for example "thread=3". This is enough
        // because kThreads is below 10.
        portsOfThread[text.substr(at, 8)].insert(request["clientPort"].asInt());
    }
    // Exactly four keys means every request was attributed to one of the four threads.
    ASSERT_EQ(portsOfThread.size(), static_cast<std::size_t>(kThreads));
    std::set<int> allPorts;
    for (const auto& [thread, ports] : portsOfThread) {
        EXPECT_EQ(ports.size(), 1u) << thread;
        allPorts.insert(ports.begin(), ports.end());
    }
    // Each thread used a single port, so four distinct ports in total means no two threads shared
    // a connection.
    EXPECT_EQ(allPorts.size(), static_cast<std::size_t>(kThreads));
}

TEST_F(KeptConnectionTest, StartedProgramsDoNotInheritTheKeptConnection)
{
    std::string reply;
    // This request leaves a kept connection open before the shell is started.
    ASSERT_TRUE(Answered(Ask(false, "n=1", reply), reply));
    // The started shell names each of its descriptors that is a TCP socket, then says it is done.
    const std::string script = "for f in /proc/$$/fd/*; do l=$(readlink \"$f\"); case $l in socket:*)"
                               " i=${l#socket:[}; i=${i%]}; grep -q \" $i \" /proc/net/tcp /proc/net/tcp6"
                               " && echo \"tcp $i\";; esac; done; echo done";
    // The script reads each descriptor link under /proc/$$/fd. For every socket it takes the inode
    // and prints "tcp <inode>" if that inode appears in /proc/net/tcp or /proc/net/tcp6.
    const std::optional<platform::ToolResult> listed = platform::RunTool("sh", { "-c", script });
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->exitCode, 0);
    // The output is exactly "done\n" only when no TCP socket line was printed, meaning the shell
    // inherited no TCP connection.
    EXPECT_EQ(listed->output, "done\n");
}
