// The /admin/ door: its token, the Host and Origin of a request, and the private data folder.
#include "sim/caservice/tests/ServiceThread.h"

#include "platform/FileIo.h"
#include "platform/testsupport/Sandbox.h"
#include "sim/caservice/AdminToken.h"

#include <filesystem>

using namespace caservice;
using namespace caservice::tests;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh sandbox and a service running on its "data" folder. m_sandbox is declared
// first, so it is built before the service and destroyed after it.
class AdminDoorTest : public ::testing::Test {
protected:
    // Stops the test at setup, showing the service's error, when the service did not start.
    void SetUp() override { ASSERT_TRUE(m_service.Running()) << m_service.Error(); }

    // Reads the token the running service wrote into the data folder. An unreadable token gives
    // "", which fails the size check instead of crashing.
    std::string Token() const { return ReadAdminToken(m_sandbox.Path("data")).value_or(""); }
    static fs::perms Mode(const std::string& path)
    {
        // symlink_status looks at the path itself rather than a link target. Masking with
        // perms::all drops the set-uid, set-gid and sticky bits, so only the nine rwx bits are
        // compared.
        return fs::symlink_status(path).permissions() & fs::perms::all;
    }

    // The status of a GET with exactly these headers (the client adds Host unless it is given).
    int Get(const std::string& path, const httplib::Headers& headers, int port = 0)
    {
        httplib::Client client("127.0.0.1", port != 0 ? port : m_service.Port());
        auto result = client.Get(path.c_str(), headers);
        // 0 stands for no response at all, which no HTTP status can be.
        return result ? result->status : 0;
    }

    platform::testsupport::Sandbox m_sandbox;
    ServiceThread m_service { m_sandbox.Path("data"), true };
};

} // namespace

TEST_F(AdminDoorTest, OnlyTheTokenSentToTheServicesOwnAddressOpensIt)
{
    const std::string token = Token();
    ASSERT_EQ(token.size(), 64u);
    const std::string own = "127.0.0.1:" + std::to_string(m_service.Port());
    // A port that can never equal the service's own, even when that is 1.
    const std::string other = "127.0.0.1:" + std::to_string(m_service.Port() == 1 ? 2 : 1);
    std::string wrong = token;
    // Changes only the first character, so the wrong token has the full length and differs in one
    // place.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
    };
    const Case cases[] = {
        { "the token", { { kAdminTokenHeader, token } }, 200 },
        { "the token, Host given", { { kAdminTokenHeader, token }, { "Host", own } }, 200 },
        { "no token", {}, 403 },
        { "another token", { { kAdminTokenHeader, wrong } }, 403 },
        { "part of the token", { { kAdminTokenHeader, token.substr(0, 32) } }, 403 },
        { "an empty token", { { kAdminTokenHeader, "" } }, 403 },
        { "another name of this host",
            { { kAdminTokenHeader, token }, { "Host", "localhost:" + own.substr(10) } }, 403 },
        { "another port", { { kAdminTokenHeader, token }, { "Host", other } }, 403 },
        { "a web page", { { kAdminTokenHeader, token }, { "Origin", "http://pages.example" } }, 403 },
        { "a sandboxed page", { { kAdminTokenHeader, token }, { "Origin", "null" } }, 403 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get("/admin/requests", c.headers), c.status) << c.name;

    // A refused shutdown leaves the service serving; an unknown admin path is 404 only to the token.
    httplib::Client client("127.0.0.1", m_service.Port());
    // A shutdown request without the token, which must be refused.
    auto shutdown = client.Post("/admin/shutdown", "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(shutdown);
    EXPECT_EQ(shutdown->status, 403);
    EXPECT_EQ(Get("/admin/nothing", {}), 403);
    EXPECT_EQ(Get("/admin/nothing", { { kAdminTokenHeader, token } }), 404);
    EXPECT_EQ(Get("/corvane/param/queryParams.action", {}), 200) << "the service door needs no token";
}

TEST_F(AdminDoorTest, EachRunHasItsOwnTokenInAPrivateDataFolder)
{
    const std::string data = m_sandbox.Path("data");
    const std::string token = Token();
    EXPECT_EQ(platform::ReadWholeFile(data + "/" + kAdminTokenFile), token + "\n");
    EXPECT_EQ(Mode(data + "/" + kAdminTokenFile), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Mode(data), fs::perms::owner_all);
    EXPECT_EQ(Mode(data + "/caservice.db"), fs::perms::owner_read | fs::perms::owner_write);

    // A second service on the same data folder, without the seed flag. It writes a new token file,
    // so Token() now reads this run's token.
    ServiceThread again(data, false);
    ASSERT_TRUE(again.Running());
    const std::string second = Token();
    EXPECT_NE(second, token);
    EXPECT_EQ(Get("/admin/requests", { { kAdminTokenHeader, token } }, again.Port()), 403)
        << "the first run's token";
    EXPECT_EQ(Get("/admin/requests", { { kAdminTokenHeader, second } }, again.Port()), 200);
}

TEST_F(AdminDoorTest, ADataFolderOthersCanReachIsRefused)
{
    // 0755 lets group and others read and enter the folder. Open must refuse it, name the folder
    // in its error, create no database and leave the mode unchanged.
    const std::string open = m_sandbox.MakeDir("open");
    fs::permissions(open, fs::perms(0755));
    CaService service(open);
    EXPECT_FALSE(service.Open());
    EXPECT_NE(service.Error().find(open), std::string::npos) << service.Error();
    EXPECT_FALSE(fs::exists(open + "/caservice.db"));
    EXPECT_EQ(Mode(open), fs::perms(0755)) << "left as it is";
}
