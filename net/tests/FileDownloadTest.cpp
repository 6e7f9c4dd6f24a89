// DownloadToFile against caservice: HEAD and GET tries, lengths, resumed reads and local failures.
#include "net/tests/ServiceFixture.h"

#include "net/FileDownload.h"

using namespace net;
using net::tests::ServiceFixture;

namespace {

// Paths the test service serves from its own files; ServiceFile gives the reference copy to
// compare against.
constexpr const char* kControlPath = "/corvane/uploadFile/NorvaleControl.exe";
constexpr const char* kChromePath = "/corvane/uploadFile/ChromeStandalone_V42.0.2311.135.exe";

class FileDownloadTest : public ServiceFixture {
protected:
    std::string Url(const std::string& path) { return m_service.BaseUrl() + path; }
    int Download(const std::string& path, const std::string& local)
    {
        return m_client.DownloadToFile(Url(path), local);
    }
    // Counts the logged requests to `path` with that method; each comparison adds 0 or 1.
    int Count(const std::string& path, const std::string& method)
    {
        int count = 0;
        for (const Json::Value& request : Requests(path))
            count += request["method"].asString() == method;
        return count;
    }
    // Registers a generated file of `size` bytes at `path`.
    void AddFile(const std::string& path, std::size_t size, bool chunked = false)
    {
        // An ASSERT in a void helper only returns from the helper, so the calling test goes on
        // after a failed registration.
        ASSERT_EQ(
            m_service.AdminPost("/admin/downloads",
                { { "path", path }, { "size", std::to_string(size) }, { "chunked", chunked ? "1" : "0" } }),
            200);
    }
};

} // namespace

TEST_F(FileDownloadTest, DownloadsWithAndWithoutContentLength)
{
    const std::string local = m_sandbox.Path("NorvaleControl.exe");
    // Download returns 1 on success and 0 on failure. A plain download logs exactly one HEAD
    // followed by one GET.
    ASSERT_EQ(Download(kControlPath, local), 1);
    EXPECT_TRUE(ReadFile(local) == ReadFile(ServiceFile("NorvaleControl.exe")));
    Json::Value log = Requests(kControlPath);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0]["method"].asString(), "HEAD");
    EXPECT_EQ(log[1]["method"].asString(), "GET");
    EXPECT_EQ(log[1]["userAgent"].asString(), "MyAppByKestrel");

    // Served chunked: neither HEAD nor GET announce a length.
    const std::string chrome = m_sandbox.Path("ChromeStandaloneSetup.exe");
    ASSERT_EQ(Download(kChromePath, chrome), 1);
    EXPECT_TRUE(ReadFile(chrome) == ReadFile(ServiceFile("ChromeStandalone_V42.0.2311.135.exe")));

    // Larger bodies arrive whole, and an existing file is replaced.
    AddFile("/files/big.bin", 1000003);
    // The existing file is longer (2,000,000 bytes) than the body (1,000,003), so comparing the
    // whole file shows it was replaced rather than overwritten in place.
    m_sandbox.WriteFile("big.bin", std::string(2000000, 'x'));
    ASSERT_EQ(Download("/files/big.bin", m_sandbox.Path("big.bin")), 1);
    EXPECT_TRUE(ReadFile(m_sandbox.Path("big.bin")) == ReadFile(ServiceFile("big.bin")));

    // A zero-length body still leaves an empty file behind.
    AddFile("/files/empty.bin", 0);
    ASSERT_EQ(Download("/files/empty.bin", m_sandbox.Path("empty.bin")), 1);
    EXPECT_TRUE(platform::FileExists(m_sandbox.Path("empty.bin")));
    EXPECT_TRUE(ReadFile(m_sandbox.Path("empty.bin")).empty());
}

TEST_F(FileDownloadTest, Head405FailsEvenThoughGetWouldWork)
{
    // HEAD answers 405 on every try: all kTries HEADs are sent, no GET follows, and no local file
    // is made.
    m_service.SetFault(kControlPath, { { "head405", "1" } });
    const std::string local = m_sandbox.Path("x.exe");
    EXPECT_EQ(Download(kControlPath, local), 0);
    EXPECT_EQ(Count(kControlPath, "HEAD"), FileDownload::kTries);
    EXPECT_EQ(Count(kControlPath, "GET"), 0);
    EXPECT_FALSE(platform::FileExists(local));
}

TEST_F(FileDownloadTest, HeadAndGetAreTriedTenTimes)
{
    struct Case {
        const char* method;
        int failures;
        int result;
    };
    // Nine failures still succeed and ten fail, which pins kTries at ten. Either way min(failures
    // + 1, kTries) gives ten requests of that method.
    const Case cases[] = { { "HEAD", 9, 1 }, { "HEAD", 10, 0 }, { "GET", 9, 1 }, { "GET", 10, 0 } };
    for (const Case& c : cases) {
        // The request log and the faults are reset for every case, and each case writes its own
        // file, so counts and file checks do not carry over.
        m_service.AdminPost("/admin/requests/clear", {});
        m_service.SetFault(kControlPath,
            { { "method", c.method }, { "status", "503" }, { "times", std::to_string(c.failures) } });
        const std::string local
            = m_sandbox.Path(std::string("tries_") + c.method + std::to_string(c.failures));
        EXPECT_EQ(Download(kControlPath, local), c.result) << c.method << c.failures;
        EXPECT_EQ(Count(kControlPath, c.method), std::min(c.failures + 1, FileDownload::kTries));
        EXPECT_EQ(platform::FileExists(local), c.result == 1);
        m_service.ClearFaults();
    }
}

TEST_F(FileDownloadTest, AnnouncedLengthAboveTheLimitFails)
{
    // An announced length of 1048576001 bytes, one over the limit, fails before any GET;
    // 1048576000 bytes exactly is accepted.
    m_service.SetFault(kControlPath, { { "method", "HEAD" }, { "announce", "1048576001" } });
    EXPECT_EQ(Download(kControlPath, m_sandbox.Path("a.exe")), 0);
    EXPECT_EQ(Count(kControlPath, "GET"), 0);
    // Exactly the limit is accepted; the GET then brings the real body.
    m_service.SetFault(kControlPath, { { "method", "HEAD" }, { "announce", "1048576000" } });
    EXPECT_EQ(Download(kControlPath, m_sandbox.Path("b.exe")), 1);
}

TEST_F(FileDownloadTest, ReadBrokenOffIsResumedFromTheBytesWritten)
{
    AddFile("/files/resume.bin", 500000);
    // The first GET breaks off once. The second GET resumes from what was written, and the result
    // matches the served file.
    m_service.SetFault("/files/resume.bin", { { "method", "GET" }, { "drop", "1" }, { "times", "1" } });
    const std::string local = m_sandbox.Path("resume.bin");
    ASSERT_EQ(Download("/files/resume.bin", local), 1);
    EXPECT_TRUE(ReadFile(local) == ReadFile(ServiceFile("resume.bin")));
    EXPECT_EQ(Count("/files/resume.bin", "GET"), 2);

    // A body that always breaks off fails after the retries and keeps what arrived.
    AddFile("/files/broken.bin", 500000, true);
    m_service.SetFault("/files/broken.bin", { { "method", "GET" }, { "drop", "1" } });
    const std::string broken = m_sandbox.Path("broken.bin");
    EXPECT_EQ(Download("/files/broken.bin", broken), 0);
    EXPECT_EQ(Count("/files/broken.bin", "GET"), 1 + FileDownload::kReadRetries);
    const std::string kept = ReadFile(broken);
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 500000u);
    EXPECT_TRUE(kept == ReadFile(ServiceFile("broken.bin")).substr(0, kept.size()));
}

TEST_F(FileDownloadTest, LocalFileThatCannotBeCreatedFails)
{
    // Both an unwritable folder and missing parent folders make the download fail.
    const std::string local = platform::testsupport::UnwritableFolder() + "/x.exe";
    EXPECT_EQ(Download(kControlPath, local), 0);
    EXPECT_EQ(Download(kControlPath, m_sandbox.Path("missing/folder/x.exe")), 0);
}

TEST_F(FileDownloadTest, OnlyAcceptedAddressesAreRequested)
{
    const std::string port = std::to_string(m_service.Port());
    // Refused: schemes other than http, no scheme, non-URLs, an empty string, a 2083-character
    // path, a 128-character user part and a 256-character host. Requests("") being empty shows
    // none of them reached the service.
    const std::string refused[] = {
        "https://127.0.0.1:" + port + kControlPath,
        "ftp://127.0.0.1:" + port + kControlPath,
        "127.0.0.1:" + port + kControlPath,
        "not a url",
        "",
        "http://127.0.0.1:" + port + "/" + std::string(2083, 'p'),
        "http://" + std::string(128, 'u') + "@127.0.0.1:" + port + kControlPath,
        "http://" + std::string(256, 'h') + kControlPath,
    };
    for (const std::string& url : refused)
        EXPECT_EQ(m_client.DownloadToFile(url, m_sandbox.Path("r.exe")), 0) << url.substr(0, 40);
    EXPECT_EQ(Requests("").size(), 0u);
    // The 2082-character path passes where 2083 failed, which places the length limit on that
    // boundary. An upper-case scheme with user:password is also accepted.
    EXPECT_TRUE(IsAcceptedDownloadUrl("http://127.0.0.1:" + port + "/" + std::string(2082, 'p')));
    EXPECT_TRUE(IsAcceptedDownloadUrl("HTTP://user:pw@127.0.0.1/a?b=c"));

    // The port is kept before stopping, so the last request goes to an address where nothing
    // listens any more.
    const int stopped = m_service.Port();
    m_service.Stop();
    EXPECT_EQ(m_client.DownloadToFile(
                  "http://127.0.0.1:" + std::to_string(stopped) + kControlPath, m_sandbox.Path("r.exe")),
        0);
}
