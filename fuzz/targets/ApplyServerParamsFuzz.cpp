// The parameter list reply stored into config.ini in a private program folder, fresh for every input.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/ProgramFolderScope.h"

#include "config/ParamConfig.h"
#include "net/ApplyServerParams.h"

namespace fuzz {

int FuzzApplyServerParams(const std::uint8_t* data, std::size_t size)
{
    const ProgramFolderScope folder;
    ParamConfig config;
    LoadParamConfig(config);
    const ParamConfig defaults = config;
    const int result = net::ApplyServerParams(config, InputText(data, size));
    FUZZ_CHECK(result == 0 || result == -1);
    // A refused reply changes nothing.
    if (result == -1)
        for (const ParamKey& key : kParamKeys)
            FUZZ_CHECK(config.*key.member == defaults.*key.member);
    return 0;
}

} // namespace fuzz
