// Nelvix's window: off-screen placement, rounded outline, its drawing and texts, the system menu.
#include "watcher/NelvixDlg.h"

#include "controls/MyStatic.h"
#include "controls/StaticButton.h"
#include "framework/Colour.h"
#include "framework/Fonts.h"
#include "framework/QtText.h"
#include "framework/Resources.h"
#include "watcher/AboutDlg.h"
#include "watcher/CorvaneProcessLink.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

using namespace framework;

namespace {

// Ids handed to ResourceImage, SetImages and DrawResource; kCloseOver is passed as both of the
// close button's last two images, so it serves for hover and for the third state alike.
constexpr int kIcon = 128;
constexpr int kCloseNormal = 130;
constexpr int kCloseOver = 131;
constexpr int kEmblem = 132;
constexpr int kTitleBand = 133;
// One radius for both the window mask in Layout and the border drawn in paintEvent, so the drawn
// outline follows the clipped shape.
constexpr int kCornerRadius = 3;
constexpr ColorRef kBorder = Rgb(215, 215, 215);
constexpr ColorRef kTitleColour = Rgb(245, 245, 245);
// Painted on the title band by paintEvent; the window title set in the constructor is "Nelvix"
// instead, which is what other processes see in the window list.
constexpr const char* kTitle = "NorvaleVelmoraCA证书温馨提示";
constexpr const char* kAboutText = "关于 Nelvix(&A)...";
constexpr const char* kPlaceholder = "测试测试测试测试测试测a试11";

// Concatenates `times` copies of `text`; zero or a negative count gives an empty string. The block
// label gets Repeated(kPlaceholder, 6), which the dialog test compares with repeated(6).
QString Repeated(const char* text, int times)
{
    QString result;
    for (int i = 0; i < times; ++i)
        result += ToQt(text);
    return result;
}

} // namespace

CNelvixDlg::CNelvixDlg(const ControlFactory& createControl, std::chrono::milliseconds interval)
    : CDialogBase(nullptr, Kind::POPUP)
    , m_systemMenu(new QMenu(this))
    , m_close(new CStaticButton(this, ID_CLOSE))
{
    // Frameless, with no title bar of its own, so the title band, border and title text all come
    // from paintEvent; Qt::Tool keeps it off the taskbar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Nelvix"));
    m_systemMenu->addSeparator();
    QAction* about = m_systemMenu->addAction(ToQt(kAboutText));
    // The action carries the same number that OnSysCommand checks, and the triggered connection
    // routes it there, so the menu entry and the command id stay in step.
    about->setData(kAboutCommand);
    QObject::connect(about, &QAction::triggered, this, [this] { OnSysCommand(kAboutCommand); });
    setWindowIcon(QIcon(ResourceImage(kIcon)));

    // An empty factory, or one returning null, leaves m_poll empty: IsPolling is false and no
    // thread starts. Otherwise the control moves into the thread together with its own
    // CorvaneProcessLink.
    if (std::unique_ptr<watcher::KeyQuery> control = createControl ? createControl() : nullptr) {
        m_poll = std::make_unique<watcher::PollThread>(
            std::move(control), std::make_unique<watcher::CorvaneProcessLink>(), interval);
    }

    m_close->SetImages(kCloseNormal, kCloseOver, kCloseOver);
    // Close only hides the window; the dialog is not finished and m_poll lives on, so polling
    // continues while nothing is visible.
    OnMessage(WM_SKINBUTTON_CLICK, [this](WParam, LParam id) {
        if (id == ID_CLOSE)
            hide();
        return LResult { 0 };
    });
    // The labels are parented to the dialog and found later by id, through MoveItem in Layout and
    // through Item or GetDlgItem in tests.
    auto* line = new CMyStatic(this, ID_LINE, ToQt(kPlaceholder));
    line->SetFont(14, 600);
    auto* block = new CMyStatic(this, ID_BLOCK, Repeated(kPlaceholder, 6));
    block->SetFont(12, 400);
    block->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Runs after every child exists, because it places them by id.
    Layout();
}

CNelvixDlg::~CNelvixDlg() = default;

void CNelvixDlg::Layout()
{
    setFixedSize(kWidth, kHeight);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kWidth, kHeight), kCornerRadius, kCornerRadius);
    // The rounded rect is flattened into an integer polygon, so corner pixels such as (0,0) and
    // (305,199) fall outside the mask, while (3,0) on the top edge stays inside.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    // Positions derive from kWidth 306: the close button at 306-25=281 is a 15x15 square ending 10
    // px from the right edge; the line is 306-20=286 wide and the block 306-40=266.
    m_close->setGeometry(kWidth - 25, 7, 15, 15);
    MoveItem(ID_LINE, 10, 35, kWidth - 20, 20);
    MoveItem(ID_BLOCK, 20, 84, kWidth - 40, 100);

    // Right edge on the work area's right edge, top 100 pixels below its bottom: out of sight.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect workArea = screen->availableGeometry();
        // For example, a work area at (0,0) of 1920x1040 gives x 1920-306=1614 and y
        // 1040+100=1140. With no primary screen the position is left as it is.
        move(workArea.x() + workArea.width() - kWidth, workArea.y() + workArea.height() + kBelowWorkArea);
    }
}

void CNelvixDlg::OnSysCommand(int command)
{
    // Any other command number is ignored.
    if (command != kAboutCommand)
        return;
    // Blocks in its own modal loop until the about box ends, with this window as its parent.
    CAboutDlg about(this);
    about.DoModal();
}

void CNelvixDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click anywhere on the window opens the menu at the cursor's screen position.
    m_systemMenu->popup(event->globalPos());
}

void CNelvixDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Back to front: white fill, title band at the origin, emblem at (10,7), then the border and
    // separator, then the title text.
    painter.fillRect(rect(), Qt::white);
    DrawResource(painter, kTitleBand, 0, 0);
    DrawResource(painter, kEmblem, 10, 7);

    painter.setPen(QPen(ToQColor(kBorder), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the 1 px pen on the outermost pixel row and column, and 60.5
    // does the same for row 60, so antialiasing does not smear each line over two pixels.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    painter.drawLine(QPointF(0, 60.5), QPointF(width(), 60.5));

    painter.setFont(FontPt(9, 400));
    painter.setPen(ToQColor(kTitleColour));
    // The box spans x 35 to 299 and y 0 to 29, to the right of the emblem on the title band; the
    // text is one line, vertically centred.
    painter.drawText(QRect(QPoint(35, 0), QPoint(299, 29)),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ToQt(kTitle));
}
