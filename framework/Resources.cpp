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

// The cache belongs to the UI thread, like every pixmap.
QHash<QString, QPixmap>& Cache()
{
    static QHash<QString, QPixmap> cache;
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
    const QString path = ResourceFile(number);
    if (path.isEmpty())
        return {};
    auto found = Cache().find(path);
    if (found != Cache().end())
        return *found;
    // The suffix names the format: the reader neither probes the content nor loads every format plugin.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QPixmap image = QPixmap::fromImageReader(&reader);
    Cache().insert(path, image);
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
