// The skin: one teal family, white line-art pictograms, rounded faces, at the sizes the windows use.
#include "Catalogue.h"

#include "Brush.h"
#include "Palette.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace skin {
namespace {

// Paints every skin picture: each painter function builds a QImage from Canvas and draws on it
// with the shared helpers (ButtonFace, DrawGlyph, Text, TealBand, GlyphCaption) and the palette
// colours, choosing colours by a Face state. Pictures pairs each resource number with a lambda, so
// no picture is painted until its paint function is called. BusyFrames draws the frames of the
// busy animation, and BusyPalette gives the white-to-teal ramp that those frames are quantised to.
// ProgramIcon reuses AppIcon at any size. The only shared state is the palette constants.
enum class Face { NORMAL, OVER, PRESSED, DISABLED, SELECTED };

// Only NORMAL, OVER and PRESSED have their own colours; DISABLED and SELECTED both fall to the
// default grey face. OVER lightens kTealLight to 112 percent for its first colour.
QImage Primary(int width, int height, Face face)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    const QRectF box(0, 0, width, height);
    switch (face) {
    case Face::NORMAL:
        ButtonFace(painter, box, kTealLight, kTeal);
        break;
    case Face::OVER:
        ButtonFace(painter, box, kTealLight.lighter(112), kTealLight);
        break;
    case Face::PRESSED:
        ButtonFace(painter, box, kTealDark, kTeal);
        break;
    default:
        ButtonFace(painter, box, kDisabled, kDisabled.darker(104));
        break;
    }
    return image;
}

QImage Secondary(int width, int height, Face face)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    const QRectF box(0, 0, width, height);
    // Only OVER and PRESSED change the look; NORMAL, DISABLED and SELECTED all get the white face
    // with the kLine border.
    if (face == Face::OVER)
        ButtonFace(painter, box, kWhite, kTealPale, kTeal, 3);
    else if (face == Face::PRESSED)
        ButtonFace(painter, box, kTealPale, kTealPale, kTealDark, 3);
    else
        ButtonFace(painter, box, kWhite, QColor(0xF4, 0xF6, 0xF7), kLine, 3);
    return image;
}

// Window buttons sit on the teal band: a white sign, a soft plate while hovered or pressed.
QImage WindowButton(Glyph glyph, Face face, int width = 27, int height = 22)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // NORMAL and any other face paint no plate, so only the white sign shows on the band behind
    // it.
    if (face == Face::OVER)
        ButtonFace(
            painter, QRectF(0, 0, width, height), QColor(255, 255, 255, 60), QColor(255, 255, 255, 45));
    else if (face == Face::PRESSED)
        ButtonFace(painter, QRectF(0, 0, width, height), QColor(0, 60, 70, 70), QColor(0, 60, 70, 50));
    // The sign takes 62 percent of the shorter side and is centred. At the default 27 by 22 it is
    // 13.64 square at (6.68, 4.18).
    const double size = std::min(width, height) * 0.62;
    DrawGlyph(painter, glyph, QRectF((width - size) / 2, (height - size) / 2, size, size), kWhite);
    return image;
}

// Page buttons of the main window's head: pictogram over caption; the selected one is a white tab.
QImage PageButton(Glyph glyph, const QString& caption, Face face, int width)
{
    constexpr int kHeight = 83;
    QImage image = Canvas(width, kHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = kWhite;
    // The tab starts at y 6 and is kHeight + 6 tall, so it ends 12 pixels below the 83-pixel
    // image. Its lower rounded corners are cut off and the tab reads as open at the bottom.
    if (face == Face::SELECTED) {
        QPainterPath tab;
        tab.addRoundedRect(QRectF(2, 6, width - 4, kHeight + 6), 5, 5);
        painter.fillPath(tab, kWhite);
        ink = kTeal;
    } else if (face == Face::OVER || face == Face::PRESSED) {
        // The hover and press plate is kHeight - 8 tall from y 6, so it ends at 81 and all four
        // corners stay inside the image.
        QPainterPath plate;
        plate.addRoundedRect(QRectF(2, 6, width - 4, kHeight - 8), 5, 5);
        painter.fillPath(plate, face == Face::OVER ? QColor(255, 255, 255, 46) : QColor(0, 60, 70, 60));
    }
    // The pictogram is a 34-pixel square centred across the width, taking rows 14 to 48; the
    // caption band below runs from 52 to 74. At width 90 the pictogram starts at x 28.
    DrawGlyph(painter, glyph, QRectF((width - 34) / 2.0, 14, 34, 34), ink);
    Text(painter, QRectF(0, 52, width, 22), caption, 13, 600, ink);
    return image;
}

QImage Toolbar(Glyph glyph, const QString& caption, Face face)
{
    QImage image = Canvas(66, 31);
    QPainter painter(&image);
    QColor ink = kTeal;
    // The size is fixed at 66 by 31. DISABLED and SELECTED both take the default pale face with
    // lighter grey ink. Teal ink is used only on the white NORMAL face; the teal OVER and PRESSED
    // faces switch to white ink.
    switch (face) {
    case Face::NORMAL:
        ButtonFace(painter, QRectF(0, 0, 66, 31), kWhite, QColor(0xF4, 0xF6, 0xF7), kLine, 3);
        break;
    case Face::OVER:
        ButtonFace(painter, QRectF(0, 0, 66, 31), kTealLight, kTeal, Qt::transparent, 3);
        ink = kWhite;
        break;
    case Face::PRESSED:
        ButtonFace(painter, QRectF(0, 0, 66, 31), kTealDark, kTeal, Qt::transparent, 3);
        ink = kWhite;
        break;
    default:
        ButtonFace(
            painter, QRectF(0, 0, 66, 31), QColor(0xF2, 0xF2, 0xF2), QColor(0xF2, 0xF2, 0xF2), kLine, 3);
        ink = kGrey.lighter(115);
        break;
    }
    GlyphCaption(painter, QRectF(0, 0, 66, 31), glyph, 16, caption, 13, ink);
    return image;
}

QImage OutlinedCaption(int width, int height, Glyph glyph, const QString& caption, Face face, double pixels)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    QColor ink = kTeal;
    // NORMAL is the only outlined face, white with a teal border. Every other face is filled teal,
    // lighter for OVER and dark for the rest, with white ink.
    if (face == Face::NORMAL) {
        ButtonFace(painter, QRectF(0, 0, width, height), kWhite, kWhite, kTeal, 3);
    } else {
        ButtonFace(painter, QRectF(0, 0, width, height), face == Face::OVER ? kTealLight : kTealDark, kTeal);
        ink = kWhite;
    }
    // The pictogram is 0.55 of the height, so a 28-pixel button gets a 15.4-pixel sign.
    GlyphCaption(painter, QRectF(0, 0, width, height), glyph, height * 0.55, caption, pixels, ink);
    return image;
}

QImage RowButton(Glyph glyph, bool over)
{
    QImage image = Canvas(24, 24);
    QPainter painter(&image);
    // A 22-pixel sign with a one-pixel margin; teal while hovered, grey otherwise.
    DrawGlyph(painter, glyph, QRectF(1, 1, 22, 22), over ? kTeal : QColor(0x9A, 0xA5, 0xAB));
    return image;
}

QImage CheckBox(int size, Face face, bool checked)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    // The box is inset one pixel on each side, so size 20 gives an 18-pixel square at (1, 1).
    const QRectF box(1, 1, size - 2, size - 2);
    // `checked` is tested before `face`, so a checked box looks the same whatever its face.
    if (checked)
        ButtonFace(painter, box, kTealLight, kTeal, kTeal, 3);
    else if (face == Face::PRESSED)
        ButtonFace(painter, box, kTealPale, kTealPale, kTeal, 3);
    else
        ButtonFace(painter, box, kWhite, kWhite, QColor(0xB8, 0xC0, 0xC5), 3);
    // The tick is inset two more pixels: for size 20 it fills a 14-pixel square.
    if (checked)
        DrawGlyph(painter, Glyph::CHECK, box.adjusted(2, 2, -2, -2), kWhite);
    return image;
}

// Places a `size`-square shield at `at` on a `width` by `height` canvas. Picture 132 fills 20 by
// 20; picture 195 offsets a 20-pixel shield by (12, 1) on 36 by 24.
QImage Emblem(int width, int height, double size, const QPointF& at, const QColor& colour)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    DrawGlyph(painter, Glyph::SHIELD, QRectF(at, QSizeF(size, size)), colour);
    return image;
}

QImage AppIcon(bool tray, int size = 32)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    // Drawn in a 32-unit grid and scaled by size / 32, so size 16 halves every coordinate and the
    // 32-unit face becomes 16 pixels.
    painter.scale(size / 32.0, size / 32.0);
    // `tray` changes only the second face colour, to kTealDark.
    ButtonFace(painter, QRectF(0, 0, 32, 32), kTealLight, tray ? kTealDark : kTeal, Qt::transparent, 7);
    DrawGlyph(painter, Glyph::SHIELD, QRectF(4, 4, 24, 24), kWhite);
    return image;
}

QImage Logo()
{
    QImage image = Canvas(46, 46);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient centre (18, 14) lies up and left of the disc centre (23, 23), so the light
    // colour sits toward the upper left. It reaches kTealDark 40 pixels out, near the far edge.
    QRadialGradient glow(QPointF(18, 14), 40);
    glow.setColorAt(0, kTealLight);
    glow.setColorAt(1, kTealDark);
    painter.setBrush(glow);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(1, 1, 44, 44));
    DrawGlyph(painter, Glyph::SHIELD, QRectF(10, 9, 26, 26), kWhite);
    return image;
}

QImage MainHead()
{
    QImage image = Canvas(780, 105);
    QPainter painter(&image);
    TealBand(painter, QRectF(0, 0, 780, 105));
    return image;
}

QImage HeadDecoration()
{
    QImage image = Canvas(200, 56);
    QPainter painter(&image);
    // The shield is slightly translucent white; both text lines start at x 48, to its right, and
    // are left-aligned.
    DrawGlyph(painter, Glyph::SHIELD, QRectF(0, 6, 40, 40), QColor(255, 255, 255, 215));
    Text(painter, QRectF(48, 4, 152, 26), QStringLiteral("安全 · 便捷 · 可靠"), 15, 600, kWhite,
        Qt::AlignLeft | Qt::AlignVCenter);
    Text(painter, QRectF(48, 28, 152, 22), QStringLiteral("数字证书一站式服务"), 12, 400,
        QColor(255, 255, 255, 200), Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage BottomBand()
{
    // Canvas is given a pale grey background, and the single darker line is drawn along the top
    // row as a separator.
    QImage image = Canvas(780, 30, QColor(0xF3, 0xF6, 0xF7));
    QPainter painter(&image);
    painter.setPen(QColor(0xE1, 0xE6, 0xE8));
    painter.drawLine(0, 0, 780, 0);
    return image;
}

QImage TitleBand(int width, int height, double radius)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    // `radius` is passed to TealBand. Picture 133 uses 306 by 30 with 3; picture 196 uses 420 by
    // 38 with 6.
    TealBand(painter, QRectF(0, 0, width, height), radius);
    return image;
}

QImage Splash()
{
    QImage image = Canvas(410, 240);
    QPainter painter(&image);
    TealBand(painter, QRectF(0, 0, 410, 240));
    // An 80-pixel shield centred across the 410-pixel width: (410 - 80) / 2 = 165.
    DrawGlyph(painter, Glyph::SHIELD, QRectF(165, 38, 80, 80), kWhite);
    Text(painter, QRectF(0, 128, 410, 34), QStringLiteral("NorvaleVelmoraCA证书助手"), 22, 600, kWhite);
    Text(painter, QRectF(0, 166, 410, 24), QStringLiteral("正在启动，请稍候…"), 13, 400,
        QColor(255, 255, 255, 210));
    return image;
}

QImage CheckCodeGround()
{
    QImage image = Canvas(80, 26, QColor(0xEE, 0xF7, 0xF9));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 6; ++i) {
        painter.setPen(QPen(QColor(0x0C, 0xAB, 0xC0, 40 + 10 * i), 1));
        painter.drawLine(QPointF(i * 15 - 10, 26), QPointF(i * 15 + 20, 0));
    }
    painter.setPen(QColor(0xC5, 0xE3, 0xE8));
    // The half-pixel offsets put the one-pixel antialiased border on whole pixel columns 0 and 79
    // and rows 0 and 25.
    painter.drawRect(QRectF(0.5, 0.5, 79, 25));
    return image;
}

// A pale disc with a teal pictogram, `inset` pixels in from its edge.
QImage GlyphDisc(int size, Glyph glyph, int inset)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kTealPale);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, size, size));
    // With size 64 and inset 14, the pictogram is a 36-pixel square centred in the disc.
    DrawGlyph(painter, glyph, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), kTeal);
    return image;
}

// Spreads the characters evenly from `from` to `to` degrees. Angles are measured clockwise from
// straight up: x uses sine and y uses negative cosine. Each character is rotated by its own angle,
// so its top faces outward. One character gets step 0 and is drawn at `from`; empty text draws
// nothing.
void ArcText(QPainter& painter, const QPointF& centre, double radius, const QString& text, double from,
    double to, double pixels)
{
    painter.setFont(SkinFont(pixels, 700));
    const double step = text.size() > 1 ? (to - from) / (text.size() - 1) : 0;
    for (int i = 0; i < text.size(); ++i) {
        const double angle = (from + step * i) * M_PI / 180.0;
        // save and restore around each character keep the translate and rotate from adding up
        // across characters.
        painter.save();
        painter.translate(centre.x() + radius * std::sin(angle), centre.y() - radius * std::cos(angle));
        painter.rotate(from + step * i);
        // Each character is centred in a `pixels`-wide square around its point on the arc.
        painter.drawText(QRectF(-pixels / 2, -pixels / 2, pixels, pixels), Qt::AlignCenter, text.mid(i, 1));
        painter.restore();
    }
}

QImage Seal()
{
    QImage image = Canvas(240, 240);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(120, 120);
    painter.setPen(QPen(kRed, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 112, 112);
    painter.setPen(kRed);
    // This text has 11 characters spread from -120 to 120 degrees, so the step is 240 / 10 = 24
    // degrees. The sixth character sits at 0, straight up, on a radius of 82 inside the 112-pixel
    // ring.
    ArcText(painter, centre, 82, QStringLiteral("税务机关电子缴税专用章"), -120, 120, 30);
    QPainterPath star;
    // Ten points alternate between outer radius 38 (even i) and inner radius 15 (odd i), 36
    // degrees apart, starting at -90, which is straight up. The star is centred 4 pixels below the
    // seal centre, so point 0 is (120, 86).
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 15 : 38;
        const double a = (i * 36 - 90) * M_PI / 180.0;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + 4 + r * std::sin(a));
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    painter.fillPath(star, kRed);
    Text(painter, QRectF(40, 160, 160, 30), QStringLiteral("凭证专用"), 24, 700, kRed);
    return image;
}

QImage Offline()
{
    QImage image = Canvas(776, 453, kWhite);
    QPainter painter(&image);
    // A 120-pixel cloud centred across the width, (776 - 120) / 2 = 328. The 36-pixel cross at x
    // 370 is centred on the same column, 388, and sits in the lower half of the cloud.
    DrawGlyph(painter, Glyph::CLOUD, QRectF(328, 110, 120, 120), QColor(0xC5, 0xCD, 0xD2));
    DrawGlyph(painter, Glyph::CROSS, QRectF(370, 158, 36, 36), QColor(0xC5, 0xCD, 0xD2));
    Text(painter, QRectF(0, 245, 776, 30), QStringLiteral("暂时无法连接服务中心"), 18, 600, kInk);
    Text(
        painter, QRectF(0, 280, 776, 24), QStringLiteral("请检查网络连接后重新打开证书助手"), 13, 400, kGrey);
    return image;
}

QImage VoucherBanner()
{
    QImage image = Canvas(740, 130);
    QPainter painter(&image);
    // The band is painted square-cornered first; the lines below cut the rounded corners.
    TealBand(painter, QRectF(0, 0, 740, 130));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, 740, 130), 6, 6);
    QImage rounded = Canvas(740, 130);
    QPainter mask(&rounded);
    mask.setRenderHint(QPainter::Antialiasing);
    // The finished band is used as a brush to fill a rounded rectangle with radius 6 on a second,
    // empty canvas, so only the corners are lost.
    mask.fillPath(clip, QBrush(image));
    // end finishes painting on `rounded` before it is returned.
    mask.end();
    return rounded;
}

QImage VoucherEmblem()
{
    QImage image = Canvas(100, 100);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, 100, 100));
    // A 56-pixel printer centred on the 100-pixel translucent disc, inset 22 on every side.
    DrawGlyph(painter, Glyph::PRINTER, QRectF(22, 22, 56, 56), kWhite);
    return image;
}

QImage TilePicture(Glyph glyph)
{
    QImage image = Canvas(64, 64);
    QPainter painter(&image);
    // The fourth colour is transparent, so the tile has no border.
    ButtonFace(painter, QRectF(0, 0, 64, 64), kTealLight, kTeal, Qt::transparent, 14);
    DrawGlyph(painter, glyph, QRectF(14, 14, 36, 36), kWhite);
    return image;
}

QImage CloudHeading()
{
    QImage image = Canvas(300, 44);
    QPainter painter(&image);
    DrawGlyph(painter, Glyph::CLOUD_LOCK, QRectF(0, 2, 40, 40), kTeal);
    // The text starts at x 50, just right of the 40-pixel sign, and is vertically centred in the
    // 44-pixel strip.
    Text(painter, QRectF(50, 0, 250, 44), QStringLiteral("安全云盘 · 企业专属"), 20, 600, kTeal,
        Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

QImage CloudIllustration(int width, int height)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kTealPale);
    painter.setPen(Qt::NoPen);
    // The ground ellipse is 1.8 heights wide and 0.4 heights tall, centred across the width, from
    // 0.55 to 0.95 of the height. For 280 by 100 that is x 50 to 230, y 55 to 95.
    painter.drawEllipse(QRectF(width / 2.0 - height * 0.9, height * 0.55, height * 1.8, height * 0.4));
    // The main sign is 0.8 of the height, centred at the top. The two arrows are each 0.4 of that,
    // one to each side. For 280 by 100: size 80, upload at x 64, download at x 184, both at y 28
    // and 32 pixels square.
    const double size = height * 0.8;
    DrawGlyph(painter, Glyph::CLOUD_LOCK, QRectF((width - size) / 2, 0, size, size), kTeal);
    DrawGlyph(painter, Glyph::UPLOAD, QRectF(width / 2.0 - size * 0.95, size * 0.35, size * 0.4, size * 0.4),
        kTealLight);
    DrawGlyph(painter, Glyph::DOWNLOAD,
        QRectF(width / 2.0 + size * 0.55, size * 0.35, size * 0.4, size * 0.4), kTealLight);
    return image;
}

QImage BuyButton(Face face)
{
    QImage image = Canvas(255, 40);
    QPainter painter(&image);
    // Hover lightens the orange and press darkens it. The second colour is kOrangeDark except when
    // pressed, when it becomes kOrange, which swaps the two shades.
    const QColor top = face == Face::OVER ? kOrange.lighter(110)
        : face == Face::PRESSED           ? kOrangeDark
                                          : kOrange;
    ButtonFace(painter, QRectF(0, 0, 255, 40), top, face == Face::PRESSED ? kOrange : kOrangeDark,
        Qt::transparent, 5);
    // The cart sits at x 36 on the left; this picture draws no caption.
    DrawGlyph(painter, Glyph::CART, QRectF(36, 9, 22, 22), kWhite);
    return image;
}

QImage Bullet()
{
    QImage image = Canvas(16, 16);
    QPainter painter(&image);
    DrawGlyph(painter, Glyph::ARROW_RIGHT, QRectF(0, 0, 16, 16), kTeal);
    return image;
}

// Icons of the certificate page: 20 pixels, teal, or grey for a disabled link.
QImage PageIcon(Glyph glyph, bool enabled, int size = 20, const QColor& colour = kTeal)
{
    QImage image = Canvas(size, size);
    QPainter painter(&image);
    // Disabled replaces any `colour` with kDisabled. Picture 342 is the only caller shown that
    // passes a non-default size (18) and colour (kRed).
    DrawGlyph(painter, glyph, QRectF(0, 0, size, size), enabled ? colour : kDisabled);
    return image;
}

QImage NelvixClose(bool over)
{
    QImage image = Canvas(15, 15);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Hover adds a translucent white disc behind the cross; otherwise only the white cross is
    // drawn.
    if (over) {
        painter.setBrush(QColor(255, 255, 255, 70));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 15, 15));
    }
    DrawGlyph(painter, Glyph::CROSS, QRectF(1, 1, 13, 13), kWhite);
    return image;
}

} // namespace

// The lambdas run only when a caller invokes `paint`, so building the list is cheap. `back` is
// captured by value, so the lambdas stay valid after this function returns. Each number fixes
// which face a resource shows, and the face order differs from group to group. For example, 169 is
// PRESSED while 173 is PRESSED with 172 OVER, so swapping a Face here changes which image that
// resource shows.
std::vector<Picture> Pictures()
{
    const QString back = QStringLiteral("返回");
    return {
        { 128, [] { return AppIcon(false); } },
        { 129, [] { return AppIcon(true); } },
        { 130, [] { return NelvixClose(false); } },
        { 131, [] { return NelvixClose(true); } },
        { 132, [] { return Emblem(20, 20, 20, QPointF(0, 0), kWhite); } },
        { 133, [] { return TitleBand(306, 30, 3); } },
        { 140, [] { return GlyphDisc(64, Glyph::MONITOR_CHECK, 14); } },
        { 160, [] { return CheckCodeGround(); } },
        { 168, [] { return WindowButton(Glyph::CROSS, Face::NORMAL); } },
        { 169, [] { return WindowButton(Glyph::CROSS, Face::PRESSED); } },
        { 170, [] { return WindowButton(Glyph::CROSS, Face::OVER); } },
        { 171, [] { return WindowButton(Glyph::MINUS, Face::NORMAL); } },
        { 172, [] { return WindowButton(Glyph::MINUS, Face::OVER); } },
        { 173, [] { return WindowButton(Glyph::MINUS, Face::PRESSED); } },
        { 174, [] { return MainHead(); } },
        { 175,
            [] { return PageButton(Glyph::MONITOR_CHECK, QStringLiteral("环境监测"), Face::NORMAL, 90); } },
        { 176,
            [] { return PageButton(Glyph::MONITOR_CHECK, QStringLiteral("环境监测"), Face::PRESSED, 90); } },
        { 177, [] { return PageButton(Glyph::MONITOR_CHECK, QStringLiteral("环境监测"), Face::OVER, 90); } },
        { 178,
            [] { return PageButton(Glyph::MONITOR_CHECK, QStringLiteral("环境监测"), Face::SELECTED, 90); } },
        { 179, [] { return HeadDecoration(); } },
        { 180, [] { return PageButton(Glyph::CERTIFICATE, QStringLiteral("证书管理"), Face::NORMAL, 90); } },
        { 181,
            [] { return PageButton(Glyph::CERTIFICATE, QStringLiteral("证书管理"), Face::SELECTED, 90); } },
        { 182, [] { return PageButton(Glyph::CERTIFICATE, QStringLiteral("证书管理"), Face::PRESSED, 90); } },
        { 183, [] { return PageButton(Glyph::CERTIFICATE, QStringLiteral("证书管理"), Face::OVER, 90); } },
        { 184, [] { return PageButton(Glyph::HEADSET, QStringLiteral("服务中心"), Face::NORMAL, 90); } },
        { 185, [] { return PageButton(Glyph::HEADSET, QStringLiteral("服务中心"), Face::SELECTED, 90); } },
        { 186, [] { return PageButton(Glyph::HEADSET, QStringLiteral("服务中心"), Face::PRESSED, 90); } },
        { 187, [] { return PageButton(Glyph::HEADSET, QStringLiteral("服务中心"), Face::OVER, 90); } },
        { 188, [] { return BottomBand(); } },
        { 195, [] { return Emblem(36, 24, 20, QPointF(12, 1), kWhite); } },
        { 196, [] { return TitleBand(420, 38, 6); } },
        { 208, [] { return Logo(); } },
        { 209, [] { return Primary(102, 32, Face::NORMAL); } },
        { 210, [] { return Primary(102, 32, Face::PRESSED); } },
        { 211, [] { return Primary(102, 32, Face::OVER); } },
        { 220, [] { return Secondary(70, 26, Face::OVER); } },
        { 221, [] { return Secondary(70, 26, Face::NORMAL); } },
        { 222, [] { return Secondary(70, 26, Face::PRESSED); } },
        { 227, [] { return CheckBox(20, Face::NORMAL, false); } },
        { 228, [] { return CheckBox(20, Face::PRESSED, false); } },
        { 229, [] { return CheckBox(20, Face::NORMAL, true); } },
        { 232, [] { return Splash(); } },
        { 233, [] { return Primary(102, 32, Face::DISABLED); } },
        { 255, [] { return Seal(); } },
        { 263, [] { return Offline(); } },
        { 264, [] { return VoucherBanner(); } },
        { 265, [] { return VoucherEmblem(); } },
        { 278, [] { return PageButton(Glyph::PRINTER, QStringLiteral("打印报税凭证"), Face::NORMAL, 88); } },
        { 279,
            [] { return PageButton(Glyph::PRINTER, QStringLiteral("打印报税凭证"), Face::SELECTED, 88); } },
        { 280, [] { return TilePicture(Glyph::CLOUD_LOCK); } },
        { 281, [] { return TilePicture(Glyph::PRINTER); } },
        { 282, [back] { return OutlinedCaption(100, 28, Glyph::BACK, back, Face::OVER, 13); } },
        { 283, [back] { return OutlinedCaption(100, 28, Glyph::BACK, back, Face::NORMAL, 13); } },
        { 284, [] { return CloudHeading(); } },
        { 285,
            [] {
                return OutlinedCaption(97, 28, Glyph::LOGOUT, QStringLiteral("退出登录"), Face::NORMAL, 13);
            } },
        { 295, [] { return RowButton(Glyph::PLAY, false); } },
        { 296, [] { return RowButton(Glyph::PLAY, true); } },
        { 297, [] { return RowButton(Glyph::PAUSE, false); } },
        { 298, [] { return RowButton(Glyph::TRASH, false); } },
        { 299, [] { return RowButton(Glyph::TRASH, true); } },
        { 300, [] { return RowButton(Glyph::PAUSE, true); } },
        { 301, [] { return BuyButton(Face::NORMAL); } },
        { 302, [] { return BuyButton(Face::OVER); } },
        { 303, [] { return BuyButton(Face::PRESSED); } },
        { 306, [] { return CheckBox(16, Face::NORMAL, false); } },
        { 307, [] { return CheckBox(16, Face::NORMAL, true); } },
        { 310, [] { return Toolbar(Glyph::TRASH, QStringLiteral("删除"), Face::NORMAL); } },
        { 311, [] { return Toolbar(Glyph::TRASH, QStringLiteral("删除"), Face::PRESSED); } },
        { 312, [] { return Toolbar(Glyph::TRASH, QStringLiteral("删除"), Face::DISABLED); } },
        { 313, [] { return Toolbar(Glyph::DOWNLOAD, QStringLiteral("下载"), Face::NORMAL); } },
        { 314, [] { return Toolbar(Glyph::DOWNLOAD, QStringLiteral("下载"), Face::PRESSED); } },
        { 315, [] { return Toolbar(Glyph::DOWNLOAD, QStringLiteral("下载"), Face::DISABLED); } },
        { 316, [] { return Toolbar(Glyph::UPLOAD, QStringLiteral("上传"), Face::NORMAL); } },
        { 317, [] { return Toolbar(Glyph::UPLOAD, QStringLiteral("上传"), Face::PRESSED); } },
        { 318, [] { return Toolbar(Glyph::UPLOAD, QStringLiteral("上传"), Face::DISABLED); } },
        { 321, [] { return Toolbar(Glyph::TRASH, QStringLiteral("删除"), Face::OVER); } },
        { 322, [] { return Toolbar(Glyph::DOWNLOAD, QStringLiteral("下载"), Face::OVER); } },
        { 323, [] { return Toolbar(Glyph::UPLOAD, QStringLiteral("上传"), Face::OVER); } },
        { 326, [] { return CloudIllustration(280, 100); } },
        { 327, [] { return CloudIllustration(220, 80); } },
        { 328,
            [] {
                return OutlinedCaption(97, 28, Glyph::LOGOUT, QStringLiteral("退出登录"), Face::PRESSED, 13);
            } },
        { 329,
            [] {
                return OutlinedCaption(97, 28, Glyph::LOGOUT, QStringLiteral("退出登录"), Face::OVER, 13);
            } },
        { 333, [] { return Bullet(); } },
        { 340, [] { return GlyphDisc(24, Glyph::CERTIFICATE, 4); } },
        { 341, [] { return GlyphDisc(24, Glyph::KEY, 4); } },
        { 342, [] { return PageIcon(Glyph::WARNING, true, 18, kRed); } },
        { 344, [] { return PageIcon(Glyph::CERTIFICATE, true); } },
        { 345, [] { return PageIcon(Glyph::CERTIFICATE, false); } },
        { 346, [] { return PageIcon(Glyph::DOWNLOAD, true); } },
        { 347, [] { return PageIcon(Glyph::DOWNLOAD, false); } },
        { 348, [] { return PageIcon(Glyph::UPLOAD, true); } },
        { 349, [] { return PageIcon(Glyph::UPLOAD, false); } },
        { 350, [] { return PageIcon(Glyph::TRASH, true); } },
        { 351, [] { return PageIcon(Glyph::TRASH, false); } },
        { 352, [] { return PageIcon(Glyph::KEY, true); } },
        { 353, [] { return PageIcon(Glyph::KEY, false); } },
        { 354, [] { return PageIcon(Glyph::ARCHIVE, true); } },
        { 355, [] { return PageIcon(Glyph::ARCHIVE, false); } },
        { 356, [] { return PageIcon(Glyph::GLOBE, true); } },
        { 357, [] { return PageIcon(Glyph::GLOBE, false); } },
        { 358, [] { return PageIcon(Glyph::CLOUD_LOCK, true); } },
        { 359, [] { return PageIcon(Glyph::CLOUD_LOCK, false); } },
        { 360, [] { return PageIcon(Glyph::SHIELD, true); } },
        { 361, [] { return PageIcon(Glyph::SHIELD, false); } },
    };
}

std::vector<QColor> BusyPalette()
{
    std::vector<QColor> palette;
    // 256 steps blended linearly from white at index 0 to kTeal at index 255: each channel is 255
    // + (c - 255) * t. For a channel value of 12, index 128 (t about 0.502) gives 255 - 243 *
    // 0.502, which rounds to 133. Because the busy frames are teal dots of varying alpha on white,
    // their pixels lie near this line and quantise with little error.
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        palette.emplace_back(qRound(255 + (kTeal.red() - 255) * t), qRound(255 + (kTeal.green() - 255) * t),
            qRound(255 + (kTeal.blue() - 255) * t));
    }
    return palette;
}

std::vector<QImage> BusyFrames()
{
    // Twelve frames make one full cycle, since the phase wraps at frame 12 and the loop joins
    // without a jump. The five dots are 20 pixels apart, from x 25 to 105 on the 130-pixel canvas.
    constexpr int kFrames = 12;
    constexpr int kDots = 5;
    std::vector<QImage> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        QImage image = Canvas(130, 48, kWhite);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < kDots; ++dot) {
            // Each dot lags the one before by a tenth of a cycle (36 degrees). For frame 3, dot 0
            // has phase 2π × 0.25, so lift is 1; dot 1 has 2π × 0.15, so lift is about 0.81.
            const double phase = 2 * M_PI * (frame / double(kFrames) - dot / double(kDots * 2));
            // Only the positive half of the sine lifts a dot; during the other half it rests at y
            // 28 with alpha 0.35. At full lift it rises 10 pixels to y 18 at alpha 1.
            const double lift = std::max(0.0, std::sin(phase));
            QColor colour = kTeal;
            colour.setAlphaF(0.35 + 0.65 * lift);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(25 + dot * 20, 28 - 10 * lift), 5.5, 5.5);
        }
        frames.push_back(image);
    }
    return frames;
}

QImage ProgramIcon(int size)
{
    // Same design as picture 128; the 32-unit grid is scaled to `size`.
    return AppIcon(false, size);
}

} // namespace skin
