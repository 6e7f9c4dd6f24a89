// The stand-in's endpoints and injected faults, served in-process and called over loopback.
#include "sim/caservice/AdminToken.h"
#include "sim/caservice/CaService.h"
#include "sim/caservice/DownloadEndpoints.h"

#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>

#include <thread>

using namespace caservice;

namespace {

// Runs a CaService on a sandboxed data directory inside the test process and checks its HTTP
// answers through a loopback httplib client. The answers covered are parameters, device reports,
// version checks, installers, added downloads, the service centre page, injected faults and the
// request log. Each test gets a fresh fixture: SetUp opens and seeds the service, binds a free
// port, runs it on its own thread and waits until it reports running. Every request carries the
// admin token read from the data directory, so one client reaches both the public and the /admin
// endpoints.
class EndpointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Failures are reported through Error(). Seeding gives the three demo parameters that the
        // tests below count on.
        ASSERT_TRUE(m_service.Open()) << m_service.Error();
        ASSERT_TRUE(m_service.Seed()) << m_service.Error();
        // Port 0 lets the system pick a free port, and Bind returns the one it got.
        m_port = m_service.Bind(0);
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_service.Run(); });
        // Polling every millisecond keeps the first request from racing the server's start.
        while (!m_service.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_http = std::make_unique<httplib::Client>("127.0.0.1", m_port);
        // A ten-second read timeout keeps a server that stops answering from stalling the test
        // indefinitely.
        m_http->set_read_timeout(10, 0);
        // value_or keeps SetUp going when no token can be read, in which case the header is empty.
        m_http->set_default_headers(
            { { kAdminTokenHeader, ReadAdminToken(m_sandbox.Path("data")).value_or("") } });
    }

    void TearDown() override
    {
        m_service.Stop();
        // joinable is false when an assertion above ended SetUp before the thread was started.
        if (m_thread.joinable())
            m_thread.join();
    }

    Json::Value GetJson(const std::string& target)
    {
        auto result = m_http->Get(target.c_str());
        Json::Value root;
        // EXPECT rather than ASSERT lets the helper still return a value. After a failed request
        // callers get a null Json::Value, whose sizes read as zero.
        EXPECT_TRUE(result) << target;
        if (!result)
            return root;
        EXPECT_EQ(result->status, 200) << target;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        EXPECT_TRUE(
            reader->parse(result->body.data(), result->body.data() + result->body.size(), &root, &errors))
            << result->body;
        return root;
    }

    // Returns the HTTP status, or 0 when no answer arrived at all.
    int Admin(const std::string& target, const std::string& body = {})
    {
        auto result = m_http->Post(target.c_str(), body, "application/octet-stream");
        return result ? result->status : 0;
    }

    // Addresses the service hands out must carry this port, which changes from run to run because
    // of the port 0 bind.
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    platform::testsupport::Sandbox m_sandbox;
    CaService m_service { m_sandbox.Path("data") };
    int m_port = 0;
    std::thread m_thread;
    std::unique_ptr<httplib::Client> m_http;
};

} // namespace

TEST_F(EndpointsTest, QueryParamsListsTheStoreWithAddressesOfThisService)
{
    Json::Value root = GetJson("/corvane/param/queryParams.action?");
    EXPECT_TRUE(root["resultCode"].isInt());
    EXPECT_EQ(root["resultCode"].asInt(), 0);
    ASSERT_EQ(root["list"].size(), 3u);
    EXPECT_EQ(root["list"][0]["paramName"].asString(), "msgURL");
    EXPECT_EQ(root["list"][0]["paramValue"].asString(), Base() + "/corvane/servicecenter.html");
    EXPECT_TRUE(root["list"][0]["paramId"].isInt());
    EXPECT_TRUE(root["list"][0]["paramType"].isInt());

    // serverPort is added as a fourth entry at the end with type 2. msgURL's value is replaced in
    // place, so it stays first.
    ASSERT_EQ(Admin("/admin/params?name=serverPort&value=8081&type=2"), 200);
    ASSERT_EQ(Admin("/admin/params?name=msgURL&value=http%3A%2F%2Fexample.invalid%2F"), 200);
    root = GetJson("/corvane/param/queryParams.action?");
    ASSERT_EQ(root["list"].size(), 4u);
    EXPECT_EQ(root["list"][0]["paramValue"].asString(), "http://example.invalid/");
    EXPECT_EQ(root["list"][3]["paramName"].asString(), "serverPort");
    EXPECT_EQ(root["list"][3]["paramType"].asInt(), 2);

    // A parameter without a name is refused with 400.
    EXPECT_EQ(Admin("/admin/params?value=x"), 400);
    ASSERT_EQ(Admin("/admin/params/delete"), 200);
    EXPECT_EQ(GetJson("/corvane/param/queryParams.action?")["list"].size(), 0u);
    // Seeding again restores the demo list.
    ASSERT_TRUE(m_service.Seed());
    EXPECT_EQ(GetJson("/corvane/param/queryParams.action?")["list"].size(), 3u);
}

TEST_F(EndpointsTest, DeviceCountRecordsEachDevice)
{
    // A device that reports again still gets "0" and is counted rather than added twice. A report
    // without deviceId gets "-1" and is not recorded.
    EXPECT_EQ(GetJson("/corvane/device/deviceCount.action?deviceId=ABC&type=1")["result"].asString(), "0");
    EXPECT_EQ(GetJson("/corvane/device/deviceCount.action?deviceId=ABC&type=1")["result"].asString(), "0");
    EXPECT_EQ(GetJson("/corvane/device/deviceCount.action?deviceId=DEF&type=1")["result"].asString(), "0");
    EXPECT_EQ(GetJson("/corvane/device/deviceCount.action?type=1")["result"].asString(), "-1");

    // Devices are listed in the order they first reported, with their report counts: ABC twice,
    // DEF once.
    Json::Value devices = GetJson("/admin/devices");
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]["deviceId"].asString(), "ABC");
    EXPECT_EQ(devices[0]["reports"].asInt(), 2);
    EXPECT_EQ(devices[1]["deviceId"].asString(), "DEF");
    EXPECT_EQ(devices[1]["type"].asString(), "1");
}

TEST_F(EndpointsTest, OcxVersionCheckAnswersProgramAndControl)
{
    struct Case {
        const char* query;
        const char* code;
        const char* version;
        const char* url;
    };
    // Only CERTCLIENT with ocxType 1, and OCX with ocxType 2 for this system and browser, have a
    // version. A wrong type, an unlisted type or an empty query gets code "1" and no URL. Every
    // answer carries a description.
    const Case cases[] = {
        { "ocxName=CERTCLIENT&sysEvn=ALL&bowserEvn=ALL&ocxType=1", "0", "1.0.0",
            "/corvane/uploadFile/setup.exe" },
        { "ocxName=OCX&sysEvn=WIN7X86&bowserEvn=IE8&ocxType=2", "0", "1.0.0.1",
            "/corvane/uploadFile/NorvaleControl.exe" },
        { "ocxName=OCX&sysEvn=WIN7X86&bowserEvn=IE8&ocxType=1", "1", nullptr, nullptr },
        { "ocxName=OCX&ocxType=3", "1", nullptr, nullptr },
        { "", "1", nullptr, nullptr },
    };
    for (const Case& c : cases) {
        Json::Value root = GetJson(std::string("/corvane/ocxJson/ocxVersionCheck.action?") + c.query);
        EXPECT_EQ(root["resultCode"].asString(), c.code) << c.query;
        EXPECT_FALSE(root["resultDesc"].asString().empty());
        if (c.version) {
            EXPECT_EQ(root["ocxVersion"].asString(), c.version);
            EXPECT_EQ(root["ocxUrl"].asString(), Base() + c.url);
        } else {
            EXPECT_FALSE(root.isMember("ocxUrl"));
        }
    }
    // The {base} in the URL is replaced with this service's own address, so a version added
    // through admin points at whatever port was bound.
    ASSERT_EQ(
        Admin("/admin/versions?ocxType=1&ocxName=CERTCLIENT&ocxVersion=1.1.10&ocxUrl=%7Bbase%7D%2Fx"), 200);
    Json::Value root = GetJson("/corvane/ocxJson/ocxVersionCheck.action?ocxName=CERTCLIENT&ocxType=1");
    EXPECT_EQ(root["ocxVersion"].asString(), "1.1.10");
    EXPECT_EQ(root["ocxUrl"].asString(), Base() + "/x");
}

TEST_F(EndpointsTest, InstallersWithAndWithoutContentLength)
{
    // This installer is sent with a Content-Length that matches its body, while the Chrome
    // installer below is chunked and has none.
    auto fixed = m_http->Get("/corvane/uploadFile/NorvaleControl.exe");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->status, 200);
    EXPECT_EQ(fixed->get_header_value("Content-Length"), std::to_string(fixed->body.size()));
    EXPECT_EQ(fixed->body.rfind("#!/bin/sh", 0), 0u);

    auto chunked = m_http->Get("/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->status, 200);
    EXPECT_FALSE(chunked->has_header("Content-Length"));
    EXPECT_EQ(chunked->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_EQ(chunked->body.rfind("#!/bin/sh", 0), 0u);

    auto update = m_http->Get("/corvane/uploadFile/setup.exe");
    // HEAD announces the same length that GET delivers, but sends no body.
    auto head = m_http->Head("/corvane/uploadFile/setup.exe");
    ASSERT_TRUE(update && head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(update->body.size()));
    EXPECT_TRUE(head->body.empty());

    auto missing = m_http->Get("/corvane/uploadFile/none.exe");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(EndpointsTest, AddedDownloadsServeRangesAndGeneratedContent)
{
    // size makes the service generate that many bytes. Because a Range from 100000 returns 206
    // with exactly the tail of the whole body, the generated bytes must be the same on each
    // request.
    ASSERT_EQ(Admin("/admin/downloads?path=/files/big.bin&size=300000"), 200);
    auto whole = m_http->Get("/files/big.bin");
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->body.size(), 300000u);
    auto part = m_http->Get("/files/big.bin", { { "Range", "bytes=100000-" } });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, whole->body.substr(100000));

    // The file name is cut to its last part, as SafeFileName below does, so ../../escape.txt lands
    // in data/files and nothing is written outside the data directory. The POST body becomes the
    // content.
    ASSERT_EQ(Admin("/admin/downloads?path=/files/a.txt&file=..%2F..%2Fescape.txt&chunked=1", "hello"), 200);
    auto text = m_http->Get("/files/a.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->body, "hello");
    EXPECT_TRUE(platform::FileExists(m_sandbox.Path("data/files/escape.txt")));
    EXPECT_FALSE(platform::FileExists(m_sandbox.Path("escape.txt")));
    // Download paths must be absolute and must not contain .. segments.
    EXPECT_EQ(Admin("/admin/downloads?path=relative&size=1"), 400);
    EXPECT_EQ(Admin("/admin/downloads?path=/x/..&size=1"), 400);
}

TEST_F(EndpointsTest, ServiceCentrePageIsHtml)
{
    auto page = m_http->Get("/corvane/servicecenter.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
    // The page must contain the UTF-8 text 服务中心.
    EXPECT_NE(page->body.find("服务中心"), std::string::npos);
}

TEST_F(EndpointsTest, InjectedFaultsChangeTheAnswer)
{
    const std::string path = "/corvane/device/deviceCount.action";
    const std::string target = path + "?deviceId=A&type=1";

    // times=1 limits the fault to one request, after which the endpoint answers normally again.
    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&status=500&times=1"), 200);
    EXPECT_EQ(m_http->Get(target.c_str())->status, 500);
    EXPECT_EQ(m_http->Get(target.c_str())->status, 200) << "the fault was used up";

    // notjson replaces the JSON with a body that starts with '<'.
    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&notjson=1&times=1"), 200);
    EXPECT_EQ(m_http->Get(target.c_str())->body.front(), '<');

    // zero=3 sets the byte at index 3 of the normal answer to zero.
    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&zero=3&times=1"), 200);
    std::string body = m_http->Get(target.c_str())->body;
    ASSERT_GT(body.size(), 4u);
    EXPECT_EQ(body[3], '\0');

    // oversize pads the answer to exactly that many bytes, and it still starts as JSON.
    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&oversize=200000&times=1"), 200);
    body = m_http->Get(target.c_str())->body;
    EXPECT_EQ(body.size(), 200000u);
    EXPECT_EQ(body.front(), '{');

    // replace sends the admin POST body as the whole answer, and chunk makes it go out with
    // chunked transfer encoding.
    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&replace=1&times=1", "exact bytes"), 200);
    EXPECT_EQ(m_http->Get(target.c_str())->body, "exact bytes");

    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&replace=1&chunk=4&times=1", "in small chunks"), 200);
    httplib::Result chunked = m_http->Get(target.c_str());
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->body, "in small chunks");
    EXPECT_EQ(chunked->get_header_value("Transfer-Encoding"), "chunked");

    ASSERT_EQ(Admin("/admin/faults?path=" + path + "&drop=1&times=1"), 200);
    EXPECT_FALSE(m_http->Get(target.c_str())) << "the connection ends before the announced length";

    // Without times a fault stays in place. head405 answers HEAD with 405 and leaves GET
    // untouched.
    ASSERT_EQ(Admin("/admin/faults?path=/corvane/uploadFile/setup.exe&head405=1"), 200);
    EXPECT_EQ(m_http->Head("/corvane/uploadFile/setup.exe")->status, 405);
    EXPECT_EQ(m_http->Get("/corvane/uploadFile/setup.exe")->status, 200);

    // Setting a fault for the same path replaces head405, which is why HEAD answers 200 again.
    // method=GET limits the drop to GET.
    ASSERT_EQ(Admin("/admin/faults?path=/corvane/uploadFile/setup.exe&drop=1&method=GET"), 200);
    EXPECT_EQ(m_http->Head("/corvane/uploadFile/setup.exe")->status, 200);
    EXPECT_FALSE(m_http->Get("/corvane/uploadFile/setup.exe"));

    // Clearing removes every fault, including the lasting one on setup.exe.
    ASSERT_EQ(Admin("/admin/faults/clear"), 200);
    EXPECT_EQ(m_http->Get(target.c_str())->status, 200);
    // A fault without a path is refused with 400.
    EXPECT_EQ(Admin("/admin/faults?status=500"), 400);
}

TEST_F(EndpointsTest, RequestLogKeepsTargetsAgentsAndBodies)
{
    m_http->Get("/corvane/param/queryParams.action?", { { "User-Agent", "Corvane" } });
    m_http->Post(
        "/corvane/device/deviceCount.action", "deviceId=P&type=1", "application/x-www-form-urlencoded");
    // The /admin/requests read does not show up in the log, so the log holds exactly the two
    // requests above.
    Json::Value log = GetJson("/admin/requests");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["target"].asString(), "/corvane/param/queryParams.action?");
    EXPECT_EQ(log[0]["userAgent"].asString(), "Corvane");
    EXPECT_EQ(log[1]["method"].asString(), "POST");
    EXPECT_EQ(log[1]["body"].asString(), "deviceId=P&type=1");
    // path filters the log by endpoint, even though the logged target ends in '?'.
    EXPECT_EQ(GetJson("/admin/requests?path=/corvane/param/queryParams.action").size(), 1u);

    // A multipart type without a boundary, as the upload sends it, arrives as plain bytes.
    auto upload = m_http->Post("/corvane/device/deviceCount.action", "0A1B2C", "multipart/form-data;");
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 200);
    log = GetJson("/admin/requests");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2]["contentType"].asString(), "multipart/form-data;");
    EXPECT_EQ(log[2]["body"].asString(), "0A1B2C");
    // After clearing, the next read of the log finds it empty.
    ASSERT_EQ(Admin("/admin/requests/clear"), 200);
    EXPECT_EQ(GetJson("/admin/requests").size(), 0u);
}

TEST(SafeFileNameTest, KeepsOneName)
{
    // Only what follows the last '/' or '\' is kept, and a result that would be '.', '..' or empty
    // becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        { "setup.exe", "setup.exe" },
        { "../../etc/passwd", "passwd" },
        { "a\\b\\c.txt", "c.txt" },
        { "..", "" },
        { ".", "" },
        { "dir/", "" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SafeFileName(in), out) << in;
}
