// The guide's search over a generated tree: the rules it shares with the certificate page, its own ones,
// and the worker that runs it.
#include "guide/GuideSearchRules.h"
#include "guide/GuideSearchWorker.h"

#include "BareSet.h"

#include "certs/CertFacade.h"
#include "certs/tests/FakeControl.h"
#include "certs/tests/TestCerts.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <mutex>

namespace guide {
namespace {

// The NVCA folder, relative to the system root.
constexpr const char* kNvca = "ServYou/EPPortal_GS3.0/CA/NVCA";

class GuideSearchTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }

    // Sys gives a path under SysRoot. Nvca gives the NVCA folder itself, or one of its subfolders
    // when sub is non-empty.
    static std::string Sys(const std::string& relative)
    {
        return platform::JoinPath(platform::SysRoot(), relative);
    }
    static std::string Nvca(const std::string& sub = {})
    {
        return sub.empty() ? Sys(kNvca) : Sys(std::string(kNvca) + "/" + sub);
    }

    // A set whose EncCert.cer carries `taxId`; the same tax number gives the same files.
    void Set(const std::string& folder, const std::string& taxId)
    {
        // The DER is built once per tax number and cached in certs. Sets sharing a tax number
        // therefore get byte-identical files, which the first test uses to show that duplicates
        // are still both offered.
        auto it = certs.find(taxId);
        if (it == certs.end()) {
            certs::test::CertSpec spec;
            spec.taxId = taxId;
            spec.subject = certs::test::DefaultSubject("Co " + taxId);
            spec.derSize = 700;
            it = certs.emplace(taxId, certs::test::MakeCertDer(spec)).first;
        }
        certs::test::WriteCertSet(folder, it->second);
    }

    // Run executes the search on the calling thread with the guide's rules. Status texts are
    // collected in statuses, and stop is never set here.
    std::vector<std::string> Run(bool* full = nullptr)
    {
        certs::CertSearch search(
            facade, [this](const std::string& text) { statuses.push_back(text); }, stop, GuideSearchRules());
        search.Run();
        if (full)
            *full = search.TableFull();
        std::vector<std::string> found;
        for (const certs::CertCandidate& c : search.Found())
            found.push_back(c.path.substr(platform::SysRoot().size()) + "=" + c.taxId);
        return found;
    }

    platform::testsupport::Sandbox sandbox;
    certs::test::FakeControl control;
    certs::CertList list;
    certs::CertFacade facade { &control, list };
    std::atomic<bool> stop { false };
    std::vector<std::string> statuses;
    std::map<std::string, std::string> certs;
};

// Only three places are searched: fakepath, the NVCA folder itself, and its direct subfolders. The
// nested "another/deeper" and "data/x/s1" are not found, and the empty folder gives no hit. That
// leaves five: fakepath, NVCA, bare, copy and one.
TEST_F(GuideSearchTest, FakePathThenTheNvcaFolderItselfThenItsSubfolders)
{
    Set(Sys("fakepath"), "TAXA");
    Set(Nvca(), "TAXB"); // directly in the NVCA folder
    Set(Nvca("one"), "TAXC");
    Set(Nvca("copy"), "TAXC"); // the same set under a second path
    Set(Nvca("another/deeper"), "TAXD"); // not a subfolder of NVCA itself
    Set(Sys("data/x/s1"), "TAXE"); // no walk of whole drives
    tests::WriteBareSet(Nvca("bare"));
    platform::MakeDirs(Nvca("empty"));

    const std::vector<std::string> found = Run();

    ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(found);
    EXPECT_EQ(found[0], "/fakepath=TAXA");
    EXPECT_EQ(found[1], std::string("/") + kNvca + "=TAXB");
    // Only the first two positions are fixed, so the subfolder hits are sorted before comparing.
    std::vector<std::string> subfolders(found.begin() + 2, found.end());
    std::sort(subfolders.begin(), subfolders.end());
    EXPECT_EQ(subfolders,
        (std::vector<std::string> { std::string("/") + kNvca + "/bare=",
            std::string("/") + kNvca + "/copy=TAXC", std::string("/") + kNvca + "/one=TAXC" }))
        << "both copies are offered; a set without a tax number too";
    EXPECT_EQ(statuses,
        (std::vector<std::string> { Sys("fakepath"), Nvca() + "/*", "自动搜索完成,搜索到5张证书!" }));
}

TEST_F(GuideSearchTest, NothingFoundAndAnInstalledCertificateNeverMatches)
{
    // An empty tree still reports the end text, with a count of 0.
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(statuses.back(), "自动搜索完成,搜索到0张证书!");

    // The guide's list is empty, so a set is offered whatever the control holds.
    control.descriptions["TAXA"] = certs::test::Description("TAXA", "Co TAXA");
    // TAXA is already described by the control, yet the set is offered anyway.
    Set(Nvca("a"), "TAXA");
    statuses.clear();
    EXPECT_EQ(Run(), std::vector<std::string> { std::string("/") + kNvca + "/a=TAXA" });
    EXPECT_EQ(statuses.back(), "自动搜索完成,搜索到1张证书!");
}

TEST_F(GuideSearchTest, The512thPathEndsTheSearch)
{
    // fakepath plus 520 subfolders make 521 candidates. Collection stops at 512 and TableFull
    // reports it.
    tests::WriteBareSet(Sys("fakepath"));
    for (int i = 0; i < 520; ++i)
        tests::WriteBareSet(Nvca("s" + std::to_string(i)));
    bool full = false;
    const std::vector<std::string> found = Run(&full);
    EXPECT_EQ(found.size(), 512u);
    EXPECT_TRUE(full);
    // fakepath is searched first, so it stays in the table when the limit cuts off the rest.
    EXPECT_EQ(found.front(), "/fakepath=");
    EXPECT_EQ(statuses.back(), "自动搜索完成,搜索到512张证书!");
}

TEST_F(GuideSearchTest, TheWorkerReportsOnItsThreadAndStartsOnce)
{
    Set(Nvca("a"), "TAXA");
    // Finish before any Start returns nothing, and Started stays false.
    GuideSearchWorker worker(facade, GuideSearchRules());
    EXPECT_FALSE(worker.Started());
    EXPECT_TRUE(worker.Finish().empty()) << "nothing before a start";

    // The status callback runs on the worker's thread while the test reads shown at the end, hence
    // the lock.
    std::mutex lock;
    std::vector<std::string> shown;
    // The done callback fulfils this promise, so the test blocks until the count arrives instead
    // of polling.
    std::promise<std::size_t> done;
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id doneThread;
    ASSERT_TRUE(worker.Start(
        [&](const std::string& text) {
            std::lock_guard guard(lock);
            shown.push_back(text);
        },
        [&](std::size_t count) {
            // doneThread is written on the worker's thread and read only after the future's get,
            // which orders the write before the read.
            doneThread = std::this_thread::get_id();
            done.set_value(count);
        }));
    EXPECT_TRUE(worker.Started());
    // A second Start is refused while the first search is held, even with null callbacks.
    EXPECT_FALSE(worker.Start(nullptr, nullptr)) << "one search per worker";

    EXPECT_EQ(done.get_future().get(), 1u);
    const std::vector<certs::CertCandidate> found = worker.Finish();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, Nvca("a"));
    EXPECT_EQ(found[0].taxId, "TAXA");
    EXPECT_NE(doneThread, caller);
    std::lock_guard guard(lock);
    EXPECT_EQ(shown.back(), "自动搜索完成,搜索到1张证书!");
}

TEST_F(GuideSearchTest, DestroyingTheWorkerStopsTheSearchDuringItsWait)
{
    Set(Nvca("a"), "TAXA");
    std::promise<void> waiting;
    std::vector<std::string> shown;
    std::optional<std::size_t> reported;
    {
        GuideSearchWorker worker(facade, GuideSearchRules());
        // The status callback releases the test once the NVCA subfolders' status appears, which is
        // before folder a is offered.
        worker.Start(
            [&](const std::string& text) {
                shown.push_back(text);
                if (text == Nvca() + "/*")
                    waiting.set_value();
            },
            [&](std::size_t count) { reported = count; });
        // The folder is shown; the second-long wait follows and the destructor interrupts it.
        waiting.get_future().wait();
    }
    // Destruction still delivers the done callback, with the count reached so far. No end status
    // is shown.
    ASSERT_TRUE(reported);
    EXPECT_EQ(*reported, 0u) << "stopped before the folder was offered";
    EXPECT_EQ(shown.back(), Nvca() + "/*") << "no end status after a stop";
}

} // namespace
} // namespace guide
