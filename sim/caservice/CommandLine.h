// CommandLine: the options of the caservice program.
#pragma once

#include <string>
#include <vector>

namespace caservice {

struct CommandLine {
    bool seedOnly = false; // "seed": write the demo data set and end
    bool seedFirst = false; // "--seed": write the demo data set, then serve
    std::string signFile; // "sign FILE": write FILE.sig with the publisher key of the data folder and end
    std::string dataDir; // "--data DIR"
    int port = 0; // "--port N", 0 = a free port
    bool exitOnStdinEof = false; // "--exit-on-stdin-eof": end when standard input closes
    bool help = false;
    std::string error; // not empty when the arguments are wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

} // namespace caservice
