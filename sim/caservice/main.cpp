// caservice: the CA web service stand-in on 127.0.0.1.
#include "platform/Paths.h"
#include "platform/Process.h"
#include "sim/caservice/CaService.h"
#include "sim/caservice/CommandLine.h"
#include "sim/caservice/PublisherKey.h"

#include <iostream>
#include <memory>
#include <thread>

int main(int argc, char** argv)
{
    using namespace caservice;
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help || !line.error.empty()) {
        std::cerr << line.error << (line.error.empty() ? "" : "\n") << Usage();
        return line.help ? 0 : 2;
    }
    if (!line.signFile.empty()) {
        PublisherKey publisher;
        if (!platform::MakePrivateDir(line.dataDir) || !publisher.Open(PublisherDir(line.dataDir))
            || !publisher.SignFile(line.signFile)) {
            std::cerr << "caservice: cannot sign " << line.signFile << " with the key in " << line.dataDir
                      << "\n";
            return 1;
        }
        std::cout << "signature written to " << line.signFile << ".sig" << std::endl;
        return 0;
    }
    // Shared with the standard input watcher, which may outlive main's use of it.
    auto service = std::make_shared<CaService>(line.dataDir);
    // A new store starts with the demo data set.
    const bool fresh = !platform::FileExists(platform::JoinPath(line.dataDir, CaService::kStoreFile));
    if (!service->Open() || ((line.seedOnly || line.seedFirst || fresh) && !service->Seed())) {
        std::cerr << "caservice: " << service->Error() << "\n";
        return 1;
    }
    if (line.seedOnly) {
        std::cout << "demo data written to " << line.dataDir << std::endl;
        return 0;
    }
    if (service->Bind(line.port) < 0) {
        std::cerr << "caservice: " << service->Error() << "\n";
        return 1;
    }
    std::cout << service->Context().baseUrl << std::endl;
    if (line.exitOnStdinEof) {
        std::thread([service] {
            while (std::cin.get() != std::char_traits<char>::eof()) { }
            // Connections that clients keep open would hold the server's threads until they idle out: the
            // end of the input ends the process at once.
            service->Stop();
            platform::ExitProcessNow(0);
        }).detach();
    }
    service->Run();
    return 0;
}
