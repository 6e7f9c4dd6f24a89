// The registry's stored hive reader: whatever it keeps is written and read back without a bad line, and
// the text written is then stable.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "platform/RegistryText.h"

namespace fuzz {

int FuzzRegistryText(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::size_t> badLines;
    const platform::reg::RegistryNode tree = platform::reg::ReadRegistryText(InputText(data, size), badLines);
    const std::string written = platform::reg::WriteRegistryText(tree, "");

    std::vector<std::size_t> rereadBad;
    const platform::reg::RegistryNode reread = platform::reg::ReadRegistryText(written, rereadBad);
    FUZZ_CHECK(rereadBad.empty());
    FUZZ_CHECK(platform::reg::WriteRegistryText(reread, "") == written);
    return 0;
}

} // namespace fuzz
