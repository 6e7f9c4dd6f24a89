// The start-up window: its worker's question on the UI thread, its result, and closes while it runs.
#include "shell/StartUpDlg.h"
#include "controls/testsupport/TipScript.h"
#include "shell/tests/ShellUiFixture.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace shell::tests {
namespace {

using StartUpDlgTest = ShellUiFixture;

TEST_F(StartUpDlgTest, NewerVersionAsksOnTheUiThreadAndCancelContinues)
{
    // Offers a version newer than the program's own, so the worker asks.
    OfferVersion("1.1.10");
    CTipScript script;
    // The scripted answer 2 cancels the update.
    script.PushAnswer(2);
    CStartUpDlg dialog(m_config);
    EXPECT_EQ(32u, dialog.DeviceIdentity().size());
    EXPECT_EQ(0, dialog.DoModal());
    // Cancel lets start-up go on: DoModal and Result both give 0.
    EXPECT_EQ(0, dialog.Result());
    const auto records = script.Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("发现新版本1.1.10,是否下载并安装新版本?", records[0].content.message);
    // No installer was requested after the cancel.
    EXPECT_TRUE(Requests("/corvane/uploadFile/setup.exe").empty());
}

TEST_F(StartUpDlgTest, EqualVersionAsksNothing)
{
    CTipScript script;
    CStartUpDlg dialog(m_config);
    EXPECT_EQ(0, dialog.DoModal());
    EXPECT_TRUE(script.Records().empty());
    // Without a newer offer nothing is asked, yet the device is reported once, with the dialog's
    // identity in the body.
    const Json::Value reports = Requests("/corvane/device/deviceCount.action");
    ASSERT_EQ(1u, reports.size());
    EXPECT_NE(std::string::npos, reports[0].toStyledString().find(dialog.DeviceIdentity()));
}

TEST_F(StartUpDlgTest, AcceptedUpdateEndsWithResultOne)
{
    OfferVersion("1.1.10");
    ServeInstaller();
    CTipScript script;
    script.PushAnswer(1);
    CStartUpDlg dialog(m_config);
    EXPECT_EQ(1, dialog.DoModal());
    // Result 1 ends the start-up; the installer then runs on its own and writes "/S" to
    // "launched", which is awaited for up to five seconds.
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(ProgramFile("launched")) == "/S\n"; }));
}

TEST_F(StartUpDlgTest, CloseEnterAndEscapeWaitForTheWorker)
{
    // Holds the parameter request 1.5 s, so the worker is still running when the timer fires at
    // 200 ms.
    m_service.SetFault("/corvane/param/queryParams.action", { { "delay", "1500" } });
    CStartUpDlg dialog(m_config);
    bool tried = false;
    QTimer::singleShot(200, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        dialog.close();
        tried = true;
        // Escape, Return and close() must all leave the dialog open while the worker runs.
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(0, dialog.DoModal());
    EXPECT_TRUE(tried);
    // The run ended only after the worker's last log line.
    EXPECT_NE(std::string::npos, ReadFile(ProgramFile("corvane.log")).find("服务器获取参数及检测新版本结束"));
}

} // namespace
} // namespace shell::tests
