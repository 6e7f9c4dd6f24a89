// LoginNavigation: the login page shown and the page each back button returns to.
#pragma once

#include <array>

namespace clouddisk {

class LoginNavigation {
public:
    static constexpr int kFirstPage = 4;
    static constexpr int kLastPage = 9;
    static constexpr int kNone = 0; // no login page: back leaves the login area

    // false (nothing changes) for a page outside 4..9. With `remember` the page's back page is stored: the
    // page current before for 4, 5 and 6, page 5 for 7, 8 and 9. A page never takes itself, or the page it
    // is the back page of, as its back page, so that back always leads out of the login area.
    bool Show(int page, bool remember);
    // The back page of the current page; kNone leaves the area.
    int BackTarget() const;
    int BackPage(int page) const;
    int Current() const { return m_current; }
    // No login page is current: the next page shown with `remember` goes back out of the area.
    void Leave() { m_current = kNone; }

private:
    int m_current = kNone;
    std::array<int, kLastPage + 1> m_back {};
};

} // namespace clouddisk
