// The report list: clicks and their message, check cells, parent-drawn cells, the hand cursor, scrolling.
#include "UiEvents.h"

#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "framework/Resources.h"
#include "platform/testsupport/Sandbox.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace framework;
using namespace uitest;

namespace {

// A file list as the cloud disk shows it: no header, 32-pixel rows, a check column.
struct ListFixture : testing::Test {
    RecordingDialog dialog;
    CListCtrlCl* list = new CListCtrlCl(&dialog, 1063);

    ListFixture()
    {
        // The widths set below add up to 590, the list's full width, so any x from 590 on lies
        // past the last column.
        list->setGeometry(0, 31, 590, 296);
        // With the header hidden, row 0 starts at y 0, so row r covers y from 32 * r to 32 * r +
        // 31.
        list->SetHeaderVisible(false);
        list->SetRowHeight(32);
        // Four columns: column 1 becomes the check column and column 2 holds the file names.
        for (int width : { 25, 20, 400, 145 })
            list->InsertColumn(QString(), width);
        for (const char* name : { "a.txt", "b.pdf", "c.zip" }) {
            // An index of -1 appends the row. The returned index is where the name goes, and the
            // rows keep the order a, b, c.
            const int row = list->InsertItem(-1, QString());
            list->SetItemText(row, 2, QString::fromUtf8(name));
        }
        list->SetCheckColumn(1, true);
    }
    // The centre of a cell, in list coordinates, as the clicks and moves below expect them.
    QPoint Cell(int row, int column) const { return list->CellRect(row, column).center(); }
};

} // namespace

// The message carries the column in wParam and the row in lParam. x 100 falls in column 2 (45 to
// 444). y 136 lies past the three rows, which end at 95. x 595 lies past 590, giving a column of
// -1.
TEST_F(ListFixture, EveryClickReportsColumnAndRowAndEmptySpaceReportsRowMinusOne)
{
    Click(list, Cell(1, 2));
    Click(list, QPoint(100, 3 * 32 + 40)); // below the last row, in column 2
    Click(list, QPoint(595, 5)); // right of the last column, on row 0
    EXPECT_EQ(dialog.messages,
        (std::vector<Message> { { WM_LIST_CELL_CLICK, 2, 1 }, { WM_LIST_CELL_CLICK, 2, -1 },
            { WM_LIST_CELL_CLICK, static_cast<WParam>(-1), 0 } }));
    // The last click reached row 0 without hitting a column, and it still selects that row.
    EXPECT_EQ(list->GetSelectedRow(), 0);
}

TEST_F(ListFixture, AClickInACheckColumnInvertsThatCellOnly)
{
    Click(list, Cell(2, 1));
    EXPECT_TRUE(list->GetCellFlag(2, 1));
    EXPECT_FALSE(list->GetCellFlag(1, 1));
    Click(list, Cell(2, 2)); // not a check column
    EXPECT_FALSE(list->GetCellFlag(2, 2));
    Click(list, Cell(2, 1));
    EXPECT_FALSE(list->GetCellFlag(2, 1));
    // Three clicks give three messages, including the two that inverted the check cell.
    EXPECT_EQ(dialog.messages.size(), 3u); // the click is reported after the inversion too

    list->SetCellFlag(0, 1, true);
    EXPECT_TRUE(list->GetCellFlag(0, 1));
    // kMaxFlagRows is the first row the flag table lacks. Setting it is dropped, and reading it
    // gives false.
    list->SetCellFlag(CListCtrlCl::kMaxFlagRows, 1, true); // beyond the flag table: ignored
    EXPECT_FALSE(list->GetCellFlag(CListCtrlCl::kMaxFlagRows, 1));
    // Deleting all rows clears both the flags and the selection left by the clicks above.
    list->DeleteAllItems();
    EXPECT_FALSE(list->GetCellFlag(0, 1));
    EXPECT_EQ(list->GetSelectedRow(), -1);
}

// Each paint with parent drawing on asks the dialog once for every cell: 3 rows by 4 columns makes
// 12.
TEST_F(ListFixture, ParentDrawnCellsAreAskedForOncePerCellWithTheirRectangles)
{
    std::vector<std::pair<int, int>> asked;
    bool rectanglesMatch = true;
    bool painterGiven = true;
    dialog.OnMessage(WM_LIST_DRAW_CELL, [&](WParam, LParam l) {
        // The cell description arrives through the LParam as a pointer and is read only inside the
        // handler.
        auto* cell = reinterpret_cast<const ListDrawCell*>(l);
        asked.emplace_back(cell->row, cell->column);
        rectanglesMatch = rectanglesMatch && cell->rect == list->CellRect(cell->row, cell->column);
        painterGiven = painterGiven && cell->painter != nullptr;
        return LResult { 0 };
    });
    list->SetParentDrawn(true);
    // grab() forces a full paint, which is what triggers the WM_LIST_DRAW_CELL requests.
    list->grab();
    EXPECT_EQ(asked.size(), 12u);
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::make_pair(2, 3)), asked.end());
    EXPECT_TRUE(rectanglesMatch);
    EXPECT_TRUE(painterGiven);

    asked.clear();
    list->SetParentDrawn(false);
    list->grab();
    EXPECT_TRUE(asked.empty());
}

TEST_F(ListFixture, TheHandCursorShowsOverPicturesAndActionCellsOnly)
{
    // Two 16 x 16 grey images are put in a sandbox folder, and the resource folder is pointed
    // there, so the pictures have a known size.
    platform::testsupport::Sandbox sandbox;
    const std::string folder = sandbox.MakeDir("resources");
    QImage box(16, 16, QImage::Format_ARGB32);
    box.fill(Qt::gray);
    box.save(QString::fromStdString(folder + "/306.png"));
    box.save(QString::fromStdString(folder + "/307.png"));
    OverrideResourceDir(folder);

    Move(list, Cell(0, 1));
    EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
    // One pixel inside the check cell's corner is still in the cell but off its picture, so the
    // cursor stays an arrow.
    Move(list, list->CellRect(0, 1).topLeft() + QPoint(1, 1)); // in the cell, off its picture
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    Move(list, Cell(0, 2));
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    // A link cell shows the hand anywhere inside it, even two pixels from its corner.
    list->SetCellLink(0, 3, true);
    Move(list, list->CellRect(0, 3).topLeft() + QPoint(2, 2));
    EXPECT_EQ(list->cursor().shape(), Qt::PointingHandCursor);
    Move(list, QPoint(100, 200)); // no row
    EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    // Resetting the folder keeps the sandbox images out of the other tests.
    OverrideResourceDir({});
}

// 23 rows of 32 pixels (736) overflow the 296-pixel list, so the rows must scroll.
TEST_F(ListFixture, RowsScrollIntoViewAndClicksFollowTheScrolling)
{
    for (int i = 0; i < 20; ++i)
        list->InsertItem(-1, QString::number(i));
    EXPECT_EQ(list->GetItemCount(), 23);
    list->EnsureVisible(22);
    int column = -1;
    // After scrolling, the bottom pixel row (y 295) shows row 22, and x 100 lies in column 2.
    EXPECT_EQ(list->HitTest(QPoint(100, 295), &column), 22);
    EXPECT_EQ(column, 2);
    Click(list, QPoint(30, 5));
    // A click after scrolling reports the scrolled row, the same row HitTest gives for that point.
    EXPECT_EQ(dialog.messages.back().lParam, list->HitTest(QPoint(30, 5), nullptr));
    EXPECT_GT(dialog.messages.back().lParam, 0);

    // Removing row 0 drops a.txt, so b.pdf moves up to row 0.
    list->DeleteItem(0);
    EXPECT_EQ(list->GetItemCount(), 22);
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("b.pdf"));
}

// The seven widths add up to 775 against a 716-wide list. Column 6 starts at 140+70+150+135+70+90
// = 655.
TEST(ListCtrlCl, TakesMoreColumnsThanItHasCellFlagsFor)
{
    RecordingDialog dialog;
    auto* list = new CListCtrlCl(&dialog, 1063);
    list->setGeometry(25, 184, 716, 97);
    list->SetHeaderVisible(false);
    const int widths[] = { 140, 70, 150, 135, 70, 90, 120 };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(list->InsertColumn(QString(), widths[i]), i);
    ASSERT_EQ(list->ColumnCount(), 7);
    const int row = list->InsertItem(-1, QStringLiteral("3202026010001"));
    list->SetItemText(row, 5, QStringLiteral("2015/07/15"));
    list->SetItemText(row, 6, QStringLiteral("正常申报"));
    EXPECT_EQ(list->GetItemText(row, 5), QStringLiteral("2015/07/15"));
    EXPECT_EQ(list->GetItemText(row, 6), QStringLiteral("正常申报"));
    EXPECT_EQ(list->CellRect(row, 6).left(), 655);

    // x 660 is 5 pixels into column 6, and y 5 is in row 0.
    Click(list, QPoint(660, 5));
    ASSERT_EQ(dialog.messages.size(), 1u);
    EXPECT_EQ(dialog.messages[0], (Message { WM_LIST_CELL_CLICK, 6, 0 }));

    std::vector<int> columnsDrawn;
    dialog.OnMessage(WM_LIST_DRAW_CELL, [&](WParam, LParam l) {
        columnsDrawn.push_back(reinterpret_cast<const ListDrawCell*>(l)->column);
        return LResult { 0 };
    });
    list->SetParentDrawn(true);
    list->grab();
    EXPECT_EQ(columnsDrawn, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));

    // The sixth column has no cell flags: it cannot become a check column and its flags stay unset.
    list->SetCheckColumn(5, true);
    list->SetCellFlag(row, 5, true);
    Click(list, list->CellRect(row, 5).center());
    EXPECT_FALSE(list->GetCellFlag(row, 5));
    // Column 4 still toggles, so the test expects the flag table to cover columns 0 to 4.
    list->SetCheckColumn(4, true);
    Click(list, list->CellRect(row, 4).center());
    EXPECT_TRUE(list->GetCellFlag(row, 4));
}
