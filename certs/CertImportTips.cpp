// The import dialogs' message boxes.
#include "CertImportTips.h"

namespace certs {
namespace {

// Every result box shares this title. Without further arguments it has the single button "确定".
TipContent Result(const char* message, int buttons = 1, const char* first = "确定", const char* second = "")
{
    return { "导入证书结果", message, buttons, first, second };
}

} // namespace

TipContent ManualImportRefused()
{
    return { "手动导入证书", "证书助手导入证书失败!", 1, "确  认", {} };
}

TipContent ImportResultTip(std::optional<int> outcome)
{
    // With no checked row, the box has a buttons value of 3 and a second label, "重新选择".
    if (!outcome)
        return Result("您未选择任何证书，是否继续？", 3, "确　　定", "重新选择");
    switch (*outcome) {
    case 0:
        return Result("证书文件导入成功\r\n初始密码为24682468，请及时修改!");
    case -2:
        return Result("证书文件导入失败,证书控件未安装");
    case -3:
        return Result("证书文件已存在!");
    case -5:
        return Result("证书数量超过最大值", 3, "确　　定", "退  出");
    // -1 and every code not listed above share the generic failure text.
    default:
        return Result("导入证书失败");
    }
}

} // namespace certs
