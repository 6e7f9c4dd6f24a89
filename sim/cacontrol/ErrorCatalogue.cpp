// errMsg.ini lookup with the built-in catalogue behind it.
#include "ErrorCatalogue.h"

#include "platform/Ini.h"

#include <string_view>

namespace cacontrol {
namespace {

// The capacity passed to the INI read for one value.
constexpr std::size_t kValueCapacity = 2048;
// These macros sit between string literals, so each text below is joined into a single literal at
// compile time and BuiltIn can return a string_view that stays valid for the whole run.
#define CA_SITE "http://" VELMORA_CA_HOST
#define SERVICE_PHONE "如有问题，请拨打客服电话0300-55501234咨询。"

std::string_view BuiltIn(ErrorKey key)
{
    switch (key) {
    case ErrorKey::NO_CERTIFICATE:
        return "##系统检测到您还没有设置证书或证书设置错误，请打开证书助手设置证书。";
    case ErrorKey::WRONG_PASSWORD:
        return "##对不起，证书密码输入错误，请重新输入。";
    case ErrorKey::CERT_EXPIRED:
        return "##尊敬的纳税人，您当前使用的VelmoraCA证书已经过期，无法安全办理网上业务，请尽快到" CA_SITE
               "办理新证书（或到当地Velmora营业厅办理，营业厅办理地址请登录" CA_SITE
               "查询）。如您已经办理了新证书，请在证书助手中下载新的证书。" SERVICE_PHONE;
    case ErrorKey::NOT_INSTALLED:
        return "##"
               "系统检测到您没有安装证书助手或安装错误，请到以下网址下载新的证书助手控件并安装。网址"
               "：" CA_SITE "/ruzovov/statics/apk/Corvane.zip。";
    case ErrorKey::GET_CERT_FAILED:
        return "##获取证书失败，请确认税号等相关信息是否正确。" SERVICE_PHONE;
    case ErrorKey::CONTROL_PASSWORD:
        return "##签名加密失败，原因是：控件密码错误。" SERVICE_PHONE;
    case ErrorKey::BAD_INPUT:
        return "##签名加密失败，原因是：输入参数错误。" SERVICE_PHONE;
    case ErrorKey::SIGN_CERT_FORMAT:
        return "##签名加密失败，原因是：签名证书格式错误。" SERVICE_PHONE;
    case ErrorKey::ENC_CERT_FORMAT:
        return "##签名加密失败，原因是：加密证书格式错误。" SERVICE_PHONE;
    case ErrorKey::PEER_SIGN_CERT:
        return "##签名加密失败，原因是：验证对方签名证书失败。" SERVICE_PHONE;
    case ErrorKey::SIGN_FAILED:
        return "##签名加密失败，原因是：签名失败。" SERVICE_PHONE;
    case ErrorKey::BASE64_FAILED:
        return "##签名加密失败，原因是：base64编解码失败。" SERVICE_PHONE;
    case ErrorKey::ENCRYPT_FAILED:
        return "##加密失败。" SERVICE_PHONE;
    case ErrorKey::KEY_GENERATION_FAILED:
        return "##对称密钥生成失败。" SERVICE_PHONE;
    case ErrorKey::PARSE_FAILED:
        return "##证书解析失败。";
    case ErrorKey::KEY_MISMATCH:
        return "##证书与私钥不匹配。";
    // OTHER, and any number without a case here, such as a key cast from 4 or 12, falls through to
    // the generic text.
    case ErrorKey::OTHER:
        break;
    }
    return "##其他控件的异常情况。";
}

} // namespace

std::string ErrorCatalogue::BuiltInText(ErrorKey key)
{
    // Copies the static text so that callers get an owned string, as Text returns.
    return std::string(BuiltIn(key));
}

std::string ErrorCatalogue::Text(ErrorKey key) const
{
    // The key's enumerator number is the INI key in section "error": CERT_EXPIRED looks up "3".
    // The default is empty, so when it comes back it fails the "##" test below.
    std::string value = platform::ReadIniString(
        m_iniPath, "error", std::to_string(static_cast<int>(key)), "", kValueCapacity);
    if (value.starts_with("##"))
        return value;
    return BuiltInText(key);
}

} // namespace cacontrol
