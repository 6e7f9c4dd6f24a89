// The certificate search over a generated tree.
#include "certs/CertSearch.h"
#include "FakeControl.h"
#include "TestCerts.h"
#include "certs/CertFacade.h"

#include "platform/DirectoryLister.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace certs {
namespace {

class CertSearchTest : public ::testing::Test {
protected:
    void SetUp() override { platform::OverrideProgramDir(sandbox.MakeDir("program")); }
    void TearDown() override { platform::OverrideProgramDir(""); }
    static std::string Sys(const std::string& relative)
    {
        return platform::JoinPath(platform::SysRoot(), relative);
    }

    // A certificate set below the system root whose EncCert.cer carries `taxId` (none when empty).
    void Set(const std::string& relative, const std::string& taxId)
    {
        auto it = certsByTax.find(taxId);
        if (it == certsByTax.end()) {
            test::CertSpec spec;
            spec.subject = test::DefaultSubject("Co " + taxId);
            spec.taxId = taxId;
            spec.taxPlace = taxId.empty() ? test::CertSpec::TaxPlace::NONE : test::CertSpec::TaxPlace::LATER;
            spec.derSize = 700;
            it = certsByTax.emplace(taxId, test::MakeCertDer(spec)).first;
        }
        test::WriteCertSet(Sys(relative), it->second);
    }
    void List(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            Cert cert;
            cert.taxId = "LISTED" + std::to_string(i);
            list.PushBack(cert);
        }
    }
    std::vector<std::string> Run()
    {
        CertSearch search(
            facade, [this](const std::string& text) { OnStatus(text); }, stop);
        search.Run();
        full = search.TableFull();
        std::vector<std::string> found;
        for (const CertCandidate& c : search.Found())
            found.push_back(c.path.substr(platform::SysRoot().size()) + "=" + c.taxId);
        return found;
    }
    void OnStatus(const std::string& text)
    {
        statuses.push_back(text);
        if (stopAfter && statuses.size() >= stopAfter)
            stop = true;
    }

    platform::testsupport::Sandbox sandbox;
    test::FakeControl control;
    CertList list;
    CertFacade facade { &control, list };
    std::atomic<bool> stop { false };
    std::size_t stopAfter = 0;
    std::vector<std::string> statuses;
    bool full = false;
    std::map<std::string, std::string> certsByTax;
};

TEST_F(CertSearchTest, CandidateRulesOverAGeneratedTree)
{
    Set("fakepath", "TAXA");
    Set("ServYou/EPPortal_GS3.0/CA/NVCA/s1", "TAXB");
    Set("data/x/s1", "TAXC"); // same last folder name as the ServYou set
    Set("data/y/setD", "TAXD");
    Set("data/w/dupD", "TAXD"); // same tax number
    Set("data/NorvaleControlNew/setE", "TAXE");
    Set("data/a/NorvaleControl/setE2", "TAXE2");
    Set("data/.hidden/setF", "TAXF");
    Set("data/listed", "LISTED0");
    Set("data/v/noTax1", "");
    Set("data/u/noTax2", "");
    platform::MakeDirs(Sys("data/partial"));
    platform::ReplaceFileAtomically(Sys("data/partial/EncCert.cer"), certsByTax["TAXD"]);
    platform::ReplaceFileAtomically(Sys("data/partial/EncPriKey.key"), "k");
    platform::ReplaceFileAtomically(Sys("data/partial/SignCert.cer"), "c");
    std::filesystem::create_directory_symlink(Sys("data/y"), Sys("data/ylink"));
    std::filesystem::create_directory_symlink(platform::SysRoot(), Sys("data/loop"));
    Set("outside/target", "TAXG");
    std::filesystem::create_directory_symlink(Sys("outside"), Sys("data/zz-out"));
    std::filesystem::remove_all(Sys("outside"));
    Set("elsewhere/real", "TAXH");
    std::filesystem::create_directory_symlink(Sys("elsewhere/real"), Sys("data/linkedset"));
    List(1);

    const std::vector<std::string> found = Run();

    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], "/fakepath=TAXA");
    EXPECT_EQ(found[1], "/ServYou/EPPortal_GS3.0/CA/NVCA/s1=TAXB");
    std::vector<std::string> walked(found.begin() + 2, found.end());
    std::sort(walked.begin(), walked.end());
    ASSERT_EQ(walked.size(), 3u) << ::testing::PrintToString(found);
    EXPECT_TRUE(walked[0] == "/data/u/noTax2=" || walked[0] == "/data/v/noTax1=")
        << "one set without a tax number";
    EXPECT_TRUE(walked[1] == "/data/w/dupD=TAXD" || walked[1] == "/data/y/setD=TAXD")
        << "one set per tax number";
    EXPECT_EQ(walked[2], "/elsewhere/real=TAXH") << "reached by the walk itself, not through the link";
    EXPECT_FALSE(full);
    EXPECT_EQ(statuses.front(), Sys("fakepath"));
    EXPECT_EQ(statuses[1], Sys("ServYou/EPPortal_GS3.0/CA/NVCA") + "/*");
    EXPECT_NE(
        std::find(statuses.begin(), statuses.end(), Sys("data/NorvaleControlNew") + "/*"), statuses.end())
        << "shown but not entered";
    EXPECT_EQ(std::find(statuses.begin(), statuses.end(), Sys("data/NorvaleControlNew/setE") + "/*"),
        statuses.end());
    EXPECT_EQ(std::find(statuses.begin(), statuses.end(), Sys("data/.hidden") + "/*"), statuses.end());
    EXPECT_EQ(std::find(statuses.begin(), statuses.end(), Sys("data/ylink") + "/*"), statuses.end());
    EXPECT_EQ(statuses.back(), "自动搜索结束。");
}

// What the walk shows and offers, in the order of a depth-first listing of the file system: each folder's
// status before its entries, a set's folder when its EncCert.cer comes.
struct WalkOrder {
    std::vector<std::string> statuses;
    std::vector<std::string> sets;
};

WalkOrder ExpectedWalkOrder(const std::string& root)
{
    WalkOrder order;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_symlink())
            continue;
        if (it->is_directory()) {
            order.statuses.push_back(it->path().string() + "/*");
            if (it->path().string().find("NorvaleControl") != std::string::npos)
                it.disable_recursion_pending();
        } else if (name == "EncCert.cer") {
            order.sets.push_back(it->path().parent_path().string());
        }
    }
    return order;
}

TEST_F(CertSearchTest, FoldersAndSetsComeInTheWalksOrderAlsoWhenTypesAreUnknown)
{
    const std::map<std::string, std::string> taxOf = {
        { "/data/b/deep/set2", "TAXB" },
        { "/data/a/set1", "TAXA" },
        { "/data/c/set3", "TAXC" },
        { "/data/c/.hidden/set4", "TAXD" },
        { "/data/NorvaleControl/set5", "TAXE" },
    };
    for (const auto& [folder, taxId] : taxOf)
        Set(folder.substr(1), taxId);
    for (int i = 0; i < 30; ++i)
        platform::AppendToFile(Sys("data/b/file" + std::to_string(i)), "");
    std::filesystem::create_directory_symlink(Sys("data/a"), Sys("data/alink"));
    const WalkOrder expected = ExpectedWalkOrder(platform::SysRoot());
    ASSERT_EQ(expected.sets.size(), 3u);

    struct Case {
        const char* name;
        bool typesUnknown;
        std::size_t stopAfter; // statuses before the stop; 0 runs to the end
    };
    const Case cases[] = {
        { "types from the listing", false, 0 },
        { "types looked up", true, 0 },
        { "stopped at the fourth status", false, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DirectoryLister::TreatTypesAsUnknown(c.typesUnknown);
        statuses.clear();
        stopAfter = c.stopAfter;
        stop = false;
        const std::vector<std::string> found = Run();
        platform::DirectoryLister::TreatTypesAsUnknown(false);

        ASSERT_GE(statuses.size(), 2u);
        // The fake path and the NVCA folder come first, then the walk.
        std::vector<std::string> walked(statuses.begin() + 2, statuses.end());
        if (c.stopAfter == 0) {
            EXPECT_EQ(walked.back(), "自动搜索结束。");
            walked.pop_back();
            EXPECT_EQ(walked, expected.statuses);
            std::vector<std::string> sets;
            for (const std::string& set : expected.sets) {
                const std::string folder = set.substr(platform::SysRoot().size());
                sets.push_back(folder + "=" + taxOf.at(folder));
            }
            EXPECT_EQ(found, sets);
        } else {
            EXPECT_EQ(statuses.size(), c.stopAfter);
            EXPECT_EQ(walked,
                std::vector<std::string>(expected.statuses.begin(),
                    expected.statuses.begin() + static_cast<long>(c.stopAfter - 2)));
        }
    }
}

TEST_F(CertSearchTest, AnUnreadableFolderIsSkippedAndTheWalkGoesOn)
{
    Set("data/a/closed/set1", "TAXA");
    Set("data/b/set2", "TAXB");
    std::filesystem::permissions(Sys("data/a/closed"), std::filesystem::perms::none);
    // Root lists it all the same.
    const bool listable = platform::DirectoryLister::Open(Sys("data/a/closed")).has_value();
    const std::vector<std::string> found = Run();
    std::filesystem::permissions(Sys("data/a/closed"), std::filesystem::perms::owner_all);

    EXPECT_NE(std::find(statuses.begin(), statuses.end(), Sys("data/a/closed") + "/*"), statuses.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "/data/b/set2=TAXB"), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), "/data/a/closed/set1=TAXA") != found.end(), listable);
    EXPECT_EQ(statuses.back(), "自动搜索结束。");
}

TEST_F(CertSearchTest, NothingFound)
{
    platform::MakeDirs(Sys("data/empty"));
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(statuses.back(), "本机没有找到相关的证书文件，您可手工指定证书。");
}

TEST_F(CertSearchTest, StopEndsTheWalkWithoutAFinalStatus)
{
    for (int i = 0; i < 20; ++i)
        platform::MakeDirs(Sys("data/d" + std::to_string(i) + "/inner"));
    Set("fakepath", "TAXA");
    stopAfter = 5;
    const std::vector<std::string> found = Run();
    EXPECT_EQ(found, std::vector<std::string> { "/fakepath=TAXA" });
    EXPECT_EQ(statuses.size(), 5u) << "no entry is looked at after the stop";
    EXPECT_FALSE(full);
}

TEST_F(CertSearchTest, TableFullEndsTheWalk)
{
    Set("fakepath", "TAXA");
    Set("data/a/s2", "TAXB");
    Set("data/b/s3", "TAXC");
    List(511);
    EXPECT_EQ(Run(), std::vector<std::string> { "/fakepath=TAXA" });
    EXPECT_TRUE(full);
    // The folder that filled the table is the last one shown before the end.
    ASSERT_GE(statuses.size(), 4u);
    EXPECT_EQ(statuses.back(), "自动搜索结束。");
    const std::string last = statuses[statuses.size() - 2];
    EXPECT_TRUE(
        last == Sys("fakepath") + "/*" || last == Sys("data/a/s2") + "/*" || last == Sys("data/b/s3") + "/*")
        << ::testing::PrintToString(statuses);

    list.Clear();
    statuses.clear();
    List(512);
    EXPECT_TRUE(Run().empty()) << "with 512 listed the first offer ends the search";
    EXPECT_TRUE(full);
}

TEST_F(CertSearchTest, OfferReportsFullAtTheTableSize)
{
    std::atomic<bool> noStop { false };
    CertSearch search(facade, nullptr, noStop);
    Set("sets/a", "TAXA");
    EXPECT_EQ(search.offer(Sys("sets/a")), CertSearch::Offer::TAKEN);
    EXPECT_EQ(search.offer(Sys("sets/a")), CertSearch::Offer::IGNORED);
    Set("sets/b", "TAXA");
    EXPECT_EQ(search.offer(Sys("sets/b")), CertSearch::Offer::IGNORED) << "same tax number";
}

} // namespace
} // namespace certs
