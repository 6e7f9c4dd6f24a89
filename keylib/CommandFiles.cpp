// Command files 1 and 2 through raw read and write commands in pieces of 4096 bytes.
#include "Exports.h"

#include "ExportCall.h"
#include "KeyAccess.h"
#include "KeyLog.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tesker {
namespace {

constexpr std::uint32_t kChunk = 4096;
// The read limit is 1536 whole pieces of kChunk.
constexpr std::uint32_t kMaxRead = 6291456;

// Writes the most significant byte first; for example 0x00001000 becomes 00 00 10 00.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Builds 13 bytes: five fixed bytes, then the offset and the length, each in 4 big-endian bytes.
// For example, Header(0xB1, 1, 4096, 4096) gives 00 B1 00 01 FF 00 00 10 00 00 00 10 00.
std::vector<std::uint8_t> Header(
    std::uint8_t instruction, std::uint8_t file, std::uint32_t offset, std::uint32_t length)
{
    std::vector<std::uint8_t> command { 0x00, instruction, 0x00, file, 0xFF };
    PutBigEndian(command, offset);
    PutBigEndian(command, length);
    return command;
}

// Whole pieces from the start, then the remainder at the end; stops at the first status other than 0x9000.
template <typename Piece> std::uint32_t ForEachPiece(std::uint32_t length, Piece piece)
{
    // For a length of 10000, pieces of 4096 go at offsets 0 and 4096, then the 1808 remaining
    // bytes at 8192. A length of 0 sends nothing and answers kStatusOk.
    const std::uint32_t remainder = length % kChunk;
    for (std::uint32_t at = 0; at + kChunk <= length; at += kChunk)
        if (const std::uint32_t status = piece(at, kChunk); status != kStatusOk)
            return status;
    return remainder != 0 ? piece(length - remainder, remainder) : kStatusOk;
}

// Command file 1 for index 2, 2 for index 7; 0 for any other index.
std::uint8_t FileOf(std::uint32_t index)
{
    return index == 2 ? 1 : index == 7 ? 2 : 0;
}

// Logs the device status in hexadecimal and returns that status itself as the export's result.
std::int32_t PieceFailed(ExportCall& call, std::uint32_t status)
{
    char text[32];
    std::snprintf(text, sizeof text, "rv = 0x%X", status);
    KeyLog::Line(text);
    return call.Fail(" Usb_ZfKey_Command_Api", static_cast<std::int32_t>(status));
}

} // namespace

std::int32_t WriteCommandFile(const char* name, void* hKey, std::uint32_t index, std::uint32_t offset,
    const std::uint8_t* content, std::uint32_t length)
{
    ExportCall call(name);
    if (hKey == nullptr)
        return call.NullHandle();
    // Only indexes 2 and 7 reach the device; any other index is refused before content is checked.
    const std::uint8_t file = FileOf(index);
    if (file == 0)
        return call.Refuse(" error dwIndex ......", kArgumentError);
    if (content == nullptr)
        return call.Refuse(" NULL=lpContent", kArgumentError);
    // Each piece carries the absolute offset (offset + at) in its header, followed by that piece's
    // bytes, so content must hold length readable bytes.
    const std::uint32_t status = ForEachPiece(length, [&](std::uint32_t at, std::uint32_t size) {
        std::vector<std::uint8_t> command = Header(0xD7, file, offset + at, size);
        command.insert(command.end(), content + at, content + at + size);
        return RawCommand(hKey, command);
    });
    // A failed piece stops the loop, so the pieces before it stay written on the device.
    return status != kStatusOk ? PieceFailed(call, status) : call.End();
}

std::int32_t ReadCommandFile(const char* name, void* hKey, std::uint32_t index, std::uint32_t offset,
    std::uint8_t* content, const std::uint32_t* length)
{
    ExportCall call(name);
    if (hKey == nullptr)
        return call.NullHandle();
    const std::uint8_t file = FileOf(index);
    if (file == 0)
        return call.Refuse(" error dwIndex ......", kArgumentError);
    if (content == nullptr || length == nullptr)
        return call.Refuse(" NULL=lpContent", kArgumentError);
    // More than the working buffer is refused rather than written past it.
    if (*length > kMaxRead)
        return call.Refuse(" error dwFileLength>6291456 ......", kArgumentError);
    // Zero-filled and sized to the request, so each piece lands at its own position no matter how
    // the device answers.
    std::vector<std::uint8_t> gathered(*length);
    std::vector<std::uint8_t> response;
    const std::uint32_t status = ForEachPiece(*length, [&](std::uint32_t at, std::uint32_t size) {
        // The same response vector is reused for every piece, and each read asks for exactly the
        // piece's size.
        const std::uint32_t rv = RawCommand(hKey, Header(0xB1, file, offset + at, size), &response, size);
        if (rv == kStatusOk)
            std::memcpy(gathered.data() + at, response.data(), std::min<std::size_t>(response.size(), size));
        return rv;
    });
    if (status != kStatusOk)
        return PieceFailed(call, status);
    // The caller's buffer is written only after every piece has succeeded, and it must hold
    // *length bytes.
    std::memcpy(content, gathered.data(), gathered.size());
    return call.End();
}

} // namespace tesker
