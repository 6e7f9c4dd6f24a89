// The certificate download engine.
#include "CertDownload.h"

#include "certs/CertArchive.h"
#include "certs/CertCoding.h"
#include "certs/CertDownRequest.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "config/Log.h"
#include "platform/DataFolders.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <vector>

namespace certs {
namespace {

// Byte limit passed to ReadFileNoFollow for each extracted file.
constexpr std::size_t kMaxImportBytes = 2048;
// If a read returns at most 2048 bytes, the Base64 text is 2732 characters plus 43 line feeds plus
// a NUL (2776 bytes), which fits.
constexpr std::size_t kEncodeBuffer = 4096;

// 0 when the field is well formed, else the code for a non-ASCII byte or a space, whichever comes first.
int CheckField(const std::string& text, int nonAscii, int space)
{
    // The first offending character decides. In "A B" followed by a non-ASCII byte, the space
    // comes first and its code is returned.
    for (unsigned char c : text) {
        if (c >= 0x80)
            return nonAscii;
        if (c == ' ')
            return space;
    }
    return 0;
}

int CheckInput(const CertDownloadInput& input)
{
    if (int code = CheckTaxIdField(input.taxId))
        return code;
    if (int code = CheckDownCodeField(input.downCode))
        return code;
    // The check code is compared only after both fields pass, so field errors are reported first.
    return CheckCodeMatches(input.enteredCheckCode, input.currentCheckCode) ? 0 : -3;
}

// Reads the first 2048 bytes of each extracted file and imports them; -8 or -9 on failure.
int ImportExtracted(CertFacade& facade, const std::string& folder, const std::string& taxId)
{
    std::array<std::string, 4> texts;
    // texts[i] fills the importCert parameter in position i (encCert, encPriKey, signCert,
    // signPriKey), so kCertSetFiles must list the files in that order.
    for (std::size_t i = 0; i < kCertSetFiles.size(); ++i) {
        std::optional<std::string> bytes
            = platform::ReadFileNoFollow(platform::JoinPath(folder, kCertSetFiles[i]), kMaxImportBytes);
        if (!bytes)
            return -8;
        std::array<char, kEncodeBuffer> buffer {};
        const int length = encodeCertFile(reinterpret_cast<const unsigned char*>(bytes->data()),
            bytes->size(), buffer.data(), buffer.size());
        if (length < 0)
            return -8;
        texts[i].assign(buffer.data(), static_cast<std::size_t>(length));
    }
    const int result = facade.importCert(taxId, texts[0], texts[1], texts[2], texts[3]);
    // A full list (-5) becomes -9, the six-certificate message. Any other nonzero result becomes
    // -8.
    if (result == -5)
        return -9;
    return result == 0 ? 0 : -8;
}

} // namespace

int CheckTaxIdField(const std::string& taxId)
{
    // The empty test comes first, so an empty field gets -1 rather than 0.
    return taxId.empty() ? -1 : CheckField(taxId, -10, -12);
}

int CheckDownCodeField(const std::string& downCode)
{
    return downCode.empty() ? -2 : CheckField(downCode, -11, -13);
}

bool CheckCodeMatches(const std::string& entered, const std::string& current)
{
    // The drawn code "  1 2 3 4" becomes "1234" and must equal the entry exactly. An empty entry
    // fails even when the drawn text is all spaces.
    std::string drawn = current;
    std::erase(drawn, ' ');
    return !entered.empty() && entered == drawn;
}

int downloadCert(const net::ServiceClient& client, CertFacade& facade, const CertDownloadInput& input,
    const std::string& archiveFolder)
{
    if (int code = CheckInput(input))
        return code;

    std::string resultMsg;
    // Every result other than 1 becomes -4, including getCert's own -1 and -2.
    if (getCert(client, input.taxId, input.downCode, resultMsg) != 1)
        return -4;

    // The buffer is as long as the Base64 text. If the decoded bytes do not fit, Base64Decode
    // returns 0 and this gives -5, as does an empty resultMsg.
    std::vector<unsigned char> archive(resultMsg.size());
    std::size_t size = archive.size();
    // On success, size holds the decoded count, and only that many bytes are written.
    if (archive.empty() || Base64Decode(resultMsg.data(), resultMsg.size(), archive.data(), &size) != 1)
        return -5;

    const std::string programDir = platform::ProgramDataDir();
    // The archive file is named by OneName of the tax number; no extension is added here.
    const std::string zipPath = platform::JoinPath(archiveFolder, OneName(input.taxId));
    if (!platform::ReplaceSecretFile(
            zipPath, std::string_view(reinterpret_cast<const char*>(archive.data()), size)))
        return -6;

    // Extracts into the program data folder, the same folder ImportExtracted reads from and the
    // files are removed from.
    if (!ExtractCertSet(zipPath, programDir))
        return -7;

    // Returning here leaves the extracted files in place.
    if (int code = ImportExtracted(facade, programDir, input.taxId))
        return code;

    bool removed = true;
    for (const char* name : kCertSetFiles)
        removed = platform::RemoveFile(platform::JoinPath(programDir, name)) && removed;
    if (!removed)
        WriteLog("CCertDown 删除下载的文件失败");
    return 0;
}

std::string MakeCheckCode()
{
    // One generator per thread, seeded once from random_device.
    static thread_local std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<int> digit(0, 9);
    // Starting with one space and adding " d" four times gives two leading spaces, as in "  1 2 3
    // 4".
    std::string code = " ";
    for (int i = 0; i < 4; ++i)
        code += " " + std::to_string(digit(generator));
    return code;
}

} // namespace certs
