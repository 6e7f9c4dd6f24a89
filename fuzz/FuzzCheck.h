// Properties the fuzz targets check: a broken one prints where and ends the process, so that the fuzzer
// keeps the input and the corpus tests fail.
#pragma once

#define FUZZ_CHECK(condition) ((condition) ? void() : ::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

} // namespace fuzz
