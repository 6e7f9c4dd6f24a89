// System dialogs answered from a script.
#include "framework/testsupport/ScriptedSystemDialogs.h"

#include "framework/QtText.h"

#include <QPrinter>

namespace framework {

// Answers are served first in, first out; an empty vector stands for a cancel.
void ScriptedSystemDialogs::PushAnswer(std::vector<std::string> paths)
{
    std::lock_guard lock(m_lock);
    m_answers.push_back(std::move(paths));
}

// Returns a copy taken under the lock, so the caller can read it while other threads keep calling
// dialogs.
std::vector<ScriptedSystemDialogs::Request> ScriptedSystemDialogs::Requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

// Each call records its kind and request before looking at the answers, so cancelled and
// unscripted calls also appear in Requests. When no answer is left it returns an empty vector,
// which every caller reads as cancelled.
std::vector<std::string> ScriptedSystemDialogs::Next(Kind kind, const FileDialogRequest& request)
{
    std::lock_guard lock(m_lock);
    m_requests.push_back({ kind, request });
    if (m_answers.empty())
        return {};
    std::vector<std::string> answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

std::vector<std::string> ScriptedSystemDialogs::OpenFile(
    QWidget*, const FileDialogRequest& request, bool multiple)
{
    std::vector<std::string> answer = Next(multiple ? Kind::OPEN_FILES : Kind::OPEN_FILE, request);
    // A single-file dialog keeps only the first path of a longer answer: {"/a/three.cer",
    // "/a/four.cer"} becomes {"/a/three.cer"}.
    if (!multiple && answer.size() > 1)
        answer.resize(1);
    return answer;
}

std::optional<std::string> ScriptedSystemDialogs::SaveFile(QWidget*, const FileDialogRequest& request)
{
    // Only the first path counts; any further paths in the answer are ignored.
    std::vector<std::string> answer = Next(Kind::SAVE_FILE, request);
    if (answer.empty())
        return std::nullopt;
    return answer.front();
}

std::optional<std::string> ScriptedSystemDialogs::BrowseFolder(QWidget*, const FileDialogRequest& request)
{
    std::vector<std::string> answer = Next(Kind::BROWSE_FOLDER, request);
    if (answer.empty())
        return std::nullopt;
    return answer.front();
}

bool ScriptedSystemDialogs::PrintSetup(QWidget*, QPrinter& printer)
{
    // Print setup has no file request, so an empty one is recorded with it.
    std::vector<std::string> answer = Next(Kind::PRINT_SETUP, {});
    if (answer.empty())
        return false;
    // An answer whose one path is empty accepts the setup without changing the printer.
    if (!answer.front().empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQt(answer.front()));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
    return true;
}

} // namespace framework
