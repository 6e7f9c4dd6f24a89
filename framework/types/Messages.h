// Window message numbers shared by the programs, their parameters and the modal result codes.
#pragma once

#include <cstdint>

namespace framework {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

constexpr unsigned WM_SKINBUTTON_CLICK = 0x464; // wParam 0, lParam control id
constexpr unsigned WM_LIST_CELL_CLICK = 0x469; // wParam column, lParam row or -1
constexpr unsigned WM_CHECKBOX_TOGGLED = 0x46A; // wParam new checked flag, lParam control id
constexpr unsigned WM_LIST_DRAW_CELL = 0x46B; // wParam 0, lParam ListDrawCell*
constexpr unsigned WM_USBKEY_NOTIFY = 0x46F; // wParam 0, lParam 0 inserted / 1 removed
constexpr unsigned WM_TRAY_CALLBACK = 0x7E9; // wParam icon id, lParam mouse message
constexpr unsigned WM_SEARCH_DONE = 1125; // end of a certificate search

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

} // namespace framework
