// The real system dialogs: QFileDialog and QPrintDialog, and the accessor that picks the dialogs in use.
#include "framework/QtSystemDialogs.h"

#include "framework/QtText.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <atomic>

namespace framework {
namespace {

// Holds what SetSystemDialogs stored; null means the real Qt dialogs. The pointer is never deleted
// here.
std::atomic<ISystemDialogs*> g_installed { nullptr };

QString StartPath(const FileDialogRequest& request)
{
    QString folder = ToQt(request.folder);
    if (request.defaultName.empty())
        return folder;
    // Example: folder "/tmp" and name "a.txt" give "/tmp/a.txt"; an empty folder gives "a.txt"; an
    // empty name gives just the folder.
    return folder.isEmpty() ? ToQt(request.defaultName) : QDir(folder).filePath(ToQt(request.defaultName));
}

} // namespace

ISystemDialogs& SystemDialogs()
{
    static QtSystemDialogs real;
    // Read on every call, so an installed set takes effect at once and storing null brings back
    // the real dialogs.
    ISystemDialogs* installed = g_installed.load();
    return installed ? *installed : real;
}

void SetSystemDialogs(ISystemDialogs* dialogs)
{
    g_installed.store(dialogs);
}

std::vector<std::string> QtSystemDialogs::OpenFile(
    QWidget* owner, const FileDialogRequest& request, bool multiple)
{
    std::vector<std::string> chosen;
    if (multiple) {
        const QStringList files = QFileDialog::getOpenFileNames(
            owner, ToQt(request.title), StartPath(request), ToQt(request.filter));
        for (const QString& file : files)
            chosen.push_back(FromQt(file));
    } else {
        const QString file = QFileDialog::getOpenFileName(
            owner, ToQt(request.title), StartPath(request), ToQt(request.filter));
        // A cancel returns an empty string, so the result is empty in both modes.
        if (!file.isEmpty())
            chosen.push_back(FromQt(file));
    }
    return chosen;
}

std::optional<std::string> QtSystemDialogs::SaveFile(QWidget* owner, const FileDialogRequest& request)
{
    const QString file
        = QFileDialog::getSaveFileName(owner, ToQt(request.title), StartPath(request), ToQt(request.filter));
    // An empty name means the user cancelled, reported as nullopt.
    if (file.isEmpty())
        return std::nullopt;
    return FromQt(file);
}

std::optional<std::string> QtSystemDialogs::BrowseFolder(QWidget* owner, const FileDialogRequest& request)
{
    // Only the folder is used as the start; defaultName and filter are ignored.
    const QString folder
        = QFileDialog::getExistingDirectory(owner, ToQt(request.title), ToQt(request.folder));
    if (folder.isEmpty())
        return std::nullopt;
    return FromQt(folder);
}

bool QtSystemDialogs::PrintSetup(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    // True only when the dialog is accepted.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace framework
