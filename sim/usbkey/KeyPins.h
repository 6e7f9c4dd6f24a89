// PINs by number with retry counts, kept as digests bound to the key's secret.
#pragma once

#include "sim/usbkey/KeyImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace usbkey {

// Checks a PIN given with its length: 1..ZF_MAX_PIN bytes.
std::uint32_t TakePin(const char* pin, std::uint32_t length, std::string& out);

class KeyPins {
public:
    explicit KeyPins(KeyImage& image)
        : m_image(image)
    {
    }

    // Sets the PIN with all its retries; a new PIN gets `maxRetries`.
    void Set(std::uint32_t number, std::string_view pin, std::uint32_t maxRetries);
    // 0, ZF_ERR_PIN_WRONG (one retry used), ZF_ERR_PIN_LOCKED or ZF_ERR_NO_PIN. Success restores the retries.
    std::uint32_t Verify(std::uint32_t number, std::string_view pin);

    struct Retries {
        std::uint32_t remaining;
        std::uint32_t maximum;
    };
    std::optional<Retries> RetriesOf(std::uint32_t number);

private:
    std::string Digest(std::uint32_t number, std::string_view pin);

    KeyImage& m_image;
};

inline constexpr std::uint32_t kDefaultPinRetries = 6;

} // namespace usbkey
