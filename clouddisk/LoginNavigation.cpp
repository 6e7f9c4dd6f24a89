// The back pages of the login area.
#include "LoginNavigation.h"

namespace clouddisk {

bool LoginNavigation::Show(int page, bool remember)
{
    if (page < kFirstPage || page > kLastPage)
        return false;
    if (remember) {
        // Pages 7, 8 and 9 always go back to the password page, whatever was shown before them.
        if (page >= 7)
            m_back[page] = 5;
        else if (page != m_current && page != BackTarget())
            m_back[page] = m_current;
    }
    m_current = page;
    return true;
}

int LoginNavigation::BackTarget() const
{
    return BackPage(m_current);
}

int LoginNavigation::BackPage(int page) const
{
    // Outside 4..9 the array is not read.
    return page >= kFirstPage && page <= kLastPage ? m_back[page] : kNone;
}

} // namespace clouddisk
