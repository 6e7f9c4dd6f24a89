// MD5 digests, of bytes at once or fed in pieces.
#pragma once

#include "OpenSslHandles.h"

#include <optional>
#include <string>
#include <string_view>

namespace crypto {

class Md5 {
public:
    Md5();

    void Update(std::string_view bytes);
    // The 16 digest bytes; none when the digest is unavailable. Call once.
    std::optional<std::string> Final();

private:
    MdCtxPtr m_context;
    bool m_ready = false;
};

// The 16 digest bytes of `bytes`; none when the digest is unavailable.
std::optional<std::string> Md5Of(std::string_view bytes);

} // namespace crypto
