// Wiping buffers that held PINs, passwords or keys, in a way the compiler cannot drop.
#pragma once

#include <cstddef>
#include <string>

namespace crypto {

void Wipe(void* data, std::size_t size);
// Zeroes the text's bytes, then empties it.
void Wipe(std::string& secret);

} // namespace crypto
