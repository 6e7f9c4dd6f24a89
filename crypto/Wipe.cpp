// Wipe on explicit_bzero, which the optimiser keeps even when the buffer is not read again.
#include "Wipe.h"

#include <cstring>

namespace crypto {

void Wipe(void* data, std::size_t size)
{
    if (data != nullptr)
        explicit_bzero(data, size);
}

void Wipe(std::string& secret)
{
    // Growing to the capacity never moves the buffer, and makes all of it the text's own bytes.
    secret.resize(secret.capacity());
    Wipe(secret.data(), secret.size());
    secret.clear();
}

std::string JoinedSecret(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view part : parts)
        joined.append(part);
    return joined;
}

} // namespace crypto
