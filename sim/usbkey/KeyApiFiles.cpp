// File entry points: name and argument checks, then the key's file system.
#include "sim/usbkey/KeyApi.h"

#include "contracts/ZfPrvApi.h"
#include "sim/usbkey/KeyCall.h"
#include "sim/usbkey/KeyFileSystem.h"

#include <optional>

namespace usbkey::api {

std::uint32_t ReadFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t capacity,
    unsigned char* buffer, std::uint32_t* length, std::uint32_t offset)
{
    std::string fileName;
    // The name is checked before the handle, so a bad name is reported even on a bad handle.
    if (std::uint32_t bad = TakeFileName(name, nameLength, fileName))
        return bad;
    // Only the length pointer is checked here. The buffer and capacity are left to the file
    // system.
    if (length == nullptr)
        return ZF_ERR_PARAM;
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) {
        return KeyFileSystem(image, session).Read(fileName, offset, capacity, buffer, length);
    });
}

std::uint32_t WriteFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t dataLength,
    const unsigned char* data, bool atOffset, std::uint32_t offset)
{
    std::string fileName;
    if (std::uint32_t bad = TakeFileName(name, nameLength, fileName))
        return bad;
    // Null data is accepted only with zero length, and becomes an empty view.
    if (data == nullptr && dataLength != 0)
        return ZF_ERR_PARAM;
    // Oversized data is refused as ZF_ERR_NO_SPACE before the key is used.
    if (dataLength > ZF_MAX_FILE_SIZE)
        return ZF_ERR_NO_SPACE;
    std::string_view bytes(reinterpret_cast<const char*>(data), data ? dataLength : 0);
    // Without atOffset, std::nullopt is passed and `offset` is ignored.
    std::optional<std::uint32_t> where = atOffset ? std::optional<std::uint32_t>(offset) : std::nullopt;
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) {
        return KeyFileSystem(image, session).Write(fileName, bytes, where);
    });
}

std::uint32_t CreateFile(Handle handle, const char* name, std::uint32_t nameLength, std::uint32_t size,
    std::uint32_t type, std::uint32_t readRight, std::uint32_t writeRight)
{
    std::string fileName;
    if (std::uint32_t bad = TakeFileName(name, nameLength, fileName))
        return bad;
    return RunOnKey(handle, [&](KeyImage& image, KeySession& session) {
        // Size, type and rights are passed on unchecked.
        return KeyFileSystem(image, session).Create(fileName, size, type, readRight, writeRight);
    });
}

std::uint32_t SelectRoot(Handle handle)
{
    // Its result is whatever RunOnKey returns for a body that always returns ZF_OK.
    return RunOnKey(handle, [](KeyImage&, KeySession&) -> std::uint32_t { return ZF_OK; });
}

} // namespace usbkey::api
