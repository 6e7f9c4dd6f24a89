// fuzz_seeds <corpus folder>: writes the seed samples of every fuzz target, made by the stand-ins and the
// programs' own writers.
#include "SeedFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const fuzz::seeds::SeedFolder out(argv[1]);
    const bool local = fuzz::seeds::WriteLocalSeeds(out);
    const bool service = fuzz::seeds::WriteServiceSeeds(out);
    return local && service ? 0 : 1;
}
