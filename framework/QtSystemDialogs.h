// The real system dialogs on Qt.
#pragma once

#include "framework/SystemDialogs.h"

namespace framework {

// Holds no state: each method opens a modal Qt dialog and turns a cancel into an empty result, and
// SystemDialogs falls back to one static instance when nothing is installed.
class QtSystemDialogs : public ISystemDialogs {
public:
    std::vector<std::string> OpenFile(
        QWidget* owner, const FileDialogRequest& request, bool multiple) override;
    std::optional<std::string> SaveFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<std::string> BrowseFolder(QWidget* owner, const FileDialogRequest& request) override;
    bool PrintSetup(QWidget* owner, QPrinter& printer) override;
};

} // namespace framework
