// ocxVersionCheck: asks the service for the newest version of the program or of the CA control.
#pragma once

#include "net/ServiceClient.h"

#include <string_view>

namespace net {

struct OcxCheckRequest {
    char ocxName[32] = {}; // "CERTCLIENT" for the program, "OCX" for the CA control
    char sysEvn[32] = {}; // "ALL" or "WIN7X86"
    char bowserEvn[32] = {}; // browser environment text
    char ocxType[32] = {}; // "1" program, "2" CA control
};

struct OcxCheckReply {
    char ocxName[32] = {};
    char ocxVersion[32] = {};
    char ocxType[32] = {};
    char ocxUrl[128] = {};
    int resultCode = -1; // -1 before any answer
    char resultDesc[128] = {};
};

// Fills the four request fields, each cut to its size.
OcxCheckRequest MakeOcxCheckRequest(
    std::string_view ocxName, std::string_view sysEvn, std::string_view bowserEvn, std::string_view ocxType);

// GET of the ocxVersion path with "ocxName=%s&sysEvn=%s&bowserEvn=%s&ocxType=%s". Returns 0 when
// resultCode is 0 (the four data members are then copied), -1 otherwise. resultCode and resultDesc are
// stored whenever the reply parses as an object.
int ocxVersionCheck(const ServiceClient& client, const OcxCheckRequest& request, OcxCheckReply& reply);

} // namespace net
