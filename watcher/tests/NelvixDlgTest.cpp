// Nelvix's window and about box offscreen: placement, outline, texts, the close button, the poll thread.
#include "ScriptedKeyQuery.h"

#include "controls/MyStatic.h"
#include "framework/QtText.h"
#include "watcher/AboutDlg.h"
#include "watcher/NelvixDlg.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using framework::ToQt;

namespace {

// The same text as kPlaceholder in the dialog, compared with the labels' contents.
const char* const kPlaceholder = "测试测试测试测试测试测a试11";

QString TextOf(const CDialogBase& dialog, int id)
{
    auto* label = dialog.Item<CMyStatic>(id);
    // A missing label gives an empty string, so the comparison fails instead of dereferencing
    // null.
    return label ? label->Text() : QString();
}

} // namespace

TEST(NelvixDlgTest, HiddenBelowTheWorkAreaAsARoundedTopMostToolWindow)
{
    // A null factory: no control and no poll thread, just the window.
    CNelvixDlg dialog(nullptr);
    EXPECT_EQ(dialog.size(), QSize(306, 200));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The window type bits must be exactly Qt::Tool, not merely contain it.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry

    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(dialog.pos().x() + dialog.width(), workArea.x() + workArea.width());
    EXPECT_EQ(dialog.pos().y(), workArea.y() + workArea.height() + 100);

    const QRegion outline = dialog.mask();
    // The corners fall outside the radius-3 mask; (3,0) on the top edge and (305,100) on the right
    // edge stay inside.
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_FALSE(outline.contains(QPoint(305, 199)));
    EXPECT_TRUE(outline.contains(QPoint(3, 0)));
    EXPECT_TRUE(outline.contains(QPoint(153, 100)));
    EXPECT_TRUE(outline.contains(QPoint(305, 100)));
}

TEST(NelvixDlgTest, ControlsCarryTheirPlacesAndTexts)
{
    CNelvixDlg dialog(nullptr);
    struct Case {
        int id;
        QRect geometry;
    };
    const Case cases[] = {
        { CNelvixDlg::ID_CLOSE, QRect(281, 7, 15, 15) },
        { CNelvixDlg::ID_LINE, QRect(10, 35, 286, 20) },
        { CNelvixDlg::ID_BLOCK, QRect(20, 84, 266, 100) },
    };
    for (const Case& c : cases) {
        QWidget* item = dialog.GetDlgItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->geometry(), c.geometry) << c.id;
    }
    EXPECT_EQ(TextOf(dialog, CNelvixDlg::ID_LINE), ToQt(kPlaceholder));
    EXPECT_EQ(TextOf(dialog, CNelvixDlg::ID_BLOCK), ToQt(kPlaceholder).repeated(6));
}

TEST(NelvixDlgTest, TheCloseButtonHidesTheWindowWithoutEndingIt)
{
    CNelvixDlg dialog(nullptr);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // (7,7) is inside the 15x15 button; the click hides the window, and finished staying at 0
    // shows the dialog was never ended.
    QTest::mouseClick(dialog.GetDlgItem(CNelvixDlg::ID_CLOSE), Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(finished.count(), 0);
}

TEST(NelvixDlgTest, PollsOnlyWithAControl)
{
    // A factory that returns null leaves the window without a thread, just as a null factory does.
    CNelvixDlg without([] { return nullptr; });
    EXPECT_FALSE(without.IsPolling());

    watchertest::ScriptedKeyQuery* query = nullptr;
    CNelvixDlg with(
        [&query] {
            auto control = std::make_unique<watchertest::ScriptedKeyQuery>(
                std::vector<std::optional<std::string>> { "1" });
            query = control.get();
            return control;
        },
        1ms);
    EXPECT_TRUE(with.IsPolling());
    ASSERT_NE(query, nullptr);
    EXPECT_GE(query->WaitForCalls(3), 3u);
}

TEST(NelvixDlgTest, TheSystemMenuOffersTheAboutBoxAsCommand16)
{
    CNelvixDlg dialog(nullptr);
    const QList<QAction*> actions = dialog.SystemMenu()->actions();
    // Exactly two entries: a separator, then the about action.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text(), ToQt("关于 Nelvix(&A)..."));
    EXPECT_EQ(actions[1]->data().toInt(), CNelvixDlg::kAboutCommand);
}

TEST(NelvixDlgTest, TheAboutBoxShowsTheVersionAndEndsWithOk)
{
    CAboutDlg about;
    EXPECT_EQ(TextOf(about, CAboutDlg::ID_TEXT), ToQt("Nelvix，1.0 版"));
    // DoModal blocks, so the click is queued with a zero-delay timer and runs once the modal loop
    // is processing events.
    QTimer::singleShot(0, &about, [&about] {
        QTest::mouseClick(about.GetDlgItem(framework::IDOK), Qt::LeftButton, {}, QPoint(10, 10));
    });
    EXPECT_EQ(about.DoModal(), framework::IDOK);
}
