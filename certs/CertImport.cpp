// Importing certificate sets from folders.
#include "CertImport.h"

#include "certs/CertCoding.h"
#include "certs/CertFacade.h"
#include "certs/CertFolders.h"
#include "certs/CertReader.h"
#include "config/Log.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <array>
#include <filesystem>
#include <new>

namespace certs {
namespace {

// Above getCertCompanyName's limit of 32, so the name read is cut to at most 255 bytes.
constexpr std::size_t kNameCapacity = 256;

// The Base64 form the control takes, in a buffer of `capacity` bytes (0: twice as long as the file).
std::optional<std::string> Encode(const std::string& bytes, std::size_t capacity)
{
    // Base64 needs about 4/3 of its input, so the default of twice the size leaves room: a
    // 1200-byte file gets 2400 bytes for 1600 characters. A negative length from encodeCertFile
    // counts as failure.
    std::string text(capacity != 0 ? capacity : bytes.size() * 2, '\0');
    const int length = encodeCertFile(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size());
    if (length < 0)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace

CertSetRow ReadCertSetRow(const std::string& folder)
{
    CertSetRow row;
    row.path = folder;
    const std::string encCert = platform::JoinPath(folder, kEncCert);
    // A nonzero result clears the field, so a failed read shows as an empty column.
    if (getCertTaxId(encCert, row.taxId) != 0)
        row.taxId.clear();
    std::size_t capacity = kNameCapacity;
    if (getCertCompanyName(encCert, row.companyName, capacity) != 0)
        row.companyName.clear();
    return row;
}

int importCertSet(
    CertFacade& facade, const std::string& folder, const std::string& taxId, const SetImportLimits& limits)
{
    // Checked before any file is read, so a tax number that is already listed costs no reads.
    if (facade.certExists(taxId) == 1)
        return -3;
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < kCertSetFiles.size(); ++i) {
        std::optional<std::string> bytes
            = platform::ReadFileNoFollow(platform::JoinPath(folder, kCertSetFiles[i]), limits.readBytes);
        if (!bytes)
            return -1;
        texts[i] = std::move(*bytes);
    }
    // '0' is byte 0x30, the DER SEQUENCE tag, so only a binary EncCert.cer gets all four files
    // encoded. Text sets go to the control as they were read.
    if (!texts[0].empty() && texts[0][0] == '0') {
        try {
            for (std::string& text : texts) {
                std::optional<std::string> encoded = Encode(text, limits.encodeCapacity);
                if (!encoded)
                    return -1;
                text = std::move(*encoded);
            }
        } catch (const std::bad_alloc&) {
            WriteLog("CCertifSResultDlg 分配证书内存失败");
            return -1;
        }
    }
    return facade.importCert(taxId, texts[0], texts[1], texts[2], texts[3]);
}

bool CopyToOldCert(const std::string& folder, const std::string& taxId)
{
    const std::string target = platform::JoinPath(OldCertDir(), OneName(taxId));
    if (!platform::MakeDirs(target))
        return false;
    std::error_code ec;
    std::filesystem::copy(folder, target,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing
            | std::filesystem::copy_options::copy_symlinks,
        ec);
    return !ec;
}

std::optional<int> ImportCheckedRows(
    CertFacade& facade, const std::vector<CertSetRow>& rows, std::vector<std::string>* imported)
{
    std::optional<int> outcome;
    for (const CertSetRow& row : rows) {
        if (!row.checked)
            continue;
        outcome = importCertSet(facade, row.path, row.taxId);
        // The first nonzero outcome stops the walk and is returned, so later checked rows are
        // never attempted.
        if (*outcome != 0) {
            WriteLog("CCertifSResultDlg 导入证书失败");
            break;
        }
        // The copy's result is not consulted: a failed copy neither stops the walk nor changes the
        // outcome.
        CopyToOldCert(row.path, row.taxId);
        if (imported)
            imported->push_back(row.path);
    }
    return outcome;
}

} // namespace certs
