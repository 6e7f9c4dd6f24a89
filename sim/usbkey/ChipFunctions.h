// The security chip: identifier, loaded keys, derived identifiers and codes, self test.
#pragma once

#include "sim/usbkey/KeyImage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace usbkey {

inline constexpr std::uint32_t kChipIdSize = 8;
inline constexpr std::uint32_t kIdSize = 8;
inline constexpr std::uint32_t kVkSize = 16;
inline constexpr std::uint32_t kCodeSize = 16;
inline constexpr std::uint32_t kChipKeySize = 16;
inline constexpr std::uint32_t kIdVkInputSize = 16;
inline constexpr std::uint32_t kCodeInputSize = 48;

// Copies bytes into an in/out length buffer: ZF_ERR_BUFFER_SMALL (length set to the size) when it does not
// fit.
std::uint32_t PutBytes(std::string_view bytes, unsigned char* buffer, std::uint32_t* length);

class ChipFunctions {
public:
    explicit ChipFunctions(KeyImage& image)
        : m_image(image)
    {
    }

    std::string ChipId();
    // `which` is state::kAk or state::kDk.
    std::uint32_t WriteKey(std::string_view which, const unsigned char* key, std::uint32_t length);
    // Identifier from the key's secret and chip identifier; verification key also from AK.
    std::string Id(std::string_view input);
    std::string Vk(std::string_view input);
    // Test code keyed by the secret and AK, security code by the secret and DK.
    std::string TestCode(std::string_view input);
    std::string SecurityCode(std::string_view input);
    std::uint32_t SelfCheck();

private:
    std::string Derive(
        std::string_view label, std::string_view extraKey, std::string_view input, std::size_t size);

    KeyImage& m_image;
};

} // namespace usbkey
