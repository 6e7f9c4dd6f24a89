// Static downloads (installers): files of the data folder served at registered paths, each installer with
// its detached signature at PATH.sig (see PublisherKey).
#pragma once

#include "sim/caservice/EndpointModule.h"

#include <string>
#include <string_view>

namespace caservice {

EndpointModule DownloadModule();

// A file name from outside reduced to one safe name: no separators, not "." or ".."; empty when nothing
// usable is left.
std::string SafeFileName(std::string_view name);

} // namespace caservice
