// The raw command set of the key; command files are kept in 4096-byte chunks.
#include "sim/usbkey/CommandInterpreter.h"

#include "contracts/ZfPrvApi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace usbkey {

namespace {

// Each command file is stored as rows keyed by file number and chunk index, each row holding one
// 4096-byte chunk.
constexpr std::uint32_t kChunk = 4096;
constexpr std::uint32_t kMaxTransfer = 65535;
// The file command header is CLA, INS, P1, file number, 0xFF, a 4-byte big-endian offset and a
// 4-byte count, 13 bytes in all. Write data follows it.
constexpr std::uint32_t kFileHeader = 13;

// For example, bytes 00 00 10 01 give 4097.
std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

// Puts response data into the caller's buffer within its capacity.
std::uint32_t Respond(std::string_view data, unsigned char* response, std::uint32_t* responseLength)
{
    // Empty data succeeds even with no buffer; the length is set to 0 when one is given.
    if (data.empty()) {
        if (responseLength != nullptr)
            *responseLength = 0;
        return ZF_SW_OK;
    }
    // When the capacity is too small, nothing is copied and *responseLength is left unchanged.
    if (response == nullptr || responseLength == nullptr || *responseLength < data.size())
        return ZF_SW_WRONG_LE;
    std::memcpy(response, data.data(), data.size());
    *responseLength = static_cast<std::uint32_t>(data.size());
    return ZF_SW_OK;
}

} // namespace

std::uint32_t CommandInterpreter::Run(const unsigned char* command, std::uint32_t length,
    unsigned char* response, std::uint32_t* responseLength)
{
    // Every command must carry at least CLA, INS, P1 and P2.
    if (length < 4)
        return ZF_SW_WRONG_LENGTH;
    std::uint8_t cla = command[0];
    std::uint8_t ins = command[1];
    if (cla == 0x00 && ins == 0xC0)
        return length == 5 ? Respond({}, response, responseLength) : std::uint32_t(ZF_SW_WRONG_LENGTH);
    // CLA picks the group and INS the command within it. An unknown INS in a known class gives
    // ZF_SW_INS_UNKNOWN; an unknown class gives ZF_SW_CLA_UNKNOWN.
    if (cla == 0x12)
        return ins == 0x08 ? LoginCounter(command, length, response, responseLength)
                           : std::uint32_t(ZF_SW_INS_UNKNOWN);
    if (cla == 0x00)
        return ins == 0xD7 || ins == 0xB1 ? CommandFile(command, length, response, responseLength)
                                          : std::uint32_t(ZF_SW_INS_UNKNOWN);
    if (cla == 0x80)
        return ins == 0xFC ? CertificateLock(command, length) : std::uint32_t(ZF_SW_INS_UNKNOWN);
    return ZF_SW_CLA_UNKNOWN;
}

std::uint32_t CommandInterpreter::LoginCounter(const unsigned char* command, std::uint32_t length,
    unsigned char* response, std::uint32_t* responseLength)
{
    // P2 must be 0. P1 is 0 to read and 1 to write.
    if (command[3] != 0x00 || command[2] > 0x01)
        return ZF_SW_WRONG_P1P2;
    bool write = command[2] == 0x01;
    // Byte 4 must be 8. A read is 5 bytes long; a write adds the 8 counter bytes, making 13.
    if (length != (write ? 13u : 5u) || command[4] != 0x08)
        return ZF_SW_WRONG_LENGTH;
    if (write) {
        m_image.SetStateBlob(
            state::kCounter, std::string_view(reinterpret_cast<const char*>(command + 5), 8));
        return Respond({}, response, responseLength);
    }
    std::string counter = m_image.StateBlob(state::kCounter);
    // A counter never written, or stored shorter, reads padded with zeros to 8 bytes.
    counter.resize(8, '\0');
    return Respond(counter, response, responseLength);
}

std::uint32_t CommandInterpreter::CommandFile(const unsigned char* command, std::uint32_t length,
    unsigned char* response, std::uint32_t* responseLength)
{
    if (length < kFileHeader)
        return ZF_SW_WRONG_LENGTH;
    if (command[2] != 0x00 || command[4] != 0xFF)
        return ZF_SW_WRONG_P1P2;
    // The file number comes from byte 3, and only files 1 and 2 exist.
    std::uint32_t file = command[3];
    if (file != 1 && file != 2)
        return ZF_SW_FILE_NOT_FOUND;
    std::uint32_t offset = BigEndian32(command + 5);
    std::uint32_t count = BigEndian32(command + 9);
    bool write = command[1] == 0xD7;
    // A write must be exactly the header plus `count` bytes; a read carries no data.
    if (count == 0 || count > kMaxTransfer || length != kFileHeader + (write ? count : 0))
        return ZF_SW_WRONG_LENGTH;
    // The sum is taken in 64 bits so that an offset near 2^32 cannot wrap. Past the end, a write
    // answers ZF_SW_NO_SPACE and a read ZF_SW_OUT_OF_RANGE.
    if (std::uint64_t(offset) + count > ZF_COMMAND_FILE_SIZE)
        return write ? std::uint32_t(ZF_SW_NO_SPACE) : std::uint32_t(ZF_SW_OUT_OF_RANGE);
    if (write) {
        WriteCommandFile(
            file, offset, std::string_view(reinterpret_cast<const char*>(command + kFileHeader), count));
        return Respond({}, response, responseLength);
    }
    // The capacity is checked before anything is read, so a short buffer is never touched.
    if (response == nullptr || responseLength == nullptr || *responseLength < count)
        return ZF_SW_WRONG_LE;
    ReadCommandFile(file, offset, count, response);
    *responseLength = count;
    return ZF_SW_OK;
}

void CommandInterpreter::WriteCommandFile(std::uint32_t file, std::uint32_t offset, std::string_view data)
{
    auto& select = m_image.Statement("SELECT data FROM command_chunks WHERE file=?1 AND chunk=?2");
    auto& store
        = m_image.Statement("INSERT OR REPLACE INTO command_chunks(file, chunk, data) VALUES(?1, ?2, ?3)");
    // The data is split at chunk edges. For example, offset 4000 with 200 bytes puts 96 bytes at
    // 4000 in chunk 0 and 104 bytes at 0 in chunk 1.
    std::uint32_t done = 0;
    while (done < data.size()) {
        std::uint32_t position = offset + done;
        std::uint32_t chunk = position / kChunk;
        std::uint32_t within = position % kChunk;
        std::uint32_t piece
            = std::min<std::uint32_t>(kChunk - within, static_cast<std::uint32_t>(data.size()) - done);
        std::string bytes;
        // A partial chunk first loads its stored bytes so the rest is kept. A full chunk skips the
        // read, and a missing row starts as zeros.
        if (piece < kChunk) {
            select.Reset().Bind(1, file).Bind(2, chunk);
            if (select.Step())
                bytes = select.Blob(0);
        }
        // Pads stored rows shorter than a chunk, so the replace stays within bounds.
        bytes.resize(kChunk, '\0');
        bytes.replace(within, piece, data.substr(done, piece));
        store.Reset().Bind(1, file).Bind(2, chunk).BindBlob(3, bytes).Run();
        done += piece;
    }
}

void CommandInterpreter::ReadCommandFile(
    std::uint32_t file, std::uint32_t offset, std::uint32_t length, unsigned char* out)
{
    // Zero-filled first, so chunks never written read as zeros.
    std::memset(out, 0, length);
    auto& select = m_image.Statement(
        "SELECT chunk, data FROM command_chunks WHERE file=?1 AND chunk BETWEEN ?2 AND ?3");
    // Selects only the chunks covering offset through offset+length-1. This is computed in 64 bits
    // to avoid wrap.
    select.Bind(1, file).Bind(2, offset / kChunk).Bind(3, (std::uint64_t(offset) + length - 1) / kChunk);
    while (select.Step()) {
        std::uint64_t chunkStart = std::uint64_t(select.Int(0)) * kChunk;
        std::string bytes = select.Blob(1);
        // Copies only the overlap of each chunk with the requested range, placed at its distance
        // from `offset`.
        std::uint64_t from = std::max<std::uint64_t>(chunkStart, offset);
        std::uint64_t to = std::min<std::uint64_t>(chunkStart + bytes.size(), std::uint64_t(offset) + length);
        if (from < to)
            std::memcpy(out + (from - offset), bytes.data() + (from - chunkStart), to - from);
    }
}

std::uint32_t CommandInterpreter::CertificateLock(const unsigned char* command, std::uint32_t length)
{
    // Exactly 5 bytes are needed, ending in 0. P1 must be 0xA1, and P2, 0 or 1, is stored as the
    // lock state.
    if (length != 5 || command[4] != 0x00)
        return ZF_SW_WRONG_LENGTH;
    if (command[2] != 0xA1 || command[3] > 0x01)
        return ZF_SW_WRONG_P1P2;
    m_image.SetStateInt(state::kCertLocked, command[3]);
    return ZF_SW_OK;
}

} // namespace usbkey
