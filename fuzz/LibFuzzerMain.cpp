// The libFuzzer entry of one target, chosen at compile time by VELMORA_FUZZ_FUNCTION.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return VELMORA_FUZZ_FUNCTION(data, size);
}
