// The message box: geometry per button mask, its three results, its drawing limits, asking from a worker.
#include "UiEvents.h"

#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "controls/testsupport/TipScript.h"

#include <QTest>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace framework;

namespace {

// Looks up the dialog's button with that id.
CStaticButton* Button(const CTipDlg& dialog, int id)
{
    return dialog.Item<CStaticButton>(id);
}

// Returns the first visible message box among the top-level windows, or null when none is showing.
CTipDlg* OpenTipDlg()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* tip = dynamic_cast<CTipDlg*>(window); tip && tip->isVisible())
            return tip;
    }
    return nullptr;
}

} // namespace

// Bit 1 of the mask shows the first button and bit 2 the second. Any button adds 51 pixels to the
// 145-pixel height. A lone first button sits at x 160, near the middle (160 + 51 = 211 of 420).
// With both buttons shown, the first moves to x 70 and the second sits at x 240.
TEST(TipDlgTest, GeometryFollowsTheButtonMask)
{
    struct Case {
        int mask;
        int height;
        bool first;
        bool second;
        QPoint firstAt;
    };
    const Case cases[] = {
        { 0, 145, false, false, {} },
        { 1, 196, true, false, QPoint(160, 138) },
        { 2, 196, false, true, {} },
        { 3, 196, true, true, QPoint(70, 138) },
    };
    for (const Case& c : cases) {
        CTipDlg dialog;
        dialog.SetContent({ "删除证书", "是否要删除？", c.mask, "确认删除", "退  出" });
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(420, c.height)) << c.mask;
        // The cross sits 32 pixels from the right edge (420 - 32 = 388), whatever the mask.
        EXPECT_EQ(Button(dialog, CTipDlg::ID_CLOSE)->geometry(), QRect(420 - 32, 3, 27, 22));
        EXPECT_TRUE(Button(dialog, CTipDlg::ID_CLOSE)->isVisible());
        EXPECT_EQ(Button(dialog, CTipDlg::ID_FIRST)->isVisible(), c.first) << c.mask;
        EXPECT_EQ(Button(dialog, CTipDlg::ID_SECOND)->isVisible(), c.second) << c.mask;
        if (c.first) {
            EXPECT_EQ(Button(dialog, CTipDlg::ID_FIRST)->geometry(), QRect(c.firstAt, QSize(102, 32)))
                << c.mask;
            EXPECT_EQ(Button(dialog, CTipDlg::ID_FIRST)->Text(), QStringLiteral("确认删除"));
        }
        if (c.second) {
            EXPECT_EQ(Button(dialog, CTipDlg::ID_SECOND)->geometry(), QRect(240, 138, 102, 32)) << c.mask;
            EXPECT_EQ(Button(dialog, CTipDlg::ID_SECOND)->Text(), QStringLiteral("退  出"));
        }
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("NorvaleVelmoraCA证书助手"));
        EXPECT_EQ(Button(dialog, CTipDlg::ID_CLOSE)->CurrentImage(), 168);
        EXPECT_EQ(Button(dialog, CTipDlg::ID_FIRST)->CurrentImage(), 209);
    }
}

// The first button returns IDOK, the second IDCANCEL and the cross 0.
TEST(TipDlgTest, FirstButtonSecondButtonAndCrossEndTheRunWithOneTwoAndZero)
{
    struct Case {
        int id;
        int result;
    };
    for (const Case& c : { Case { CTipDlg::ID_FIRST, IDOK }, Case { CTipDlg::ID_SECOND, IDCANCEL },
             Case { CTipDlg::ID_CLOSE, 0 } }) {
        CTipDlg dialog;
        dialog.SetContent({ "导入证书文件", "导入证书文件成功", 3, "继续导入证书", "退  出" });
        // DoModal blocks, so the timer is set up first and fires inside the box's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            // Escape and Return are sent first; the box must still be open for the click that
            // follows.
            QTest::keyClick(&dialog, Qt::Key_Escape); // keys do not end the box
            QTest::keyClick(&dialog, Qt::Key_Return);
            uitest::Click(Button(dialog, c.id), QPoint(5, 5));
        });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.id;
    }
}

// The 40 repeated sentences overflow the text rectangle. The band from y 120 to y 139 must show no
// text.
TEST(TipDlgTest, ALongMessageIsCutAtTheBottomOfItsRectangle)
{
    CTipDlg dialog;
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("证书信息删除失败，请重试。");
    dialog.SetContent({ "提示", longText.toStdString(), 0, "", "" });
    const QImage image = dialog.grab().toImage();
    int darkInside = 0;
    for (int y = 75; y < 120; ++y)
        for (int x = 25; x < 395; ++x)
            darkInside += image.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(darkInside, 100); // the message is drawn
    for (int y = 120; y < 140; ++y)
        for (int x = 25; x < 395; ++x)
            ASSERT_GT(image.pixelColor(x, y).lightness(), 200) << x << "," << y;
}

// The worker's Ask is answered on the UI thread by the installed script, which records what the
// box would have shown.
TEST(TipDlgTest, AWorkerGetsTheScriptedAnswerFromTheUiThread)
{
    CTipScript script;
    script.PushAnswer(IDCANCEL);
    std::atomic<int> answer { -1 };
    std::thread worker([&] {
        answer = CTipDlg::Ask(nullptr, { "软件更新", "发现新版本，是否更新？", 3, "立即更新", "以后再说" });
    });
    // Waiting with qWaitFor keeps the main thread's events running while the worker waits, and the
    // join comes only after that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 3000));
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    const auto records = script.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].onUiThread);
    EXPECT_EQ(records[0].content.title, "软件更新");
    EXPECT_EQ(records[0].content.message, "发现新版本，是否更新？");
    EXPECT_EQ(records[0].content.buttons, 3);
    EXPECT_EQ(records[0].content.firstText, "立即更新");
    EXPECT_EQ(records[0].content.secondText, "以后再说");
    // The script's single answer has been used, so the next box gets 0, as if its cross were
    // clicked.
    EXPECT_EQ(CTipDlg::Ask(nullptr, { "t", "m", 1, "确  认", "" }), 0); // script used up: the cross
}

// With no script installed, the real box is shown on the UI thread and a polling timer answers it.
TEST(TipDlgTest, WithoutAScriptAWorkerWaitsForTheRealBoxOnTheUiThread)
{
    std::atomic<int> answer { -1 };
    std::string shownMessage;
    bool workerWaited = false;
    // The box runs its own loop on the UI thread; a timer inside that loop answers it.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (CTipDlg* shown = OpenTipDlg()) {
            // The timer is stopped first so it cannot act again while the box closes.
            answerer.stop();
            shownMessage = shown->Content().message;
            // True when the box is already showing but the worker has not yet returned.
            workerWaited = answer == -1;
            uitest::Click(shown->Item<CStaticButton>(CTipDlg::ID_SECOND), QPoint(5, 5));
        }
    });
    answerer.start(5);
    std::thread worker([&] {
        answer = CTipDlg::Ask(nullptr, { "纳税人登录", "请输入验证码", 3, "确  认", "取消" });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 3000));
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(shownMessage, "请输入验证码");
    EXPECT_TRUE(workerWaited);
}
