// The end of a fuzz input that broke a property.
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void CheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

} // namespace fuzz
