// Speeds, smoothed time left and the row texts of the transfer lists, with a clock the test drives.
#include "clouddisk/TransferRows.h"
#include "EngineFixture.h"
#include "ManualClock.h"
#include "clouddisk/CipherSize.h"
#include "clouddisk/TaskState.h"
#include "clouddisk/TimeLeftText.h"
#include "clouddisk/TransferRate.h"
#include "clouddisk/UploadList.h"

#include <gtest/gtest.h>

using namespace clouddisk;

namespace {

constexpr std::int64_t MiB = 1 << 20;

TEST(TransferRateTest, SpeedIsTheLastIntervalPerSecond)
{
    TransferRate rate(0);
    rate.Tick(1000, 2048, true);
    EXPECT_EQ(rate.Speed(), 2048);
    rate.Tick(1500, 1024, true);
    EXPECT_EQ(rate.Speed(), 2048);
    // A second tick at the same moment measures nothing.
    rate.Tick(1500, 999999, true);
    EXPECT_EQ(rate.Speed(), 2048);
    rate.Tick(2500, 0, false);
    EXPECT_EQ(rate.Speed(), 0);
}

TEST(TransferRateTest, TimeLeftOnlyAfterTwoSecondsOfRunning)
{
    struct Tick {
        std::int64_t atMs;
        std::int64_t bytes;
        bool running;
        std::optional<std::int64_t> secondsLeftOf10000;
    };
    const Tick ticks[] = {
        { 1000, 1000, true, std::nullopt }, // ran during the first second: one second so far
        { 2000, 1000, true, 10 }, { 3000, 0, false, std::nullopt }, // paused: the run starts over
        { 4000, 0, true, std::nullopt }, // taken again, nothing moved yet
        { 5000, 1000, true, std::nullopt }, { 6000, 1000, true, 10 },
        { 7000, 2000, true, 8 }, // smoothed: 1000 + (2000 - 1000) * (1 - e^(-1/3)) = 1283 bytes a second
    };
    TransferRate rate(0);
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.atMs);
        rate.Tick(tick.atMs, tick.bytes, tick.running);
        EXPECT_EQ(rate.SecondsLeft(10000), tick.secondsLeftOf10000);
    }
    EXPECT_EQ(rate.SecondsLeft(0), 0);
}

TEST(TransferRateTest, TheSmoothedSpeedFollowsChangesGradually)
{
    TransferRate rate(0);
    std::int64_t at = 0;
    for (int i = 0; i < 5; ++i)
        rate.Tick(at += 1000, 1000, true);
    ASSERT_EQ(rate.SecondsLeft(60000), 60);
    // Three times faster: the estimate falls towards 20 s over a few seconds, not at once.
    std::int64_t previous = 60;
    for (int i = 0; i < 4; ++i) {
        rate.Tick(at += 1000, 3000, true);
        const std::int64_t left = rate.SecondsLeft(60000).value();
        EXPECT_LT(left, previous);
        EXPECT_GT(left, 20);
        previous = left;
    }
    for (int i = 0; i < 30; ++i)
        rate.Tick(at += 1000, 3000, true);
    EXPECT_NEAR(static_cast<double>(rate.SecondsLeft(60000).value()), 20, 1);
    // A transfer that stalls while it runs (retries) grows its estimate, and at last shows none.
    rate.Tick(at += 1000, 0, true);
    EXPECT_GT(rate.SecondsLeft(60000).value(), 20);
    for (int i = 0; i < 60; ++i)
        rate.Tick(at += 1000, 0, true);
    EXPECT_EQ(rate.SecondsLeft(60000), std::nullopt);
}

TEST(TimeLeftTextTest, SecondsMinutesHours)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        { -3, "剩余 0秒" },
        { 0, "剩余 0秒" },
        { 59, "剩余 59秒" },
        { 60, "剩余 1分00秒" },
        { 185, "剩余 3分05秒" },
        { 3599, "剩余 59分59秒" },
        { 3600, "剩余 1小时00分" },
        { 7625, "剩余 2小时07分" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

UploadTaskView Upload(std::int64_t rowId, std::int64_t size, std::int64_t offset, int state, int error,
    bool taken, std::int64_t bytes = 0)
{
    return { rowId, "/tmp/x", "报表" + std::to_string(rowId) + ".xlsx", size, offset, bytes, state, error,
        taken };
}

DownloadTaskView Download(std::int64_t rowId, std::int64_t size, std::int64_t offset, int state, int error,
    bool taken, std::int64_t bytes = 0)
{
    return { rowId, "/tmp", "f" + std::to_string(rowId), size, offset, bytes, 7, state, error, taken };
}

TEST(TransferRowsTest, UploadStatusSizesAndBar)
{
    ManualClock clock;
    TransferRows rows(clock);
    const std::vector<TransferRow> shown = rows.Rows(
        {
            Upload(1, 20000, 10240, TASK_ACTIVE, 0, true),
            Upload(2, 20000, 0, TASK_PAUSED, 0, false),
            Upload(3, 5000, 0, TASK_ACTIVE, 1, false),
            Upload(4, 30717, 20480, TASK_PAUSED, 2, false),
            Upload(5, 100, 104, TASK_ACTIVE, 0, true),
        },
        false);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].name, "报表1.xlsx");
    EXPECT_EQ(shown[0].status, "正在加密传输…");
    // 10240 enciphered bytes stand for 10239 plain ones.
    EXPECT_EQ(shown[0].sizes, "10KB/19.5KB");
    EXPECT_EQ(shown[0].progress, 10239 * 220 / 20000);
    EXPECT_TRUE(shown[0].active);
    EXPECT_EQ(shown[0].speed, "0B/S");
    EXPECT_EQ(shown[1].status, "正在加密传输…");
    EXPECT_FALSE(shown[1].active);
    EXPECT_EQ(shown[1].sizes, "0B/19.5KB");
    EXPECT_EQ(shown[2].status, "打开文件失败");
    EXPECT_EQ(shown[3].status, "上传失败");
    EXPECT_EQ(shown[3].sizes, "20KB/30KB");
    EXPECT_EQ(shown[4].progress, 220);
    EXPECT_EQ(shown[4].sizes, "100B/100B");
    for (const TransferRow& row : shown)
        EXPECT_TRUE(row.timeLeft.empty());
}

TEST(TransferRowsTest, DownloadStatusAndBar)
{
    ManualClock clock;
    TransferRows rows(clock);
    const std::vector<TransferRow> shown = rows.Rows(
        {
            Download(1, 40960, 10240, TASK_ACTIVE, 0, true),
            Download(2, 40960, 40960, TASK_PAUSED, 1, false),
            Download(3, 0, 0, TASK_ACTIVE, 0, false),
        },
        false);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].status, "正在加密传输…");
    EXPECT_EQ(shown[0].sizes, "10KB/40KB");
    EXPECT_EQ(shown[0].progress, 55);
    EXPECT_EQ(shown[1].status, "下载失败");
    EXPECT_FALSE(shown[1].active);
    EXPECT_EQ(shown[2].progress, 0);
    EXPECT_EQ(shown[2].sizes, "0B/0B");
}

// Speeds come from the redraw ticks; time left shows once a row has run two seconds.
TEST(TransferRowsTest, SpeedAndTimeLeftFollowTheTicks)
{
    ManualClock clock;
    TransferRows rows(clock);
    const std::int64_t size = 100 * MiB;
    std::int64_t offset = 0;
    auto snapshot = [&](std::int64_t bytes, bool taken) {
        offset += bytes;
        return std::vector<DownloadTaskView> { Download(9, size, offset, TASK_ACTIVE, 0, taken, bytes) };
    };
    EXPECT_EQ(rows.Rows(snapshot(0, false), false)[0].speed, "0B/S");
    clock.Advance(1000);
    TransferRow row = rows.Rows(snapshot(2 * MiB, true), true)[0];
    EXPECT_EQ(row.speed, "2MB/S");
    EXPECT_EQ(row.timeLeft, "");
    // A repaint between ticks keeps the speed and resets nothing.
    clock.Advance(300);
    EXPECT_EQ(rows.Rows(snapshot(0, true), false)[0].speed, "2MB/S");
    clock.Advance(700);
    row = rows.Rows(snapshot(2 * MiB, true), true)[0];
    EXPECT_EQ(row.speed, "2MB/S");
    EXPECT_EQ(row.timeLeft, "剩余 48秒");
    // A late tick measures its real interval.
    clock.Advance(2000);
    row = rows.Rows(snapshot(2 * MiB, true), true)[0];
    EXPECT_EQ(row.speed, "1MB/S");
    // Paused: no speed, no time left.
    clock.Advance(1000);
    std::vector<DownloadTaskView> paused = snapshot(0, false);
    paused[0].state = TASK_PAUSED;
    row = rows.Rows(paused, true)[0];
    EXPECT_EQ(row.speed, "0B/S");
    EXPECT_EQ(row.timeLeft, "");
}

// The rows of a real upload list against the fake service, which answers a set number of pieces between two
// ticks of the driven clock.
class TransferRowsEngineTest : public EngineFixture {
protected:
    void Allow(int pieces)
    {
        std::lock_guard guard(service.lock);
        service.budget = pieces;
    }
};

TEST_F(TransferRowsEngineTest, SpeedAndTimeLeftOfARunningUpload)
{
    const std::int64_t size = 10239 * 100;
    Allow(0);
    UploadList uploads(Context());
    uploads.Start();
    ASSERT_GE(uploads.AddUploadTask(MakeFile("run.bin", size), "run.bin"), 1);
    ManualClock clock;
    TransferRows rows(clock);
    auto offset = [&] { return uploads.Snapshot().at(0).serviceOffset; };
    EXPECT_EQ(rows.Rows(uploads.Snapshot(), false)[0].speed, "0B/S");

    Allow(10);
    ASSERT_TRUE(WaitFor([&] { return offset() == 10 * kCipherPiece; }));
    clock.Advance(1000);
    TransferRow row = rows.Rows(uploads.Snapshot(true), true)[0];
    EXPECT_EQ(row.speed, "100KB/S");
    EXPECT_EQ(row.sizes, "100KB/999.9KB");
    EXPECT_EQ(row.timeLeft, "");

    Allow(10);
    ASSERT_TRUE(WaitFor([&] { return offset() == 20 * kCipherPiece; }));
    clock.Advance(1000);
    row = rows.Rows(uploads.Snapshot(true), true)[0];
    EXPECT_EQ(row.speed, "100KB/S");
    // 80 pieces left at 10 pieces a second.
    EXPECT_EQ(row.timeLeft, "剩余 8秒");
    EXPECT_EQ(row.progress, 44);

    // Twice as fast for a while: the estimate falls, smoothed, towards 4 seconds.
    Allow(20);
    ASSERT_TRUE(WaitFor([&] { return offset() == 40 * kCipherPiece; }));
    clock.Advance(1000);
    row = rows.Rows(uploads.Snapshot(true), true)[0];
    EXPECT_EQ(row.speed, "200KB/S");
    EXPECT_EQ(row.timeLeft, "剩余 5秒");

    uploads.TogglePause(row.rowId);
    ASSERT_TRUE(WaitFor([&] { return !uploads.Snapshot().at(0).taken; }));
    clock.Advance(1000);
    row = rows.Rows(uploads.Snapshot(true), true)[0];
    EXPECT_FALSE(row.active);
    EXPECT_EQ(row.speed, "0B/S");
    EXPECT_EQ(row.timeLeft, "");
}

} // namespace
