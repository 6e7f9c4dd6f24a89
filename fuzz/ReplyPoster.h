// A cloud transport that answers every request with one fixed reply: the fuzz input.
#pragma once

#include "clouddisk/CloudPoster.h"

#include <string>

namespace fuzz {

class ReplyPoster final : public clouddisk::CloudPoster {
public:
    void SetReply(std::string reply) { m_reply = std::move(reply); }
    int Post(const std::string&, std::string_view, std::string& reply, bool) override
    {
        reply = m_reply;
        return 0;
    }

private:
    std::string m_reply;
};

} // namespace fuzz
