// Texts of the certificate page's message boxes.
#include "CertPageTips.h"

namespace certs {
namespace {

constexpr const char* kConfirm = "确  认";
constexpr const char* kQuit = "退  出";

TipContent Single(const char* title, std::string message)
{
    return { title, std::move(message), 1, kConfirm, {} };
}

} // namespace

TipContent DeleteQuestion(const std::string& companyName)
{
    // This box passes a buttons value of 3 with two labels. The one-button boxes here pass 1 with
    // an empty second label.
    return { "删除证书", "　　是否要删除 " + companyName + " 企业证书信息？", 3, "确认删除", kQuit };
}

TipContent DeleteResult(int result, const std::string& companyName)
{
    // Success and failure share the title. Only the success text is indented by two ideographic
    // spaces.
    return Single("删除证书",
        result == 0 ? "　　" + companyName + " 企业证书信息删除成功" : companyName + " 企业证书信息删除失败");
}

TipContent PinChanged(const std::string& companyName)
{
    return Single("修改证书密码", companyName + "企业证书密码修改成功");
}

std::optional<TipContent> BackupResult(int result)
{
    switch (result) {
    case 0:
        // A successful backup shows no box at all.
        return std::nullopt;
    case -1:
        return Single("备份证书", "备份证书路径错误！");
    case -2:
        return Single("备份证书", "没有证书可以备份！");
    default:
        // -3 and any other code get the advice to check the save location.
        return Single("备份证书", "备份证书失败，请检查保存位置！");
    }
}

TipContent ImportAgainQuestion()
{
    return { "导入证书文件", "导入证书文件成功", 3, "继续导入证书", kQuit };
}

} // namespace certs
