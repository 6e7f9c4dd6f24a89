// The download page's texts.
#include "guide/GuideDownload.h"

#include "platform/DataFolders.h"
#include "platform/Paths.h"

#include <array>
#include <utility>

namespace guide {
namespace {

using CodeText = std::pair<int, const char*>;

// The field texts, also the failure texts of these codes.
constexpr std::array<CodeText, 6> kFieldTexts { {
    { -1, "单位税号不能为空！" },
    { -10, "单位税号只能是数字或字母！" },
    { -12, "单位税号中不能包含空格！" },
    { -2, "下载码不能为空！" },
    { -11, "下载码只能是数字或字母！" },
    { -13, "下载码中不能包含空格！" },
} };

// The field texts for the check code end in an ASCII "!". kCheckCodeWrong is also the main
// button's -3, and kImportFailed is both -8 and the last fallback of DownloadFailureText.
constexpr const char* kCheckCodeEmpty = "验证码不能为空!";
constexpr const char* kCheckCodeWrong = "验证码输入错误!";
constexpr const char* kImportFailed = "证书导入失败，请检查证书控件是否安装!";

// Those of the main button carry an ASCII "!".
constexpr std::array<CodeText, 8> kFailureTexts { {
    { -1, "单位税号不能为空!" },
    { -2, "下载码不能为空!" },
    { -3, kCheckCodeWrong },
    { -4, "证书下载失败，请确保网络正常且税号和下载码输入正确!" },
    { -5, "证书解码失败，请重试!" },
    { -6, "证书保存失败，请重试!" },
    { -7, "证书解压失败，请重试!" },
    { -8, kImportFailed },
} };

// A linear scan that gives the first match, or nullptr when the code is absent; callers test for
// nullptr before building a string.
template <std::size_t N> const char* TextOf(const std::array<CodeText, N>& table, int code)
{
    for (const auto& [known, text] : table) {
        if (known == code)
            return text;
    }
    return nullptr;
}

} // namespace

std::string TaxIdFieldText(const std::string& taxId)
{
    // A code not in kFieldTexts gives empty text, which clears the message line.
    const char* text = TextOf(kFieldTexts, certs::CheckTaxIdField(taxId));
    return text ? text : "";
}

std::string DownCodeFieldText(const std::string& downCode)
{
    const char* text = TextOf(kFieldTexts, certs::CheckDownCodeField(downCode));
    return text ? text : "";
}

std::string CheckCodeFieldText(const std::string& entered, const std::string& current)
{
    // An empty entry is reported before any comparison with the current code.
    if (entered.empty())
        return kCheckCodeEmpty;
    return certs::CheckCodeMatches(entered, current) ? "" : kCheckCodeWrong;
}

std::string DownloadButtonText(const certs::CertDownloadInput& input)
{
    // Here the tax number and download code are checked only for emptiness. Their character checks
    // are not repeated.
    if (input.taxId.empty())
        return TextOf(kFailureTexts, -1);
    if (input.downCode.empty())
        return TextOf(kFailureTexts, -2);
    return CheckCodeFieldText(input.enteredCheckCode, input.currentCheckCode);
}

std::string DownloadFailureText(int code)
{
    // kFailureTexts is searched first, so -1 and -2 take the ASCII "!" forms. kFieldTexts then
    // covers -10 to -13; for example, -11 gives "下载码只能是数字或字母！". Any other code, -9 included, gives
    // kImportFailed.
    if (const char* text = TextOf(kFailureTexts, code))
        return text;
    if (const char* text = TextOf(kFieldTexts, code))
        return text;
    // -9 (a full list) cannot happen here: the guide keeps no certificate list.
    return kImportFailed;
}

int DownloadGuideCert(
    const net::ServiceClient& client, certs::CertFacade& facade, const certs::CertDownloadInput& input)
{
    // ProgramDataDir is the folder in which the archive and its unpacked files are placed.
    return certs::downloadCert(client, facade, input, platform::ProgramDataDir());
}

} // namespace guide
