// The reg command: query, add, delete and export registry keys and values from a command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace platform::reg {

// Runs one command (arguments without the program name); answers the exit code, 0 or 1. Questions
// (overwrite? delete?) are asked on `out` and answered from `in`.
int RunRegCommand(
    const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace platform::reg
