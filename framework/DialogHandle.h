// A thread-safe way for workers to post to a dialog that may be destroyed before they finish.
#pragma once

#include "framework/types/Messages.h"

#include <functional>
#include <memory>
#include <mutex>

class CDialogBase;

namespace framework {

// Shared by a dialog and its handles; the dialog clears it when it is destroyed.
struct DialogLink {
    std::mutex lock;
    CDialogBase* dialog = nullptr;
};

class DialogHandle {
public:
    DialogHandle() = default;
    explicit DialogHandle(std::shared_ptr<DialogLink> link)
        : m_link(std::move(link))
    {
    }

    // false (and nothing posted) when the dialog no longer exists.
    bool PostMessage(unsigned message, WParam wParam, LParam lParam) const;
    bool PostClosure(std::function<void()> work) const;

private:
    std::shared_ptr<DialogLink> m_link;
};

} // namespace framework
