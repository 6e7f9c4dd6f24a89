// comhost: creates an object by ProgID and calls one method by name; prints the result text, or the
// HRESULT of a failed call (exit code 1).
//   comhost <ProgID> <Method> [arguments...]
// An argument "-" is the next line of standard input: PINs and passwords never stand on a command line,
// where every user of the machine can read them.
#include "platform/Text.h"
#include "platform/com/Automation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Creation.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: comhost <ProgID> <Method> [arguments...]   (\"-\": a line of standard input)\n");
        return 2;
    }
    com::CoInitialize();
    int status = 1;
    {
        com::ComPtr<com::IDispatch> object;
        com::HRESULT hr = com::CreateByProgId(argv[1], com::IID_IDispatch, object.ReceiveVoid());
        com::Variant result;
        if (com::Succeeded(hr)) {
            std::vector<com::Variant> args(static_cast<std::size_t>(argc - 3));
            std::string line;
            for (int i = 3; i < argc; ++i) {
                const bool fromInput = std::strcmp(argv[i], "-") == 0;
                if (fromInput && !std::getline(std::cin, line))
                    line.clear();
                if (fromInput && !line.empty() && line.back() == '\r')
                    line.pop_back();
                args[static_cast<std::size_t>(i - 3)]
                    = com::Variant(platform::Utf8ToUtf16(fromInput ? line : argv[i]));
            }
            hr = com::InvokeByName(*object, platform::Utf8ToUtf16(argv[2]), std::move(args), result);
        }
        if (com::Succeeded(hr)) {
            com::Variant text;
            com::ChangeType(result, com::VarType::BSTR, text);
            std::printf("%s\n", platform::Utf16ToUtf8(text.Text()).c_str());
            status = 0;
        } else {
            std::printf("HRESULT %s\n", com::HResultText(hr).c_str());
        }
    }
    com::CoUninitialize();
    return status;
}
