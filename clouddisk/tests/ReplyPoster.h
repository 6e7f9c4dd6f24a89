// A cloud transport that answers every request with one fixed reply, for fuzz targets, tests and
// benchmarks that exercise the client's coding without a service.
#pragma once

#include "clouddisk/CloudPoster.h"

#include <string>

namespace clouddisk::testfiles {

class ReplyPoster final : public CloudPoster {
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

} // namespace clouddisk::testfiles
