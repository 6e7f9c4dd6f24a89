// Token API calls shared by the export families.
#include "KeyAccess.h"

#include "TokenApi.h"

#include <cstring>

namespace tesker {

std::int32_t ReadKeyFile(KeyHandle key, std::string_view name, std::uint32_t capacity, std::string& data)
{
    // The buffer is sized to `capacity` before the call so the token can write up to that many
    // bytes into it.
    data.assign(capacity, '\0');
    std::uint32_t length = 0;
    const std::uint32_t rv = Token().Usb_ReadFile(key, name.data(), static_cast<std::uint32_t>(name.size()),
        capacity, reinterpret_cast<unsigned char*>(data.data()), &length);
    // On success the reported length is clamped to `capacity`; on any nonzero status `data` is
    // emptied, so callers never see stale or partial bytes.
    data.resize(rv == 0 ? std::min(length, capacity) : 0);
    return static_cast<std::int32_t>(rv);
}

std::int32_t WriteKeyFile(KeyHandle key, std::string_view name, std::string_view data)
{
    return static_cast<std::int32_t>(
        Token().Usb_WriteFile(key, name.data(), static_cast<std::uint32_t>(name.size()),
            static_cast<std::uint32_t>(data.size()), reinterpret_cast<const unsigned char*>(data.data())));
}

std::uint32_t RawCommand(KeyHandle key, const std::vector<std::uint8_t>& command,
    std::vector<std::uint8_t>* response, std::uint32_t capacity)
{
    std::vector<std::uint8_t> scratch;
    // Without a caller buffer the response lands in `scratch` and is discarded; with capacity 0 a
    // null buffer is passed.
    std::vector<std::uint8_t>& out = response != nullptr ? *response : scratch;
    out.assign(capacity, 0);
    std::uint32_t length = capacity;
    const std::uint32_t status = Token().Usb_ZfKey_Command_Api(key, command.data(),
        static_cast<std::uint32_t>(command.size()), out.empty() ? nullptr : out.data(), &length);
    // `length` goes in as the buffer size and comes back as the bytes written, so the resize trims
    // the unused tail.
    out.resize(std::min(length, capacity));
    return status;
}

std::uint32_t ReadLoginCounter(KeyHandle key, LoginCounter& counter)
{
    std::vector<std::uint8_t> response;
    const std::uint32_t status = RawCommand(key, { 0x12, 0x08, 0x00, 0x00, 0x08 }, &response, 8);
    if (status == kStatusOk) {
        // The counter is changed only on the OK status; a short response leaves its remaining
        // bytes zero.
        counter.fill(0);
        std::memcpy(counter.data(), response.data(), std::min<std::size_t>(response.size(), counter.size()));
    }
    return status;
}

std::uint32_t WriteLoginCounter(KeyHandle key, const LoginCounter& counter)
{
    constexpr std::uint8_t kHeader[] = { 0x12, 0x08, 0x01, 0x00, 0x08 };
    std::vector<std::uint8_t> command(sizeof kHeader + counter.size());
    std::memcpy(command.data(), kHeader, sizeof kHeader);
    std::memcpy(command.data() + sizeof kHeader, counter.data(), counter.size());
    return RawCommand(key, command);
}

std::string DocumentText(const std::string& data)
{
    // Construction from c_str stops at the first NUL, dropping the zero fill that ReadKeyFile's
    // `capacity`-sized buffer leaves after the document.
    return std::string(data.c_str());
}

} // namespace tesker
