// Chip derivations: HMAC-SHA256 over the secret, chip identifier and loaded keys.
#include "sim/usbkey/ChipFunctions.h"

#include "contracts/ZfPrvApi.h"
#include "crypto/Wipe.h"
#include "sim/usbkey/KeyCrypto.h"

#include <cstring>

namespace usbkey {

// A null buffer or null length is a parameter error, checked before the size.
std::uint32_t PutBytes(std::string_view bytes, unsigned char* buffer, std::uint32_t* length)
{
    if (buffer == nullptr || length == nullptr)
        return ZF_ERR_PARAM;
    // Nothing is copied when the buffer is too small. For example, 8 bytes into a 4-byte buffer
    // set *length to 8 and return ZF_ERR_BUFFER_SMALL.
    if (*length < bytes.size()) {
        *length = static_cast<std::uint32_t>(bytes.size());
        return ZF_ERR_BUFFER_SMALL;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    *length = static_cast<std::uint32_t>(bytes.size());
    return ZF_OK;
}

std::string ChipFunctions::Derive(
    std::string_view label, std::string_view extraKey, std::string_view input, std::size_t size)
{
    // The derivation key is the secret followed by AK, DK or nothing. The message is the chip
    // identifier followed by the input, so the same input gives different results on different
    // chips.
    std::string key = m_image.StateBlob(state::kSecret);
    key.append(extraKey);
    std::string data = ChipId();
    data.append(input);
    // The result is cut to `size` bytes, and the local key copy is wiped because it holds the
    // secret.
    std::string derived = DeriveBytes(key, label, data).substr(0, size);
    crypto::Wipe(key);
    return derived;
}

std::string ChipFunctions::ChipId()
{
    return m_image.StateBlob(state::kChipId);
}

std::uint32_t ChipFunctions::WriteKey(std::string_view which, const unsigned char* key, std::uint32_t length)
{
    // Only keys of exactly kChipKeySize (16) bytes are stored. No login or session check is made
    // here.
    if (key == nullptr || length != kChipKeySize)
        return ZF_ERR_PARAM;
    m_image.SetStateBlob(which, std::string_view(reinterpret_cast<const char*>(key), length));
    return ZF_OK;
}

std::string ChipFunctions::Id(std::string_view input)
{
    return Derive("id", {}, input, kIdSize);
}

std::string ChipFunctions::Vk(std::string_view input)
{
    return Derive("vk", m_image.StateBlob(state::kAk), input, kVkSize);
}

std::string ChipFunctions::TestCode(std::string_view input)
{
    return Derive("test", m_image.StateBlob(state::kAk), input, kCodeSize);
}

std::string ChipFunctions::SecurityCode(std::string_view input)
{
    return Derive("security", m_image.StateBlob(state::kDk), input, kCodeSize);
}

std::uint32_t ChipFunctions::SelfCheck()
{
    // A fault set in the state fails the check before anything else is looked at.
    if (m_image.StateInt(state::kSelfTestFault) != 0)
        return ZF_ERR_CHIP;
    if (m_image.StateBlob(state::kSecret).size() != 32 || ChipId().size() != kChipIdSize)
        return ZF_ERR_CHIP;
    // The image's database integrity check must return "ok" in its first row.
    auto& check = m_image.Statement("PRAGMA quick_check");
    if (!check.Step() || check.Blob(0) != "ok")
        return ZF_ERR_CHIP;
    return ZF_OK;
}

} // namespace usbkey
