// Get and Post against caservice: targets, headers, reply pieces, limits, statuses and failures.
#include "net/tests/ServiceFixture.h"

#include "net/CurlSession.h"

#include <curl/curl.h>

#include <thread>

using namespace net;
using net::tests::ServiceFixture;

namespace {

// Tests point the device endpoint at arbitrary bodies and faults through ReplyOnce and SetFault.
constexpr const char* kDevicePath = "/corvane/device/deviceCount.action";

// These wrappers fix the host to loopback and the port to the running service.
class ServiceClientTest : public ServiceFixture {
protected:
    int Get(const std::string& path, const std::string& params, std::string& reply)
    {
        return m_client.Get("127.0.0.1", m_service.Port(), path, params, reply);
    }
    int Post(const std::string& path, const std::string& body, std::string& reply, bool multipart = false)
    {
        return m_client.Post("127.0.0.1", m_service.Port(), path, body, reply, multipart);
    }
};

} // namespace

TEST_F(ServiceClientTest, GetWithEmptyParametersRequestsPathAndQuestionMark)
{
    std::string reply;
    // Even with empty parameters the target gets its "?", and the default reply carries resultCode
    // 0.
    ASSERT_EQ(Get(m_config.paramURL, "", reply), 0);
    EXPECT_NE(reply.find("\"resultCode\":0"), std::string::npos);
    Json::Value log = Requests(m_config.paramURL);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"].asString(), "GET");
    EXPECT_EQ(log[0]["target"].asString(), m_config.paramURL + "?");
    EXPECT_EQ(log[0]["userAgent"].asString(), ApplicationName());
    EXPECT_EQ(log[0]["contentType"].asString(), "application/x-www-form-urlencoded");
}

TEST_F(ServiceClientTest, ChineseTextTravelsBothWaysUnencoded)
{
    std::string reply;
    ReplyOnce(kDevicePath, R"({"result":"0","resultMsg":"设备已登记"})");
    ASSERT_EQ(Get(kDevicePath, "deviceId=设备一&type=1", reply), 0);
    EXPECT_EQ(reply, R"({"result":"0","resultMsg":"设备已登记"})");
    Json::Value log = Requests(kDevicePath);
    ASSERT_EQ(log.size(), 1u);
    // Multibyte UTF-8 in the parameters goes into the target unescaped.
    EXPECT_EQ(log[0]["target"].asString(), std::string(kDevicePath) + "?deviceId=设备一&type=1");

    ReplyOnce(kDevicePath, "回复");
    ASSERT_EQ(Post(kDevicePath, "name=纳税人", reply), 0);
    EXPECT_EQ(reply, "回复");
    // Entry 1 is the POST, because the GET above was logged first.
    EXPECT_EQ(Requests(kDevicePath)[1]["body"].asString(), "name=纳税人");
}

TEST_F(ServiceClientTest, ControlCharactersCannotBreakTheRequestLine)
{
    std::string reply;
    // Space, CR and LF are percent-encoded, so "a b\r\n" becomes "a%20b%0D%0A" and cannot end the
    // request line or add a header. Characters such as "&", "=" and ":" stay as they are.
    ASSERT_EQ(Get(kDevicePath, "deviceId=a b\r\nX-Injected: 1&type=1", reply), 0);
    Json::Value log = Requests(kDevicePath);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["target"].asString(),
        std::string(kDevicePath) + "?deviceId=a%20b%0D%0AX-Injected:%201&type=1");
}

TEST_F(ServiceClientTest, ZeroBytesEndEachGetPieceButStayInPostReplies)
{
    using namespace std::string_literals;
    // Piece one is 10 + 1 + 1013 = 1024 bytes. A GET keeps only what comes before the zero in each
    // 1024-byte piece, which gives 10 A followed by 5 C.
    std::string body = std::string(10, 'A') + '\0' + std::string(1013, 'B'); // first piece: 1024 bytes
    body += std::string(5, 'C') + '\0' + std::string(100, 'D'); // second piece
    std::string reply;
    ReplyOnce(kDevicePath, body);
    ASSERT_EQ(Get(kDevicePath, "deviceId=x&type=1", reply), 0);
    EXPECT_EQ(reply, std::string(10, 'A') + std::string(5, 'C'));

    ReplyOnce(kDevicePath, body);
    reply.clear();
    ASSERT_EQ(Post(kDevicePath, "deviceId=x", reply), 0);
    // A POST returns the body whole, zeros and all.
    EXPECT_EQ(reply, body);
}

// A reply of 40 pieces reaches the collector in runs of 1000 bytes, which begin and end inside pieces: what
// follows a piece's zero stays out when the rest of that piece comes in a later run.
TEST_F(ServiceClientTest, ZeroBytesEndEachGetPieceAcrossReadRuns)
{
    std::string body;
    std::string expected;
    for (int piece = 0; piece < 40; ++piece) {
        // Each piece holds 2 to 6 letters, a zero, and filler up to 1024 bytes. Only the letters
        // belong in the result.
        const std::string text(static_cast<std::size_t>(2 + piece % 5), static_cast<char>('a' + piece % 26));
        body += text + '\0';
        body += std::string(1024 - text.size() - 1, static_cast<char>('A' + piece % 26));
        expected += text;
    }
    std::string reply;
    // Runs of 1000 bytes put piece ends (multiples of 1024) inside runs. For example, piece 0 ends
    // at byte 1024, inside the second run (bytes 1000 to 1999), so the collector must track its
    // place within the piece across runs.
    m_service.SetFault(kDevicePath, { { "replace", "1" }, { "chunk", "1000" }, { "times", "1" } }, body);
    ASSERT_EQ(Get(kDevicePath, "deviceId=x&type=1", reply), 0);
    EXPECT_EQ(reply, expected);
}

TEST_F(ServiceClientTest, ReplyThatIsNotUtf8IsMarkedNotPassedOn)
{
    std::string reply;
    // These four bytes are not valid UTF-8, and each one is replaced by '?' while the valid " ok"
    // passes through.
    ReplyOnce(kDevicePath, "\xb2\xe2\xca\xd4 ok");
    ASSERT_EQ(Get(kDevicePath, "deviceId=x", reply), 0);
    EXPECT_EQ(reply, "???? ok");
}

TEST_F(ServiceClientTest, StatusOtherThan200LeavesTheReplyAlone)
{
    // For every status other than 200, both methods return 0 and leave the reply unchanged.
    // Callers must judge success from the reply content.
    for (const char* status : { "500", "404", "302" }) {
        m_service.SetFault(kDevicePath, { { "status", status }, { "times", "1" } });
        std::string reply = "before";
        EXPECT_EQ(Get(kDevicePath, "deviceId=x", reply), 0) << status;
        EXPECT_EQ(reply, "before") << status;
        m_service.SetFault(kDevicePath, { { "status", status }, { "times", "1" } });
        EXPECT_EQ(Post(kDevicePath, "deviceId=x", reply), 0) << status;
        EXPECT_EQ(reply, "before") << status;
    }
}

TEST_F(ServiceClientTest, PostSendsBodyAsGivenWithTheContentTypeRule)
{
    std::string reply;
    ASSERT_EQ(Post(kDevicePath, "deviceId=p1&type=1", reply), 0);
    EXPECT_EQ(reply, R"({"result":"0","resultMsg":"成功"})");
    // multipart true switches the content type to "multipart/form-data;" while still sending the
    // body as given.
    ASSERT_EQ(Post(kDevicePath, "A1B2C3", reply, true), 0);
    Json::Value log = Requests(kDevicePath);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"].asString(), "POST");
    // A POST target has no "?" appended.
    EXPECT_EQ(log[0]["target"].asString(), kDevicePath);
    EXPECT_EQ(log[0]["contentType"].asString(), "application/x-www-form-urlencoded");
    EXPECT_EQ(log[0]["body"].asString(), "deviceId=p1&type=1");
    EXPECT_EQ(log[1]["contentType"].asString(), "multipart/form-data;");
    EXPECT_EQ(log[1]["body"].asString(), "A1B2C3");
    EXPECT_EQ(log[1]["userAgent"].asString(), ApplicationName());
}

TEST_F(ServiceClientTest, LongPostReplyIsCutAtTheLimitOnACharacterBoundary)
{
    std::string reply;
    // A 300000-byte reply is cut to 102400 bytes, and its beginning is kept intact.
    m_service.SetFault(kDevicePath, { { "oversize", "300000" }, { "times", "1" } });
    ASSERT_EQ(Post(kDevicePath, "deviceId=x", reply), 0);
    ASSERT_EQ(reply.size(), 102400u);
    EXPECT_EQ(reply.rfind(R"({"result":"0")", 0), 0u);

    // A three-byte character across the limit is left out whole.
    ReplyOnce(kDevicePath, std::string(102399, 'a') + "中文");
    ASSERT_EQ(Post(kDevicePath, "deviceId=x", reply), 0);
    EXPECT_EQ(reply, std::string(102399, 'a'));

    // 102397 + 3 = 102400 exactly, so the character fits and is kept.
    ReplyOnce(kDevicePath, std::string(102397, 'a') + "中");
    ASSERT_EQ(Post(kDevicePath, "deviceId=x", reply), 0);
    EXPECT_EQ(reply, std::string(102397, 'a') + "中");
}

TEST_F(ServiceClientTest, TransportFailuresReturnCurlCodes)
{
    std::string reply;
    // The fields are connect, send and receive in ms. A 1000 ms receive limit against a 4000 ms
    // delay forces a timeout.
    m_client.SetTimeouts({ 5000, 5000, 1000 });
    m_service.SetFault(kDevicePath, { { "delay", "4000" } });
    EXPECT_EQ(Get(kDevicePath, "deviceId=x", reply), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(Post(kDevicePath, "deviceId=x", reply), CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(reply.empty());
    m_service.ClearFaults();

    // The "drop" fault cuts the reply short, which curl reports as a partial transfer.
    m_service.SetFault(kDevicePath, { { "drop", "1" } });
    EXPECT_EQ(Get(kDevicePath, "deviceId=x", reply), CURLE_PARTIAL_FILE);
    EXPECT_TRUE(reply.empty());
    m_service.ClearFaults();

    // A host containing spaces is refused as a malformed URL before any connection is tried.
    EXPECT_EQ(m_client.Get("bad host name", m_service.Port(), kDevicePath, "", reply), CURLE_URL_MALFORMAT);
    // The port is saved first, so the stopped service's port can still be addressed.
    const int port = m_service.Port();
    m_service.Stop();
    EXPECT_EQ(m_client.Get("127.0.0.1", port, kDevicePath, "", reply), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(m_client.Post("127.0.0.1", port, kDevicePath, "x", reply, false), CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(reply.empty());
}

TEST_F(ServiceClientTest, DefaultTimeoutsHookAppliesToNewClients)
{
    // The defaults are 20000 ms to receive and 10000 ms to connect.
    EXPECT_EQ(ServiceClient(m_config).Timeouts().receiveMs, 20000);
    // The static default applies to clients constructed while it is set. Resetting with {}
    // restores the built-in values for later clients, while `shortened` keeps 100/200/300.
    ServiceClient::SetDefaultTimeouts({ 100, 200, 300 });
    ServiceClient shortened(m_config);
    ServiceClient::SetDefaultTimeouts({});
    EXPECT_EQ(shortened.Timeouts().connectMs, 100);
    EXPECT_EQ(shortened.Timeouts().sendMs, 200);
    EXPECT_EQ(shortened.Timeouts().receiveMs, 300);
    EXPECT_EQ(ServiceClient(m_config).Timeouts().connectMs, 10000);

    m_service.SetFault(kDevicePath, { { "delay", "3000" }, { "times", "1" } });
    std::string reply;
    // A 300 ms receive limit against a 3000 ms delay times out.
    EXPECT_EQ(shortened.Get("127.0.0.1", m_service.Port(), kDevicePath, "", reply), CURLE_OPERATION_TIMEDOUT);
}

TEST_F(ServiceClientTest, CallsRunOnSeveralThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> results(8, -1);
    std::vector<std::string> replies(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            results[i] = Get(kDevicePath, "deviceId=thread" + std::to_string(i) + "&type=1", replies[i]);
        });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(results[i], 0);
        EXPECT_FALSE(replies[i].empty());
    }
    // Eight distinct device ids show every thread's request reached the service.
    EXPECT_EQ(m_service.AdminGetJson("/admin/devices").size(), 8u);
}
