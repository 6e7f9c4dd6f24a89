// The mimeapps.list reader of the default browser bridge: the http handlers it names.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"

#include "platform/RegistryMimeApps.h"
#include "platform/Text.h"

namespace fuzz {

int FuzzMimeApps(const std::uint8_t* data, std::size_t size)
{
    for (const std::string& id : platform::reg::DefaultHttpHandlers(InputText(data, size))) {
        FUZZ_CHECK(!id.empty() && id.find(';') == std::string::npos);
        FUZZ_CHECK(platform::TrimSpaces(id) == id);
    }
    return 0;
}

} // namespace fuzz
