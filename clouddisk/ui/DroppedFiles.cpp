// Local file addresses of a drop, and the event filter that takes drops for a view.
#include "clouddisk/ui/DroppedFiles.h"

#include "framework/QtText.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace clouddisk::ui {
namespace {

class FileDropFilter : public QObject {
public:
    FileDropFilter(QObject* parent, std::function<void(std::vector<std::string>)> onDropped)
        : QObject(parent)
        , m_onDropped(std::move(onDropped))
    {
    }

protected:
    // Only DragEnter and Drop are handled here; other events pass on. Either one is accepted only
    // when the data holds at least one local file, yet both kinds are consumed, so other drags are
    // refused. The callback runs on Drop alone, and the paths are moved into it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::string> paths = DroppedFiles(drop->mimeData());
        if (paths.empty())
            return true;
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop && m_onDropped)
            m_onDropped(std::move(paths));
        return true;
    }

private:
    std::function<void(std::vector<std::string>)> m_onDropped;
};

} // namespace

// Null data, or data without URLs, yields an empty list; URLs that are not local files are
// skipped.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.push_back(framework::FromQt(url.toLocalFile()));
    }
    return paths;
}

void AcceptDroppedFiles(QWidget* target, std::function<void(std::vector<std::string>)> onDropped)
{
    target->setAcceptDrops(true);
    // The filter has the target as its parent, so Qt deletes it along with the target.
    target->installEventFilter(new FileDropFilter(target, std::move(onDropped)));
}

} // namespace clouddisk::ui
