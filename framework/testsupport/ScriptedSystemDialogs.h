// Test hook: system dialogs answered from a script, recording every request.
#pragma once

#include "framework/SystemDialogs.h"

#include <deque>
#include <mutex>

namespace framework {

class ScriptedSystemDialogs : public ISystemDialogs {
public:
    enum class Kind { OPEN_FILE, OPEN_FILES, SAVE_FILE, BROWSE_FOLDER, PRINT_SETUP };
    struct Request {
        Kind kind;
        FileDialogRequest request;
    };

    // Each answer serves the next dialog of any kind; no answer (or an empty one) means cancelled.
    // A print setup takes the first path of its answer as the output file (PDF) on A4 paper when there is
    // one.
    void PushAnswer(std::vector<std::string> paths);
    void PushCancel() { PushAnswer({}); }
    std::vector<Request> Requests() const;

    std::vector<std::string> OpenFile(
        QWidget* owner, const FileDialogRequest& request, bool multiple) override;
    std::optional<std::string> SaveFile(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<std::string> BrowseFolder(QWidget* owner, const FileDialogRequest& request) override;
    bool PrintSetup(QWidget* owner, QPrinter& printer) override;

private:
    std::vector<std::string> Next(Kind kind, const FileDialogRequest& request);

    mutable std::mutex m_lock;
    std::deque<std::vector<std::string>> m_answers;
    std::vector<Request> m_requests;
};

} // namespace framework
