// The desktop entry reader of the registry bridges: its keys, the Exec line split into arguments, the
// category list; each value and argument the bridges write comes back as it was.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "platform/RegistryDesktopEntry.h"

namespace fuzz {
namespace {

using namespace platform::reg;

// A value as the autostart bridge writes it, read back.
std::string Reread(const std::string& value)
{
    const DesktopEntry entry = ReadDesktopEntry("[Desktop Entry]\nName=" + EscapeDesktopValue(value) + "\n");
    const auto found = entry.find("Name");
    return found == entry.end() ? std::string("<missing>") : found->second;
}

} // namespace

int FuzzDesktopEntry(const std::uint8_t* data, std::size_t size)
{
    const std::string input = InputText(data, size);
    const DesktopEntry entry = ReadDesktopEntry(input);
    for (const auto& [key, value] : entry) {
        const std::vector<std::string> arguments = SplitExec(value);
        DesktopListContains(value, "WebBrowser");
        if (key == "Exec" && !arguments.empty()) {
            const std::string quoted = QuoteExecArgument(arguments.front());
            FUZZ_CHECK(SplitExec(Reread(quoted)) == std::vector<std::string> { arguments.front() });
        }
    }

    // The input as one value: a value name or a command line that the autostart bridge stores.
    const std::string line = input.substr(0, input.find('\n'));
    FUZZ_CHECK(Reread(line) == line);
    FUZZ_CHECK(SplitExec(Reread(QuoteExecArgument(line))) == std::vector<std::string> { line });
    return 0;
}

} // namespace fuzz
