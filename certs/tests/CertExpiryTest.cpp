// Expiry against an injected clock, the reminder thresholds and the notices remembered across starts.
#include "certs/CertExpiry.h"
#include "certs/ExpiryNoticeStore.h"

#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace certs {
namespace {

using State = CertExpiry::State;

// This is the fixed clock every expiry case is measured against; After(0) must render as its text.
const platform::LocalTime kNow { 2026, 3, 1, 10, 30, 0, 500, 0 };
// Reminder thresholds in days, largest first.
const std::vector<int> kThresholds { 60, 30, 10 };

// kNow moved by whole days and seconds, as a validity text.
std::string After(int days, int seconds = 0)
{
    using namespace std::chrono;
    // The instant is built from a calendar date, so days carry across month ends: After(-1) is
    // "2026-02-28 10:30:00" and After(1, -1) is "2026-03-02 10:29:59".
    const sys_seconds at = sys_days(year_month_day { year { 2026 }, month { 3 }, day { 1 } }) + hours { 10 }
        + minutes { 30 } + std::chrono::days { days } + std::chrono::seconds { seconds };
    const sys_days date = floor<std::chrono::days>(at);
    const year_month_day ymd(date);
    // hh_mm_ss splits the time since midnight into the hour, minute and second fields printed
    // below.
    const hh_mm_ss<std::chrono::seconds> time(at - date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
        static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
        static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
        static_cast<long>(time.seconds().count()));
    return text;
}

TEST(CertExpiryTest, ThresholdsAgainstTheClock)
{
    // This guards the helper itself: if After(0) drifted from kNow, every case below would be off.
    ASSERT_EQ(After(0), "2026-03-01 10:30:00");
    struct Case {
        std::string validTo;
        State state;
        int daysLeft;
        int threshold;
    };
    // daysLeft counts whole days, so an extra hour on 60 days is still 60. The threshold is the
    // smallest one at or above daysLeft: 31 gives 60, 11 gives 30, 0 gives 10. Above 60 the state
    // is VALID with threshold 0.
    const Case cases[] = {
        { After(61), State::VALID, 61, 0 },
        { After(60, 3600), State::EXPIRING, 60, 60 },
        { After(60), State::EXPIRING, 60, 60 },
        { After(31), State::EXPIRING, 31, 60 },
        { After(30), State::EXPIRING, 30, 30 },
        { After(11), State::EXPIRING, 11, 30 },
        { After(10), State::EXPIRING, 10, 10 },
        { After(1, -1), State::EXPIRING, 0, 10 },
        { After(0), State::EXPIRING, 0, 10 },
        { After(0, -1), State::EXPIRED, 0, 0 },
        { After(-400), State::EXPIRED, 0, 0 },
        { "2026-3-1 10:30:0", State::EXPIRING, 0, 10 },
        { "", State::UNKNOWN, 0, 0 },
        { "2026-02-30 00:00:00", State::UNKNOWN, 0, 0 },
        { "2026-03-01", State::UNKNOWN, 0, 0 },
        { "2026-03-01 24:00:00", State::UNKNOWN, 0, 0 },
    };
    for (const Case& c : cases) {
        const CertExpiry expiry = ExpiryOf(c.validTo, kNow, kThresholds);
        EXPECT_EQ(expiry.state, c.state) << c.validTo;
        EXPECT_EQ(expiry.daysLeft, c.daysLeft) << c.validTo;
        EXPECT_EQ(expiry.threshold, c.threshold) << c.validTo;
    }
    // With no thresholds nothing is ever EXPIRING, even 5 days before the end.
    EXPECT_EQ(ExpiryOf(After(5), kNow, {}).state, State::VALID) << "no thresholds, no reminder";
}

TEST(CertExpiryTest, ThresholdSettingText)
{
    EXPECT_EQ(ParseThresholds("60,30,10"), (std::vector<int> { 60, 30, 10 }));
    // Entries are trimmed, duplicates dropped and the result sorted descending. Zero, negative and
    // non-numeric entries such as "5d" are discarded.
    EXPECT_EQ(ParseThresholds(" 10, 90 ,30,30"), (std::vector<int> { 90, 30, 10 }));
    EXPECT_EQ(ParseThresholds("7,x,-3,0,,5d"), (std::vector<int> { 7 }));
    EXPECT_TRUE(ParseThresholds("").empty());
}

TEST(CertExpiryTest, ThresholdsAreASetting)
{
    platform::testsupport::Sandbox sandbox;
    platform::OverrideProgramDir(sandbox.MakeDir("program"));
    // Without config.ini the defaults 60, 30, 10 apply. The second call picks up the file written
    // in between, so the setting is read on each call.
    EXPECT_EQ(ReminderThresholds(), (std::vector<int> { 60, 30, 10 }));
    sandbox.WriteFile("program/config.ini", "[Settings]\nExpiryReminderDays=14,3\n");
    EXPECT_EQ(ReminderThresholds(), (std::vector<int> { 14, 3 }));
    platform::OverrideProgramDir("");
}

class ExpiryNoticeStoreTest : public ::testing::Test {
protected:
    static Cert Make(const std::string& taxId, const std::string& validTo)
    {
        Cert cert;
        cert.taxId = taxId;
        cert.companyName = "公司" + taxId;
        cert.validTo = validTo;
        return cert;
    }
    // A new store is built on every call, as at a restart, so only what it saved to file carries
    // over. Results read "taxId@threshold".
    std::vector<std::string> Due(const std::vector<Cert>& certs, const platform::LocalTime& now = kNow)
    {
        ExpiryNoticeStore store(file); // a new store each time, as at a restart
        std::vector<std::string> taken;
        for (const ExpiryNotice& notice : store.TakeDue(certs, now, kThresholds))
            taken.push_back(notice.taxId + "@" + std::to_string(notice.threshold));
        return taken;
    }

    platform::testsupport::Sandbox sandbox;
    // A member so that a test can point it elsewhere before calling Due.
    std::string file = ExpiryNoticeStore::DefaultPath();
};

TEST_F(ExpiryNoticeStoreTest, OncePerThresholdAndCertificateAcrossRestarts)
{
    EXPECT_EQ(file, platform::JoinPath(platform::UserConfigDir(), "velmora/expiry-notices.ini"));
    const std::vector<Cert> certs { Make("A", After(45)), Make("B", After(61)), Make("C", After(-1)),
        Make("D", After(5)) };
    // A (45 days) gets only the 60-day notice and D (5 days) only the 10-day one, not every
    // threshold it has passed. B is above all thresholds, and the expired C gets nothing.
    EXPECT_EQ(Due(certs), (std::vector<std::string> { "A@60", "D@10" }))
        << "one notice at the smallest threshold";
    EXPECT_TRUE(Due(certs).empty()) << "not repeated after a restart";

    // 16 days later A has 29 days left: the 30-day notice; D expired meanwhile, B reached 60.
    const platform::LocalTime later { 2026, 3, 17, 10, 30, 0, 0, 0 };
    // At this date A has 29 days left and gets the 30-day notice, B has 45 and gets 60, and D has
    // expired.
    EXPECT_EQ(Due(certs, later), (std::vector<std::string> { "A@30", "B@60" }));
    EXPECT_TRUE(Due(certs, later).empty());

    // A renewed certificate of A (another end) is reminded of again.
    EXPECT_EQ(Due({ Make("A", After(40)) }, later), (std::vector<std::string> { "A@30" }));
}

TEST_F(ExpiryNoticeStoreTest, TextsAndAnUnwritableFolder)
{
    // Fields in order: taxId, company, validTo, daysLeft, threshold. The text shows only the date
    // part of validTo.
    ExpiryNotice notice { "A", "福州榕安软件科技有限公司", "2026-03-21 10:30:00", 20, 30 };
    EXPECT_EQ(ExpiryNoticeTitle(), "证书即将过期");
    EXPECT_EQ(ExpiryNoticeText(notice),
        "福州榕安软件科技有限公司 的证书还有 20 天过期（有效期至 2026-03-21），请及时办理新证书。");
    notice.daysLeft = 0;
    // With 0 days left the text switches to the "expires today" wording.
    EXPECT_NE(ExpiryNoticeText(notice).find("将于今天过期"), std::string::npos);

    // Saving to this path fails. TakeDue still returns the notice each time rather than dropping
    // it.
    file = platform::JoinPath(platform::testsupport::UnwritableFolder(), "notices.ini");
    const std::vector<Cert> certs { Make("A", After(3)) };
    EXPECT_EQ(Due(certs).size(), 1u);
    EXPECT_EQ(Due(certs).size(), 1u) << "not remembered: shown again rather than lost";
}

} // namespace
} // namespace certs
