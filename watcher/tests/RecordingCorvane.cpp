// A stand-in for the main program: appends its arguments as one line to corvane-arguments.txt beside
// itself; with the first argument "linger" it then stays until it is killed.
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <chrono>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    platform::AppendToFile(platform::JoinPath(platform::ProgramDir(), "corvane-arguments.txt"), line + "\n");
    if (argc > 1 && std::string(argv[1]) == "linger") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(60));
    }
    return 0;
}
