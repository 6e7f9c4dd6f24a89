// The dialog base: control ids, messages sent and posted across threads, modal results, timers, keys, moving.
#include "framework/DialogBase.h"
#include "framework/Colour.h"
#include "framework/ControlId.h"
#include "framework/Fonts.h"

#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace framework;

namespace {

// Creates the label as a child of `parent`, so Qt's parent-child ownership deletes it with the
// dialog. It is tagged with `id` so that GetDlgItem, Item and MoveItem can find it.
QLabel* AddLabel(QWidget* parent, int id)
{
    auto* label = new QLabel(parent);
    SetControlId(label, id);
    return label;
}

// Records each timer id it receives and counts Esc presses. Its Esc handler ends a modal run with
// IDCANCEL, while the modal test expects a plain CDialogBase to swallow Esc.
class TimedDialog : public CDialogBase {
public:
    std::vector<int> fired;
    int escapes = 0;

protected:
    // Each firing appends its id, so an id repeats once per firing; the timer test counts entries
    // from both timers together.
    void OnTimer(int id) override { fired.push_back(id); }
    void OnEscapeKey() override
    {
        ++escapes;
        EndDialog(IDCANCEL);
    }
};

} // namespace

// The dialog looks only at its own controls. Id 1011 exists only inside the child page, so the
// dialog does not find it. The page also holds a second 1010, yet the dialog still returns its own
// label.
TEST(DialogBaseTest, FindsItsOwnControlsByIdButNotThoseOfAPageInside)
{
    CDialogBase dialog;
    QLabel* own = AddLabel(&dialog, 1010);
    auto* page = new CDialogBase(&dialog, CDialogBase::Kind::CHILD);
    QLabel* inPage = AddLabel(page, 1011);
    AddLabel(page, 1010);

    EXPECT_EQ(dialog.GetDlgItem(1010), own);
    EXPECT_EQ(dialog.GetDlgItem(1011), nullptr);
    EXPECT_EQ(page->GetDlgItem(1011), inPage);
    EXPECT_EQ(dialog.Item<QLabel>(1010), own);
    EXPECT_EQ(dialog.GetDlgItem(9999), nullptr);

    // MoveItem takes x, y, width and height, so the label's geometry becomes QRect(5, 6, 70, 20).
    dialog.MoveItem(1010, 5, 6, 70, 20);
    EXPECT_EQ(own->geometry(), QRect(5, 6, 70, 20));
    dialog.EnableItem(1010, false);
    EXPECT_FALSE(own->isEnabled());
}

// A CHILD-kind page is an ordinary child widget, not a window of its own. It covers 10..60 by
// 10..50 inside the grabbed dialog, so pixel (20, 20) shows its red fill and pixel (80, 70) does
// not.
TEST(DialogBaseTest, APageIsDrawnInsideItsDialog)
{
    CDialogBase dialog;
    dialog.resize(100, 80);
    auto* page = new CDialogBase(&dialog, CDialogBase::Kind::CHILD);
    page->setGeometry(10, 10, 50, 40);
    QPalette red = page->palette();
    red.setColor(QPalette::Window, Qt::red);
    page->setPalette(red);
    page->setAutoFillBackground(true);
    dialog.show();
    EXPECT_FALSE(page->isWindow());
    EXPECT_TRUE(dialog.isWindow());
    EXPECT_EQ(page->window(), &dialog);
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(80, 70), QColor(Qt::red));
}

// A handler's return value becomes the result of the send. SendToOwner from a control reaches the
// dialog that holds it and passes lParam 1054 through unchanged. A label with no owning dialog
// gets 0, as does a number with no handler.
TEST(DialogBaseTest, SentMessagesReachTheHandlerOfTheirNumberAndReturnItsResult)
{
    CDialogBase dialog;
    std::vector<std::pair<WParam, LParam>> clicks;
    dialog.OnMessage(WM_SKINBUTTON_CLICK, [&](WParam w, LParam l) {
        clicks.emplace_back(w, l);
        return LResult { 7 };
    });
    QLabel* control = AddLabel(&dialog, 1053);

    EXPECT_EQ(dialog.SendMessage(WM_SKINBUTTON_CLICK, 0, 1053), 7);
    EXPECT_EQ(CDialogBase::SendToOwner(control, WM_SKINBUTTON_CLICK, 0, 1054), 7);
    EXPECT_EQ(dialog.SendMessage(WM_LIST_CELL_CLICK, 1, 2), 0); // no handler
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].second, 1054);
    QLabel orphan;
    EXPECT_EQ(CDialogBase::SendToOwner(&orphan, WM_SKINBUTTON_CLICK, 0, 1), 0);
}

// The worker mixes two posted messages with one posted closure. All three run in posting order (1,
// 2, 3), and each runs on the dialog's own thread, not the worker's.
TEST(DialogBaseTest, WorkersPostMessagesAndClosuresThatRunInOrderOnTheUiThread)
{
    CDialogBase dialog;
    std::vector<LParam> order;
    std::vector<bool> onUi;
    dialog.OnMessage(WM_SEARCH_DONE, [&](WParam, LParam l) {
        order.push_back(l);
        onUi.push_back(QThread::currentThread() == dialog.thread());
        return LResult { 0 };
    });
    std::thread worker([&] {
        dialog.PostMessage(WM_SEARCH_DONE, 0, 1);
        dialog.PostClosure([&] {
            order.push_back(2);
            onUi.push_back(QThread::currentThread() == dialog.thread());
        });
        dialog.PostMessage(WM_SEARCH_DONE, 0, 3);
    });
    // The worker is joined before any events run, which shows that posting returns without waiting
    // for the UI thread.
    worker.join();
    EXPECT_TRUE(order.empty()); // nothing runs before the UI thread takes its events
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 2000));
    EXPECT_EQ(order, (std::vector<LParam> { 1, 2, 3 }));
    EXPECT_EQ(onUi, (std::vector<bool> { true, true, true }));
}

// Posting through a handle succeeds while its dialog exists. A message still queued when the
// dialog is destroyed is dropped, and later posts report false.
TEST(DialogBaseTest, AHandlePostsWhileTheDialogLivesAndNothingAfterwards)
{
    DialogHandle handle;
    int received = 0;
    {
        CDialogBase dialog;
        dialog.OnMessage(WM_SEARCH_DONE, [&](WParam, LParam count) {
            received += static_cast<int>(count);
            return LResult { 0 };
        });
        // The handle is copied out of the block so that it outlives the dialog.
        handle = dialog.Handle();
        bool posted = false;
        std::thread worker([&] { posted = handle.PostMessage(WM_SEARCH_DONE, 0, 5); });
        worker.join();
        EXPECT_TRUE(posted);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received == 5; }, 2000));
        // posted but not yet delivered when the dialog goes: dropped with it
        EXPECT_TRUE(handle.PostMessage(WM_SEARCH_DONE, 0, 100));
    }
    // The value starts as true, so reading false proves the worker's PostClosure call ran and
    // refused.
    bool posted = true;
    std::thread late([&] { posted = handle.PostClosure([&] { received = -1; }); });
    late.join();
    EXPECT_FALSE(posted);
    EXPECT_FALSE(handle.PostMessage(WM_SEARCH_DONE, 0, 1));
    // This pause lets any stray queued event run. The dropped 100 and the closure setting -1 must
    // both fail to arrive, leaving the count at 5.
    QTest::qWait(20);
    EXPECT_EQ(received, 5);
    EXPECT_FALSE(DialogHandle().PostMessage(WM_SEARCH_DONE, 0, 1));
}

// SendMessage from a worker returns the UI thread's answer: 21 doubled by the handler gives 42.
TEST(DialogBaseTest, AMessageSentFromAWorkerWaitsForTheUiThreadsAnswer)
{
    CDialogBase dialog;
    bool handledOnUi = false;
    dialog.OnMessage(WM_USBKEY_NOTIFY, [&](WParam, LParam l) {
        handledOnUi = QThread::currentThread() == dialog.thread();
        return l * 2;
    });
    LResult answer = -1;
    bool done = false;
    std::thread worker([&] {
        answer = dialog.SendMessage(WM_USBKEY_NOTIFY, 0, 21);
        done = true;
    });
    // qWaitFor keeps the UI thread processing events while the worker's send waits on it. Joining
    // the worker first would leave no one to run the handler.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(handledOnUi);
}

// DoModal returns whatever EndDialog was given, 0 included.
TEST(DialogBaseTest, ModalRunsEndWithTheResultGivenAndKeysAreLeftToTheDialog)
{
    struct Case {
        int result;
    };
    for (const Case& c : { Case { IDOK }, Case { IDCANCEL }, Case { 0 } }) {
        CDialogBase dialog;
        // The zero-delay timer fires only once the modal loop is running, so the keys and
        // EndDialog act on the dialog while it is shown.
        QTimer::singleShot(0, &dialog, [&] {
            // Enter and Esc are swallowed by default: the run goes on.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            dialog.EndDialog(c.result);
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
    }

    // TimedDialog overrides the Esc handler, so one Esc ends the run with IDCANCEL and is counted
    // once.
    TimedDialog cancelling;
    QTimer::singleShot(0, &cancelling, [&] { QTest::keyClick(&cancelling, Qt::Key_Escape); });
    EXPECT_EQ(cancelling.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelling.escapes, 1);
}

// Two 5 ms timers must together fire at least four times. After both are killed, the 20 ms pause
// lets firings that were already queued arrive. The next 40 ms must then add none.
TEST(DialogBaseTest, TimersFireByIdUntilKilled)
{
    TimedDialog dialog;
    dialog.SetTimer(3, 5);
    dialog.SetTimer(8, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.fired.size() >= 4; }, 2000));
    dialog.KillTimer(3);
    dialog.KillTimer(8);
    QTest::qWait(20);
    const size_t afterKill = dialog.fired.size();
    QTest::qWait(40);
    EXPECT_EQ(dialog.fired.size(), afterKill);
    // Each of the two ids fired at least once, so both timers ran, not just one.
    EXPECT_NE(std::find(dialog.fired.begin(), dialog.fired.end(), 3), dialog.fired.end());
    EXPECT_NE(std::find(dialog.fired.begin(), dialog.fired.end(), 8), dialog.fired.end());
}

// A popup dragged from (50, 40) to (80, 60) moves by (30, 20). A CHILD-kind page dragged from (5,
// 5) to (50, 50) stays where it is.
TEST(DialogBaseTest, PressingAnywhereOnAPopupMovesIt)
{
    CDialogBase dialog;
    dialog.setGeometry(100, 100, 300, 200);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint before = dialog.pos();
    QTest::mousePress(&dialog, Qt::LeftButton, {}, QPoint(50, 40));
    // The move event carries the left button as held, as a drag does.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 60), dialog.mapToGlobal(QPointF(80, 60)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    QTest::mouseRelease(&dialog, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(dialog.pos(), before + QPoint(30, 20));

    CDialogBase page(nullptr, CDialogBase::Kind::CHILD);
    page.setGeometry(10, 10, 100, 100);
    page.show();
    const QPoint pageBefore = page.pos();
    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent pageMove(QEvent::MouseMove, QPointF(50, 50), page.mapToGlobal(QPointF(50, 50)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &pageMove);
    QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(page.pos(), pageBefore);
}

// ToQColor reads the low byte as red: 0xB5B887 gives red 0x87, green 0xB8, blue 0xB5. Rgb packs
// the same way, so (0x12, 0x34, 0x56) gives 0x563412. RgbHex takes RRGGBB in reading order.
// FontPx(16) is 16 × 72 / 96 = 12 points. Weight 600 maps to DemiBold.
TEST(DialogBaseTest, ColoursAreBlueGreenRedAndFontSizesArePixelsAt96Dpi)
{
    EXPECT_EQ(ToQColor(0xB5B887), QColor(0x87, 0xB8, 0xB5));
    EXPECT_EQ(Rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(RgbHex(0x0DB1C1), Rgb(0x0D, 0xB1, 0xC1));
    EXPECT_DOUBLE_EQ(FontPx(16).pointSizeF(), 12.0);
    EXPECT_EQ(FontPx(13, 600).weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(FontPt(10.5, 400, true).pointSizeF(), 10.5);
    EXPECT_TRUE(FontPt(9, 400, true).underline());
}
