// Gallery sheets: controls placed on a white dialog, driven into their states by mouse events, grabbed.
#include "Sheets.h"

#include "controls/AreaStaticButton.h"
#include "controls/BitComboBox.h"
#include "controls/BitListBox.h"
#include "controls/HyperLinker.h"
#include "controls/ListCtrlCl.h"
#include "controls/ListDrawCell.h"
#include "controls/MyCheckBox.h"
#include "controls/MyStatic.h"
#include "controls/PictureEx.h"
#include "controls/StaticButton.h"
#include "controls/TipDlg.h"
#include "controls/WEEditCtrl.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/Resources.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

using namespace framework;

namespace gallery {
namespace {

// Delivers one synthetic mouse event straight to the widget at local point (3,3), with the
// matching screen point from mapToGlobal. Every driven state therefore uses the same spot near the
// top-left corner.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF at(3, 3);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
// Sends a plain move and then an enter event at the same point, so both kinds of event have
// reached the widget before it is grabbed.
void Hover(QWidget* widget)
{
    Send(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), widget->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(widget, &enter);
}
// Only the press is sent and never a release, so the widget is grabbed while still held down and
// nothing it does on release happens.
void Press(QWidget* widget)
{
    Send(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
}

// A white sheet with a caption per row.
class Board : public CDialogBase {
public:
    // The fixed size makes the grabbed image exactly these dimensions. WA_DontShowOnScreen lets
    // Grab call show() without opening a visible window.
    Board(int width, int height)
    {
        setFixedSize(width, height);
        setAttribute(Qt::WA_DontShowOnScreen);
    }
    // Adds a grey label 18 pixels high, at font size 12 and weight 600. A label in the left column
    // (x under 100) on a board narrower than 1000 stretches to 10 pixels short of the right edge:
    // on the 720-wide board, a caption at x 10 is 700 wide. Every other label is 300 wide.
    void Caption(int x, int y, const QString& text)
    {
        auto* label = new CMyStatic(this, 0, text);
        label->SetFont(12, 600);
        label->SetTextColour(0x888888);
        label->setGeometry(x, y, x < 100 && width() < 1000 ? width() - x - 10 : 300, 18);
    }
    // show() comes first so the board and its children are made visible before grab() renders them
    // into the image.
    QImage Grab()
    {
        show();
        return grab().toImage();
    }

protected:
    // Paints the whole board white, so every sheet has the same plain background behind its
    // controls.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }
};

// Column headings for the four states, indexed the same way as the state argument of StateButton.
const char* const kStates[] = { "normal", "mouse over", "pressed", "disabled" };

// Puts a button into state 0 normal, 1 hovered, 2 pressed or 3 disabled. The id is 2000 plus the
// state, so all buttons in one column share an id. The state is driven before the caller's setup
// runs on the button.
CStaticButton* StateButton(Board& board, int x, int y, int w, int h, int state)
{
    auto* button = new CStaticButton(&board, 2000 + state);
    button->setGeometry(x, y, w, h);
    if (state == 1)
        Hover(button);
    else if (state == 2)
        Press(button);
    else if (state == 3)
        button->setEnabled(false);
    return button;
}

// Ten rows of buttons, each drawn in the four states side by side at x 320, 590, 860 and 1130 (320
// plus 270 per state).
QImage Buttons()
{
    Board board(1400, 640);
    // One button configuration: the caption, a setup applied to each of the four copies, and the
    // size of each copy.
    struct Row {
        QString caption;
        std::function<void(CStaticButton*)> setup;
        QSize size;
    };
    const std::vector<Row> rows {
        { QStringLiteral("0 stretched: close 168/170/169"),
            [](CStaticButton* b) {
                // This close-button row is the only one sized 27 by 22. That size alone decides
                // which row gets the teal band in the loop below.
                b->SetImages(168, 170, 169);
                b->SetMode(CStaticButton::MODE_STRETCH);
            },
            { 27, 22 } },
        { QStringLiteral("0 stretched: 316/323/317, 318"),
            [](CStaticButton* b) { b->SetImages(316, 323, 317, 318); }, { 66, 31 } },
        { QStringLiteral("1 centred on a colour: 297/300"),
            [](CStaticButton* b) {
                b->SetImages(297, 300, 300, 297);
                b->SetMode(CStaticButton::MODE_CENTRED);
                b->SetBackgroundColour(0xF6F6F6);
            },
            { 40, 48 } },
        { QStringLiteral("2 centred on a picture: 295/296"),
            [](CStaticButton* b) {
                b->SetImages(295, 296, 296, 295);
                b->SetMode(CStaticButton::MODE_BACKED_CENTRED);
                b->SetBackgroundImage(221);
            },
            { 70, 30 } },
        { QStringLiteral("3 colours and text"),
            [](CStaticButton* b) {
                b->SetMode(CStaticButton::MODE_COLOUR_TEXT);
                b->SetStateColours(RgbHex(0x0CABC0), RgbHex(0x3FC4D6), RgbHex(0x088C9E));
                b->SetTextColours(0xFFFFFF, 0xFFFFFF);
                b->SetFont(14);
                b->SetText(QStringLiteral("重新查询"));
            },
            { 89, 28 } },
        { QStringLiteral("4 picture and text (209/211/210, 233)"),
            [](CStaticButton* b) {
                b->SetImages(209, 211, 210);
                b->SetMode(CStaticButton::MODE_STRETCH_TEXT);
                b->SetTextColours(0xFFFFFF, 0xFFFFFF);
                b->SetFont(14);
                b->SetText(QStringLiteral("修复控件"));
            },
            { 102, 34 } },
        { QStringLiteral("4 secondary (221/220/222)"),
            [](CStaticButton* b) {
                b->SetImages(221, 220, 222);
                b->SetMode(CStaticButton::MODE_STRETCH_TEXT);
                b->SetTextColours(0x434343, RgbHex(0x0CABC0));
                b->SetFont(12);
                b->SetText(QStringLiteral("浏览"));
            },
            { 70, 26 } },
        { QStringLiteral("4 buy (301/302/303, text at 70,10)"),
            [](CStaticButton* b) {
                b->SetImages(301, 302, 303);
                b->SetMode(CStaticButton::MODE_STRETCH_TEXT);
                b->SetTextColours(0xFFFFFF, 0xFFFFFF);
                b->SetFont(16, 800);
                b->SetTextPosition(70, 10);
                b->SetText(QStringLiteral("购买云服务套餐"));
            },
            { 255, 40 } },
        { QStringLiteral("5 icon and text"),
            [](CStaticButton* b) {
                b->SetImages(333, 333, 333, 333);
                b->SetMode(CStaticButton::MODE_ICON_TEXT);
                b->SetBackgroundColour(0xFFFFFF);
                b->SetText(QStringLiteral("登录安全云盘"));
            },
            { 140, 24 } },
        { QStringLiteral("6 bullet and text"),
            [](CStaticButton* b) {
                b->SetMode(CStaticButton::MODE_BULLET_TEXT);
                b->SetBackgroundColour(0xFFFFFF);
                b->SetTextColours(0x434343, RgbHex(0x0CABC0));
                b->SetText(QStringLiteral("忘记密码?"));
            },
            { 120, 24 } },
    };
    for (int state = 0; state < 4; ++state)
        board.Caption(320 + state * 270, 8, QString::fromLatin1(kStates[state]));
    int y = 34;
    for (const Row& row : rows) {
        // Centres the 18-high caption against the row. A 34-high row puts it 8 pixels below y; a
        // 22-high row puts it 2 pixels below.
        board.Caption(10, y + (row.size.height() - 18) / 2, row.caption);
        // the window buttons live on the teal band: show them there
        for (int state = 0; state < 4; ++state) {
            // The test is the size, so any other row of exactly 27 by 22 would also get a band.
            if (row.size == QSize(27, 22)) {
                auto* band = new CMyStatic(&board, 0);
                band->SetBackgroundColour(RgbHex(0x0CABC0));
                // The band overhangs the button by 6 pixels left and right and by 4 above and
                // below, giving 39 by 30 for the 27 by 22 button.
                band->setGeometry(320 + state * 270 - 6, y - 4, row.size.width() + 12, row.size.height() + 8);
            }
            CStaticButton* button
                = StateButton(board, 320 + state * 270, y, row.size.width(), row.size.height(), state);
            // The row's setup runs on a button that StateButton has already hovered, pressed or
            // disabled.
            row.setup(button);
            // Keeps the button stacked above the band created before it in this iteration.
            button->raise();
        }
        // Leaves 18 pixels between rows, so each row's step follows its own button height.
        y += row.size.height() + 18;
    }
    return board.Grab();
}

// Covers three groups: check boxes in the unchecked, pressed and checked states; a check box with
// its own pictures, unchecked and checked; and a link in three states.
QImage CheckBoxesAndLinks()
{
    Board board(820, 160);
    board.Caption(10, 10, QStringLiteral("CMyCheckBox 227/229/228"));
    const char* const boxStates[] = { "unchecked", "pressed", "checked" };
    for (int i = 0; i < 3; ++i) {
        auto* box = new CMyCheckBox(&board, 1123);
        box->setGeometry(230 + i * 130, 10, 20, 20);
        // The box is pressed without a release, so it is grabbed showing its pressed picture and
        // is not toggled.
        if (i == 1)
            Press(box);
        if (i == 2)
            box->SetCheck(true);
        board.Caption(256 + i * 130, 11, QString::fromLatin1(boxStates[i]));
    }
    board.Caption(10, 50, QStringLiteral("check box 306/307"));
    for (int i = 0; i < 2; ++i) {
        auto* box = new CMyCheckBox(&board, 1109);
        box->SetImages(306, 307, 306);
        box->setGeometry(232 + i * 130, 51, 16, 16);
        // The first copy is unchecked and the second checked.
        box->SetCheck(i == 1);
    }
    board.Caption(10, 100, QStringLiteral("CHyperLinker"));
    const char* const linkStates[] = { "normal", "mouse over", "visited" };
    for (int i = 0; i < 3; ++i) {
        auto* link = new CHyperLinker(&board, 1110, QStringLiteral("www.velmora-ca.example"));
        link->SetColours(0xBFA90D, 0x8B5A2B, 0x0065FF);
        link->setFont(FontPt(9));
        link->setGeometry(230 + i * 200, 100, 190, 20);
        board.Caption(230 + i * 200, 122, QString::fromLatin1(linkStates[i]));
        // The second link is hovered but not visited. Only the third is marked visited by
        // SetVisited.
        if (i == 1)
            Hover(link);
        link->SetVisited(i == 2);
    }
    return board.Grab();
}

// Two tiles side by side, with only the second hovered, so the sheet shows the normal and hover
// looks together.
QImage Tiles()
{
    Board board(760, 200);
    auto* first = new CAreaStaticButton(&board, 1089);
    first->setGeometry(35, 20, 345, 164);
    first->SetContent(281, QStringLiteral("打印电子完税凭证"),
        QStringLiteral("查询企业电子缴款信息，实现企业电子完税凭证的自主打印。"));
    auto* second = new CAreaStaticButton(&board, 1090);
    second->setGeometry(390, 20, 345, 164);
    second->SetContent(280, QStringLiteral("安全云盘"),
        QStringLiteral("安全云盘是为企业量身定做的云端存储服务，安全就是我们的品牌。"));
    Hover(second);
    return board.Grab();
}

// Five edit boxes, one per kind, then four labels, one per CMyStatic mode, stacked down the sheet.
QImage EditsAndLabels()
{
    Board board(720, 420);
    struct EditRow {
        QString caption;
        // Kinds: 0 hint only, 1 typed, 2 password with hint, 3 password typed, 4 disabled with
        // text.
        int kind;
    };
    const std::vector<EditRow> edits { { QStringLiteral("hint"), 0 }, { QStringLiteral("typed"), 1 },
        { QStringLiteral("password, hint"), 2 }, { QStringLiteral("password, typed"), 3 },
        { QStringLiteral("disabled"), 4 } };
    int y = 10;
    for (const EditRow& row : edits) {
        board.Caption(10, y + 2, QStringLiteral("CWEEditCtrl ") + row.caption);
        auto* edit = new CWEEditCtrl(&board, 1068);
        edit->setGeometry(230, y, 232, 22);
        edit->SetFrameColour(0xD7D7D7);
        // Password is switched on before SetHint, the same order the password test uses.
        if (row.kind >= 2)
            edit->SetPassword(true);
        edit->SetHint(row.kind >= 2 ? QStringLiteral("请输入登录密码")
                                    : QStringLiteral("请先输入纳税人识别码并点击确认！"));
        // The press comes first, so the hint is left on a click; keyClicks then enters the text.
        if (row.kind == 1 || row.kind == 3) {
            Press(edit);
            QTest::keyClicks(
                edit, row.kind == 1 ? QStringLiteral("91440300MA5F0X1234") : QStringLiteral("24682468"));
        }
        // The disabled row gets its own colours and a path as text before being disabled, so the
        // grab shows the disabled background and text colours.
        if (row.kind == 4) {
            edit->SetColours(0xFFFFFF, 0xF4F4F4, 0x434343, 0xA7A7A7);
            edit->setText(QStringLiteral("/home/user/CADownloads"));
            edit->setEnabled(false);
        }
        y += 34;
    }
    y += 10;
    struct LabelRow {
        QString caption;
        CMyStatic::Mode mode;
    };
    const std::vector<LabelRow> labels { { QStringLiteral("CMyStatic 0 text"), CMyStatic::MODE_TEXT },
        { QStringLiteral("CMyStatic 1 picture"), CMyStatic::MODE_PICTURE },
        { QStringLiteral("CMyStatic 2 picture + text"), CMyStatic::MODE_PICTURE_TEXT },
        { QStringLiteral("CMyStatic 3 icon + text"), CMyStatic::MODE_ICON_TEXT } };
    for (const LabelRow& row : labels) {
        // Moving the caption 15 pixels down centres its 18 pixels against the 48-high label.
        board.Caption(10, y + 15, row.caption);
        auto* label = new CMyStatic(&board, 1120, QStringLiteral("企业名称：Norvale数字科技有限公司"));
        label->SetMode(row.mode);
        label->SetFont(14, 400);
        // Icon-and-text mode gets picture 333, picture-and-text gets 209, and the other two modes
        // get 208.
        label->SetImage(row.mode == CMyStatic::MODE_ICON_TEXT ? 333
                : row.mode == CMyStatic::MODE_PICTURE_TEXT    ? 209
                                                              : 208);
        if (row.mode == CMyStatic::MODE_PICTURE_TEXT) {
            label->SetText(QStringLiteral("确  认"));
            label->SetTextColour(0xFFFFFF);
        }
        label->SetTextColour(row.mode == CMyStatic::MODE_PICTURE_TEXT ? 0xFFFFFF : 0x434343);
        label->setGeometry(230, y, 300, 48);
        // Labels are 48 high with 8 pixels between them.
        y += 56;
    }
    return board.Grab();
}

// Three groups: a list with a header, a check column, a selection and hover; a second list whose
// cells the board paints itself; then combo boxes, a list box and the first frame of an animation.
QImage Lists()
{
    Board board(780, 640);
    board.Caption(10, 6, QStringLiteral("CListCtrlCl: header, check column, selection, hover, scroll bar"));
    auto* list = new CListCtrlCl(&board, 1063);
    list->setGeometry(10, 28, 760, 220);
    list->SetRowHeight(32);
    // The two unnamed narrow columns come first. Column 1 becomes the check column below, and file
    // name, size and time fill columns 2 to 4.
    for (auto [caption, width] : std::vector<std::pair<QString, int>> { { QString(), 25 }, { QString(), 20 },
             { QStringLiteral("文件名称"), 400 }, { QStringLiteral("文件大小"), 145 },
             { QStringLiteral("修改时间"), 170 } })
        list->InsertColumn(caption, width);
    list->SetCheckColumn(1, true);
    list->SetTrackSelect(true);
    const char* const names[] = { "企业证书.zip", "2026年度财务报表.xlsx", "增值税发票汇总.pdf",
        "合同扫描件.jpg", "员工名册.docx", "证书备份-旧.zip", "会议纪要.txt", "报税凭证.pdf" };
    for (int i = 0; i < 8; ++i) {
        // Each row is inserted with -1, and the returned index addresses its cells.
        const int row = list->InsertItem(-1, QString());
        list->SetItemText(row, 2, QString::fromUtf8(names[i]));
        // The size is 120 plus 37 per row, with the row number as the fraction; row 2, for
        // example, shows 194.2 KB.
        list->SetItemText(row, 3, QStringLiteral("%1.%2 KB").arg(120 + i * 37).arg(i));
        // The row number plus one fills both the day digit and the minute digit, so the eight rows
        // differ.
        list->SetItemText(row, 4, QStringLiteral("2026-12-0%1 10:2%1:00").arg(i + 1));
        // Ticks rows 0, 3 and 6.
        list->SetCellFlag(row, 1, i % 3 == 0);
    }
    list->SetSelectedRow(2);
    // A move with no button held, at (3,3), gives the list a hover position while track select is
    // on and row 2 stays selected.
    Send(list, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);

    board.Caption(10, 262, QStringLiteral("CListCtrlCl parent-drawn (WM_LIST_DRAW_CELL), rows 48 high"));
    auto* transfers = new CListCtrlCl(&board, 1114);
    transfers->setGeometry(10, 284, 765, 150);
    transfers->SetHeaderVisible(false);
    transfers->SetRowHeight(48);
    for (int width : { 345, 270, 40, 110 })
        transfers->InsertColumn(QString(), width);
    for (int i = 0; i < 3; ++i)
        transfers->InsertItem(-1, QString::fromUtf8(names[i]));
    // With parent drawing on, the board's WM_LIST_DRAW_CELL handler below paints the cells of this
    // list.
    transfers->SetParentDrawn(true);
    // The handler gets a ListDrawCell pointer in the LParam, holding the painter, the cell
    // rectangle, the row and the column. It fills the cell pale grey with a bottom rule, then
    // draws per column.
    board.OnMessage(WM_LIST_DRAW_CELL, [transfers](WParam, LParam l) {
        const auto* cell = reinterpret_cast<const ListDrawCell*>(l);
        QPainter& painter = *cell->painter;
        painter.fillRect(cell->rect, QColor(0xF6, 0xF6, 0xF6));
        painter.setPen(QColor(0xEB, 0xEB, 0xEB));
        painter.drawLine(cell->rect.bottomLeft(), cell->rect.bottomRight());
        painter.setFont(FontPx(13));
        painter.setPen(QColor(0x43, 0x43, 0x43));
        // Rows 0, 1 and 2 get 60, 120 and 180. This is the bar width in pixels on the 220-pixel
        // track. Divided by 18, it also gives 3.3, 6.7 and 10.0 MB of the 12.0 MB total.
        const int progress = (cell->row + 1) * 60;
        switch (cell->column) {
        case 0:
            // Draws the item name as a first line, 6 pixels down and indented 45. The size line
            // below starts 26 pixels down.
            painter.drawText(cell->rect.adjusted(45, 6, 0, -24), transfers->GetItemText(cell->row, 0));
            painter.setPen(QColor(0x99, 0x99, 0x99));
            painter.drawText(cell->rect.adjusted(45, 26, 0, 0),
                QStringLiteral("%1 MB/12.0 MB").arg(progress / 18.0, 0, 'f', 1));
            break;
        case 1:
            painter.drawText(cell->rect.adjusted(0, 4, 0, -26), QStringLiteral("正在加密传输…"));
            painter.fillRect(
                QRect(cell->rect.left(), cell->rect.top() + 30, 220, 9), QColor(0xE1, 0xE1, 0xE1));
            painter.fillRect(
                QRect(cell->rect.left(), cell->rect.top() + 30, progress, 9), QColor(0x0C, 0xAF, 0xC1));
            break;
        case 2:
            // Row 1 shows picture 295 and the other rows 297, so the third column differs for one
            // row.
            DrawResource(painter, cell->row == 1 ? 295 : 297, cell->rect.left() + 8, cell->rect.top() + 12);
            break;
        case 3:
            DrawResource(painter, 298, cell->rect.left() + 8, cell->rect.top() + 12);
            break;
        }
        // The handler returns 0 once it has drawn the cell.
        return LResult { 0 };
    });

    // Each box gets the same two items, and item 0 is its placeholder.
    board.Caption(10, 450, QStringLiteral("CBitComboBox: placeholder, chosen, disabled"));
    for (int i = 0; i < 3; ++i) {
        auto* combo = new CBitComboBox(&board, 1069);
        combo->addItems({ QStringLiteral("请选择登录人信息"), QStringLiteral("张三 138****1234") });
        combo->SetPlaceholderIndex(0);
        // Box 0 shows the placeholder, box 1 the second item, and box 2 the placeholder while
        // disabled.
        combo->setCurrentIndex(i == 1 ? 1 : 0);
        combo->setEnabled(i != 2);
        combo->setGeometry(10 + i * 250, 472, 230, 28);
    }
    board.Caption(10, 514, QStringLiteral("CBitListBox"));
    auto* box = new CBitListBox(&board, 1005);
    box->addItems({ QStringLiteral("202611"), QStringLiteral("202610"), QStringLiteral("202609") });
    // Row 1 is selected so the selection colour appears in the grab.
    box->setCurrentRow(1);
    box->setGeometry(10, 536, 230, 90);
    board.Caption(300, 514, QStringLiteral("CPictureEx (324, first frame)"));
    auto* busy = new CPictureEx(&board, 1200);
    busy->setGeometry(300, 540, 130, 48);
    // The animation is loaded but never played, so the grab shows its first frame.
    busy->Load(324);
    return board.Grab();
}

// Builds a tip dialog for one button mask. Mask 3 gets the delete title, message and confirm text.
// Mask 1 gets a short message. Any other mask gets the long message that runs over several lines.
// The exit button text is the same in every case.
QImage Tip(int mask)
{
    CTipDlg dialog;
    // Lets the dialog be shown and grabbed without appearing on screen.
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    const bool both = mask == 3;
    dialog.SetContent({ both ? "删除证书" : "下载新证书",
        both            ? "　　是否要删除 Norvale数字科技有限公司 企业证书信息？"
            : mask == 1 ? "验证码输入错误，请重新输入！"
                        : "正在检查更新，请稍候……这是一条较长的提示信息，用于检查多行文字在消息框中的换行与截"
                          "断效果是否正确，超过矩形底边的部分会被截去，不会压到按钮上。",
        mask, both ? "确认删除" : "确  认", "退  出" });
    dialog.show();
    return dialog.grab().toImage();
}

// Draws every png and gif in the folder that holds resource 209 as a grid. Cells are sorted by the
// number in each file name and labelled with that number and the picture's pixel size.
QImage ResourceSheet()
{
    QDir folder(QFileInfo(ResourceFile(209)).absolutePath());
    const QStringList files
        = folder.entryList({ QStringLiteral("*.png"), QStringLiteral("*.gif") }, QDir::Files);
    std::vector<int> numbers;
    for (const QString& file : files)
        numbers.push_back(QFileInfo(file).baseName().toInt());
    std::sort(numbers.begin(), numbers.end());
    constexpr int kCell = 130;
    constexpr int kColumns = 8;
    // Rounds up, so 50 pictures make 7 rows of 8.
    const int rows = (static_cast<int>(numbers.size()) + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE9, 0xEC, 0xEE));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (size_t i = 0; i < numbers.size(); ++i) {
        const QRect cell((i % kColumns) * kCell, (i / kColumns) * kCell, kCell, kCell);
        painter.fillRect(cell.adjusted(3, 3, -3, -3), Qt::white);
        painter.fillRect(cell.adjusted(3, 3, -3, -24), QColor(0xB4, 0xC0, 0xC6)); // white signs show too
        const QPixmap image = ResourceImage(numbers[i]);
        // The picture area is 114 by 96: 8 pixels in on three sides and 26 above the bottom, which
        // leaves room for the label.
        const QRect area = cell.adjusted(8, 8, -8, -26);
        // A picture smaller than the area keeps its size; a larger one shrinks to fit with its
        // aspect kept, so 300 by 100 becomes 114 by 38. The 1 by 1 floor keeps the target size
        // from being empty.
        const QSize size = image.size().boundedTo(area.size()).expandedTo(QSize(1, 1));
        const QSize shown = image.size().scaled(size, Qt::KeepAspectRatio);
        // Centres the shown size on the centre of the area.
        painter.drawPixmap(
            QRect(area.center() - QPoint(shown.width() / 2, shown.height() / 2), shown), image);
        painter.setPen(QColor(0x43, 0x43, 0x43));
        painter.setFont(FontPx(12, 600));
        // The label sits in a 20-pixel strip, from 106 pixels down the cell to 4 above its bottom.
        painter.drawText(cell.adjusted(0, kCell - 24, 0, -4), Qt::AlignCenter,
            QStringLiteral("%1  %2×%3").arg(numbers[i]).arg(image.width()).arg(image.height()));
    }
    return sheet;
}

} // namespace

// Each entry pairs the name main uses for the PNG file with the function that renders it. The
// three tip sheets differ only in their mask.
std::vector<Sheet> Sheets()
{
    return {
        { QStringLiteral("buttons"), Buttons },
        { QStringLiteral("checkboxes_links"), CheckBoxesAndLinks },
        { QStringLiteral("tiles"), Tiles },
        { QStringLiteral("edits_labels"), EditsAndLabels },
        { QStringLiteral("lists"), Lists },
        { QStringLiteral("tip_mask0"), [] { return Tip(0); } },
        { QStringLiteral("tip_mask1"), [] { return Tip(1); } },
        { QStringLiteral("tip_mask3"), [] { return Tip(3); } },
        { QStringLiteral("resources"), ResourceSheet },
    };
}

} // namespace gallery
