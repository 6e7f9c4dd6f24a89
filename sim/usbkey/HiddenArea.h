// The hidden area: 127 blocks of 4096 bytes, open to a handle after the password check.
#pragma once

#include "sim/usbkey/KeyImage.h"
#include "sim/usbkey/KeySession.h"

#include <cstdint>
#include <string_view>

namespace usbkey {

inline constexpr std::string_view kDefaultHiddenPassword = "30583058";

class HiddenArea {
public:
    HiddenArea(KeyImage& image, KeySession& session)
        : m_image(image)
        , m_session(session)
    {
    }

    // Stores the password's digest (used when a key is made).
    void SetPassword(std::string_view password);
    std::uint32_t Verify(std::string_view password);
    std::uint32_t Write(std::uint32_t firstBlock, std::uint32_t count, const unsigned char* data);
    std::uint32_t Read(std::uint32_t firstBlock, std::uint32_t count, unsigned char* data);
    // Number of blocks ever written (for the state display).
    std::uint32_t UsedBlocks();

private:
    std::uint32_t Check(std::uint32_t firstBlock, std::uint32_t count, const void* data) const;

    KeyImage& m_image;
    KeySession& m_session;
};

} // namespace usbkey
