// Posting through a handle: the link's lock keeps the dialog alive while the event is queued.
#include "framework/DialogHandle.h"

#include "framework/DialogBase.h"

namespace framework {

bool DialogHandle::PostMessage(unsigned message, WParam wParam, LParam lParam) const
{
    if (!m_link)
        return false;
    std::lock_guard guard(m_link->lock);
    if (!m_link->dialog)
        return false;
    m_link->dialog->PostMessage(message, wParam, lParam);
    return true;
}

bool DialogHandle::PostClosure(std::function<void()> work) const
{
    if (!m_link)
        return false;
    std::lock_guard guard(m_link->lock);
    if (!m_link->dialog)
        return false;
    m_link->dialog->PostClosure(std::move(work));
    return true;
}

} // namespace framework
