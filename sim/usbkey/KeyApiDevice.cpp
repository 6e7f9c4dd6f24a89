// Device entry points: raw commands, random bytes, hidden area, clock and chip.
#include "sim/usbkey/KeyApi.h"

#include "contracts/ZfPrvApi.h"
#include "crypto/Wipe.h"
#include "sim/usbkey/ChipFunctions.h"
#include "sim/usbkey/CommandInterpreter.h"
#include "sim/usbkey/HiddenArea.h"
#include "sim/usbkey/KeyCall.h"
#include "sim/usbkey/KeyClock.h"
#include "sim/usbkey/KeyCrypto.h"

#include <cstring>
#include <string>

namespace usbkey::api {

namespace {

// Only views the caller's bytes, so they must stay valid for the call.
std::string_view Bytes(const unsigned char* data, std::uint32_t length)
{
    return std::string_view(reinterpret_cast<const char*>(data), length);
}

// Both outputs are checked before either is written.
bool Fits(const unsigned char* buffer, const std::uint32_t* length, std::uint32_t size)
{
    // A null buffer, null length or capacity below `size` all fail.
    return buffer != nullptr && length != nullptr && *length >= size;
}

} // namespace

std::uint32_t Command(Handle handle, const unsigned char* command, std::uint32_t length,
    unsigned char* response, std::uint32_t* responseLength)
{
    // Only the command pointer is checked here. The interpreter's ZF_SW_ status word becomes the
    // call's result.
    if (command == nullptr)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) {
        // A new interpreter is made per call; all its state lives in the image.
        return CommandInterpreter(image).Run(command, length, response, responseLength);
    });
}

std::uint32_t GenRandom(Handle handle, std::uint32_t count, unsigned char* buffer)
{
    // A zero count with a null buffer passes. A failure of RandomBytes is reported as
    // ZF_ERR_INTERNAL.
    if ((buffer == nullptr && count != 0) || count > ZF_MAX_RANDOM)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage&, KeySession&) -> std::uint32_t {
        return RandomBytes(buffer, count) ? ZF_OK : ZF_ERR_INTERNAL;
    });
}

std::uint32_t HiddenPasswordVerify(Handle handle, const char* password)
{
    if (password == nullptr)
        return ZF_ERR_PARAM;
    // memchr scans at most ZF_MAX_PIN + 1 bytes. No terminator there, or an empty string, gives
    // length 0 and so ZF_ERR_PARAM.
    const void* end = std::memchr(password, '\0', ZF_MAX_PIN + 1);
    std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - password) : 0;
    if (length == 0)
        return ZF_ERR_PARAM;
    // Copied so that it can be wiped after the call, whatever the result.
    std::string text(password, length);
    std::uint32_t result = RunOnKey(handle,
        [&](KeyImage& image, KeySession& session) { return HiddenArea(image, session).Verify(text); });
    crypto::Wipe(text);
    return result;
}

std::uint32_t HiddenWrite(
    Handle handle, std::uint32_t firstBlock, std::uint32_t count, const unsigned char* data)
{
    // Null data, range and access are all checked inside HiddenArea.
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) {
        return HiddenArea(image, session).Write(firstBlock, count, data);
    });
}

std::uint32_t HiddenRead(Handle handle, std::uint32_t firstBlock, std::uint32_t count, unsigned char* data)
{
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) {
        return HiddenArea(image, session).Read(firstBlock, count, data);
    });
}

std::uint32_t SetClock(Handle handle, std::uint32_t year, std::uint32_t month, std::uint32_t day,
    std::uint32_t hour, std::uint32_t minute, std::uint32_t second)
{
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) -> std::uint32_t {
        // Setting the clock needs the hidden area opened in this session by HiddenPasswordVerify.
        if (!session.hiddenOpen)
            return ZF_ERR_DENIED;
        return SetKeyClock(image, ClockFields { year, month, day, hour, minute, second });
    });
}

std::uint32_t GetClock(Handle handle, char* text)
{
    if (text == nullptr)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) -> std::uint32_t {
        std::string clock = KeyClockText(image);
        // Copies the text and its terminator up to the capacity. The last byte is then forced to
        // zero, so a cut text stays terminated.
        std::memcpy(text, clock.c_str(), std::min<std::size_t>(clock.size() + 1, ZF_CLOCK_TEXT_SIZE));
        text[ZF_CLOCK_TEXT_SIZE - 1] = '\0';
        return ZF_OK;
    });
}

std::uint32_t GetChipId(Handle handle, unsigned char* buffer, std::uint32_t* length)
{
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) {
        // PutBytes handles null or small buffers and reports the size needed.
        return PutBytes(ChipFunctions(image).ChipId(), buffer, length);
    });
}

std::uint32_t WriteAk(Handle handle, const unsigned char* key, std::uint32_t length)
{
    // No login or COS state is checked before a key is loaded.
    return RunOnKey(handle,
        [&](KeyImage& image, KeySession&) { return ChipFunctions(image).WriteKey(state::kAk, key, length); });
}

std::uint32_t WriteDk(Handle handle, const unsigned char* key, std::uint32_t length)
{
    return RunOnKey(handle,
        [&](KeyImage& image, KeySession&) { return ChipFunctions(image).WriteKey(state::kDk, key, length); });
}

std::uint32_t GetIdVk(Handle handle, const unsigned char* input, std::uint32_t inputLength, unsigned char* id,
    std::uint32_t* idLength, unsigned char* vk, std::uint32_t* vkLength)
{
    // The length pointers are rejected up front because the size reply below writes through them.
    if (input == nullptr || inputLength != kIdVkInputSize || idLength == nullptr || vkLength == nullptr)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) -> std::uint32_t {
        // If either output fails, both lengths are set to the sizes needed. For example,
        // capacities 8 and 10 become 8 and 16 with ZF_ERR_BUFFER_SMALL, while a null buffer gives
        // ZF_ERR_PARAM.
        if (!Fits(id, idLength, kIdSize) || !Fits(vk, vkLength, kVkSize)) {
            *idLength = kIdSize;
            *vkLength = kVkSize;
            return id && vk ? ZF_ERR_BUFFER_SMALL : ZF_ERR_PARAM;
        }
        ChipFunctions chip(image);
        // Its result is not kept because the size was already checked. The call's status comes
        // from the vk write.
        PutBytes(chip.Id(Bytes(input, inputLength)), id, idLength);
        return PutBytes(chip.Vk(Bytes(input, inputLength)), vk, vkLength);
    });
}

std::uint32_t GetTestCode(Handle handle, const unsigned char* input, std::uint32_t inputLength,
    unsigned char* code, std::uint32_t* codeLength)
{
    if (input == nullptr || inputLength != kCodeInputSize)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) {
        return PutBytes(ChipFunctions(image).TestCode(Bytes(input, inputLength)), code, codeLength);
    });
}

std::uint32_t GetSecurityCode(Handle handle, const unsigned char* input, std::uint32_t inputLength,
    unsigned char* code, std::uint32_t* codeLength)
{
    if (input == nullptr || inputLength != kCodeInputSize)
        return ZF_ERR_PARAM;
    // Output checks are left to PutBytes.
    return RunOnKey(handle, [&](KeyImage& image, KeySession&) {
        return PutBytes(ChipFunctions(image).SecurityCode(Bytes(input, inputLength)), code, codeLength);
    });
}

std::uint32_t SelfCheck(Handle handle)
{
    return RunOnKey(handle, [](KeyImage& image, KeySession&) { return ChipFunctions(image).SelfCheck(); });
}

} // namespace usbkey::api
