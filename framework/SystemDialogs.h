// The system's file, folder and print-setup dialogs behind one interface, so tests can answer them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace framework {

struct FileDialogRequest {
    std::string title;
    std::string filter; // "Name (*.zip)"; empty offers every file
    std::string defaultName; // save dialogs: the suggested name
    std::string folder; // starting folder; empty = the dialog's own choice
};

class ISystemDialogs {
public:
    virtual ~ISystemDialogs() = default;
    // The chosen files (one unless `multiple`); empty when cancelled.
    virtual std::vector<std::string> OpenFile(QWidget* owner, const FileDialogRequest& request, bool multiple)
        = 0;
    virtual std::optional<std::string> SaveFile(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> BrowseFolder(QWidget* owner, const FileDialogRequest& request) = 0;
    // Lets the user choose and set up `printer`; false when cancelled.
    virtual bool PrintSetup(QWidget* owner, QPrinter& printer) = 0;
};

// The dialogs in use: the real ones unless a test installed others.
ISystemDialogs& SystemDialogs();
// Installs `dialogs` (nullptr restores the real ones); the caller keeps ownership.
void SetSystemDialogs(ISystemDialogs* dialogs);

} // namespace framework
