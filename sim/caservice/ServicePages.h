// The web pages the programs show or open: the service centre page and the certificate application page.
#pragma once

#include "sim/caservice/EndpointModule.h"

namespace caservice {

constexpr const char* kServiceCentrePath = "/corvane/servicecenter.html";
constexpr const char* kApplyCertPath = "/ruzovov/applycert.html";

EndpointModule ServicePagesModule();

} // namespace caservice
