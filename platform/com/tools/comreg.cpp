// comreg: registers or unregisters an in-process server, with the options of the Windows tool.
//   comreg [/u] [/n] [/i[:command]] [/s] <server library>
#include "platform/Text.h"
#include "platform/com/Automation.h"
#include "platform/com/ServerLibrary.h"

#include <cstdio>
#include <string>

namespace {

// Returns 1, the exit code for a bad command line; main returns this value directly.
int Usage()
{
    std::fprintf(stderr,
        "usage: comreg [/u] [/n] [/i[:command]] [/s] <server library>\n"
        "  /u unregister, /i call DllInstall (with /i:user for the current user only),\n"
        "  /n do not call DllRegisterServer (with /i), /s print nothing\n");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    com::RegistrationRequest request;
    bool silent = false;
    bool noRegister = false;
    for (int i = 1; i < argc; ++i) {
        // Arguments may come in any order and options may repeat.
        const std::string arg = argv[i];
        // Options begin with '/' or '-'; any other argument, an absolute path too, is the library.
        const std::string option = arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-')
            ? platform::ToLowerAscii(arg.substr(1))
            : std::string();
        // The option is lower-cased first, so "/U", "-u" and "/u" all match.
        if (option == "u") {
            request.unregister = true;
        } else if (option == "s") {
            silent = true;
        } else if (option == "n") {
            noRegister = true;
        } else if (option == "i" || option.starts_with("i:")) {
            request.callInstall = true;
            // The command is cut from arg and not from option, so its case survives: "/i:User"
            // gives "User", while "/i" and "/i:" give an empty command.
            request.installCommand = platform::Utf8ToUtf16(arg.size() > 3 ? arg.substr(3) : std::string());
        } else if (request.path.empty()) {
            request.path = arg;
        } else {
            return Usage();
        }
    }
    // /n alone would leave nothing to call, so it needs /i.
    if (request.path.empty() || (noRegister && !request.callInstall))
        return Usage();
    request.callRegisterServer = !noRegister;

    // The stage chooses the exit code: 0 when done, 3 when the load fails, 4 when an entry is
    // missing, and 5 when the call fails.
    com::RegistrationOutcome outcome = com::RunRegistration(request);
    switch (outcome.stage) {
    case com::RegistrationStage::DONE:
        if (!silent)
            std::printf("%s succeeded: %s\n", request.unregister ? "Unregistration" : "Registration",
                request.path.c_str());
        return 0;
    case com::RegistrationStage::LOAD_FAILED:
        if (!silent)
            std::fprintf(stderr, "cannot load %s (%s): %s\n", request.path.c_str(),
                com::HResultText(outcome.hr).c_str(), outcome.detail.c_str());
        return 3;
    case com::RegistrationStage::ENTRY_MISSING:
        if (!silent)
            std::fprintf(stderr, "%s has no entry %s\n", request.path.c_str(), outcome.detail.c_str());
        return 4;
    // CALL_FAILED leaves the switch and reaches the shared failure message below; here detail
    // names the call that failed.
    case com::RegistrationStage::CALL_FAILED:
        break;
    }
    if (!silent)
        std::fprintf(stderr, "%s in %s failed: %s\n", outcome.detail.c_str(), request.path.c_str(),
            com::HResultText(outcome.hr).c_str());
    return 5;
}
