// The download's code table.
#include "CertDownTips.h"

#include <array>

namespace certs {

TipContent CertDownTip(int code)
{
    static constexpr std::array<const char*, 13> kMessages {
        "单位税号不能为空！",
        "下载码不能为空！",
        "验证码输入错误！",
        "证书下载失败，请稍后再试！",
        "证书解码失败，请稍后再试！",
        "证书保存失败，请检查磁盘空间！",
        "证书打开失败，请稍后再试！",
        "证书导入失败，请检查NorvaleVelmoraCA控件是否安装！",
        "证书导入失败，证书助手最多可管理6张证书！",
        "单位税号只能是数字或字母！",
        "下载码只能是数字或字母！",
        "单位税号中不能包含空格！",
        "下载码中不能包含空格！",
    };
    // Code -n maps to index n-1, so -1 gives the first message and -13 the last. Zero, positive
    // codes and codes below -13 get the generic text.
    const bool listed = code <= -1 && code >= -static_cast<int>(kMessages.size());
    return { "下载新证书", listed ? kMessages[static_cast<std::size_t>(-code - 1)] : "下载证书错误！", 1,
        "确  认", {} };
}

} // namespace certs
