// The zfkey command line: create, provision, insert, remove, show, clock, fault.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace usbkey {

// Runs one command; answers the process exit code (0 success, 1 failure, 2 usage). `in` is read for
// "--secrets -".
int RunZfKey(
    const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace usbkey
