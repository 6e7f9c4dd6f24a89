// The certificate download endpoint (getCert), its demo holders and admin endpoints.
#pragma once

#include "sim/caservice/EndpointModule.h"

#include <string>

namespace caservice {

constexpr const char* kGetCertPath = "/corvane/certif/getCert.action";

EndpointModule CertificateModule();

// Folder of the demo authority inside the data folder.
std::string AuthorityDir(const std::string& dataDir);

} // namespace caservice
