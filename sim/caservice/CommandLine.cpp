// Parsing caservice's arguments.
#include "CommandLine.h"

#include "platform/Paths.h"

namespace caservice {

CommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLine line;
    // The default data folder lies under the platform's application data folder; a later --data
    // replaces it.
    line.dataDir = platform::JoinPath(platform::AppDataDir(), "velmora/caservice");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that takes a value matches only when one follows. Otherwise it falls through
        // to the last branch, so a trailing "--port" gives "unknown argument: --port".
        const bool hasValue = i + 1 < args.size();
        if (arg == "seed") {
            line.seedOnly = true;
        } else if (arg == "sign" && hasValue) {
            line.signFile = args[++i];
        } else if (arg == "--seed") {
            line.seedFirst = true;
        } else if (arg == "--data" && hasValue) {
            line.dataDir = args[++i];
        } else if (arg == "--port" && hasValue) {
            const std::string& value = args[++i];
            // The port must be 1 to 5 digits and at most 65535. The length test keeps stoi from
            // overflowing, so "70000" is a bad port, and so are "" and "-1".
            if (value.empty() || value.size() > 5
                || value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) > 65535) {
                line.error = "bad port: " + value;
                return line;
            }
            line.port = std::stoi(value);
        } else if (arg == "--exit-on-stdin-eof") {
            line.exitOnStdinEof = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else {
            // Parsing stops at the first wrong argument; fields set before it are kept, and later
            // arguments are not read.
            line.error = "unknown argument: " + arg;
            return line;
        }
    }
    return line;
}

std::string Usage()
{
    // The text names the commands in the same spelling that ParseCommandLine compares against.
    return "usage: caservice [seed] [--seed] [--data DIR] [--port N] [--exit-on-stdin-eof]\n"
           "       caservice sign FILE [--data DIR]\n"
           "  seed                 write the demo data set into DIR and end\n"
           "  sign FILE            write FILE.sig, the signature of FILE with the publisher key of DIR,\n"
           "                       and end (the service signs nothing on request)\n"
           "  --seed               write the demo data set, then serve (a new store gets it anyway)\n"
           "  --data DIR           folder of the store and the served files\n"
           "                       (default: $XDG_DATA_HOME/velmora/caservice)\n"
           "  --port N             port on 127.0.0.1; 0 (default) picks a free one\n"
           "  --exit-on-stdin-eof  end when standard input closes\n"
           "Prints the service address, http://127.0.0.1:PORT, once it listens. Every /admin/ request\n"
           "needs the header X-Admin-Token with the token the service writes into DIR/admin.token.\n";
}

} // namespace caservice
