// LoginStep: what a login page asks for after a click, a request's result or a tick.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace clouddisk {

class LoginService;

struct LoginStep {
    enum Kind {
        STAY, // the page stays; its state may have changed
        SEND, // the page is busy until `request` has run off the window's thread
        SHOW_PAGE, // another login page (or this one again)
        OPEN_FILE_AREA // logged in: the file pages of the cloud disk
    };
    Kind kind = STAY;
    int page = 0;
    // SHOW_PAGE: the text of the shown page's message label after its preparation.
    std::string message;
    // SHOW_PAGE: the shown page's field takes this text.
    std::optional<std::string> field;
    // SHOW_PAGE: then the shown page's main button runs with this text.
    std::optional<std::string> submit;
    // SEND: the request with the values it captured; its result goes back to the page.
    std::function<int(LoginService&)> request;
};

} // namespace clouddisk
