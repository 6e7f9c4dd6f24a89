// Image look-up by resource number, cached per file.
#include "framework/Resources.h"

#include "framework/QtText.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <mutex>

namespace framework {
namespace {

std::mutex g_dirLock;
std::string g_overrideDir;

QString ResourceDir()
{
    std::lock_guard lock(g_dirLock);
    if (!g_overrideDir.empty())
        return ToQt(g_overrideDir);
    return ToQt(platform::JoinPath(platform::ProgramDir(), "resources"));
}

// Images by number, a missing one as a null pixmap, so that a paint looks at no file. The cache belongs to
// the UI thread, like every pixmap.
QHash<int, QPixmap>& Cache()
{
    static QHash<int, QPixmap> cache;
    return cache;
}

} // namespace

void OverrideResourceDir(const std::string& folder)
{
    {
        std::lock_guard lock(g_dirLock);
        g_overrideDir = folder;
    }
    Cache().clear();
}

QString ResourceFile(int number)
{
    const QString base = ResourceDir() + QLatin1Char('/') + QString::number(number);
    for (const char* suffix : { ".png", ".svg", ".gif" }) {
        const QString path = base + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QPixmap ResourceImage(int number)
{
    auto found = Cache().find(number);
    if (found != Cache().end())
        return *found;
    const QString path = ResourceFile(number);
    QPixmap image;
    if (!path.isEmpty()) {
        // The suffix names the format: the reader neither probes the content nor loads every format plugin.
        QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
        reader.setAutoDetectImageFormat(false);
        image = QPixmap::fromImageReader(&reader);
    }
    Cache().insert(number, image);
    return image;
}

void DrawResource(QPainter& painter, int number, int x, int y)
{
    const QPixmap image = ResourceImage(number);
    if (!image.isNull())
        painter.drawPixmap(x, y, image);
}

void DrawResourceStretched(QPainter& painter, int number, const QRect& target)
{
    const QPixmap image = ResourceImage(number);
    if (!image.isNull())
        painter.drawPixmap(target, image);
}

} // namespace framework
