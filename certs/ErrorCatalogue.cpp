// The control's error catalogue.
#include "ErrorCatalogue.h"

#include "config/Settings.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace certs {
namespace {

// Appended to each message that ends with a contact sentence.
constexpr const char* kServicePhone = "如有问题，请拨打客服电话0300-55501234咨询。";

} // namespace

std::string ErrorCataloguePath(int osBits)
{
    // Any osBits other than 64 gives the plain Program Files form. Either path then goes through
    // MapFixedPath.
    return platform::MapFixedPath(osBits == 64 ? "C:\\Program Files (x86)\\NorvaleControlNew\\errMsg.ini"
                                               : "C:\\Program Files\\NorvaleControlNew\\errMsg.ini");
}

CatalogueAddresses ConfiguredCatalogueAddresses()
{
    const std::string site = ReadSetting(setting::kCaSiteAddress);
    // Without ControlPackageAddress, the package address is the site followed by
    // kControlPackagePath.
    return { site,
        ReadSettingIfSet(setting::kControlPackageAddress)
            .value_or(site + std::string(setting::kControlPackagePath)) };
}

std::vector<std::pair<std::string, std::string>> ErrorCatalogue(const CatalogueAddresses& addresses)
{
    const std::string& site = addresses.caSite;
    const std::string& package = addresses.controlPackage;
    const std::string phone = kServicePhone;
    // Used for key 1 and for keys 19 to 22.
    const std::string noCert = " ##系统检测到您还没有设置证书或证书设置错误，请打开证书助手设置证书。";
    // Prefix of keys 7 to 14, each followed by its reason and the phone sentence.
    const std::string signFailed = " ##签名加密失败，原因是：";

    // The position in this list is the key, so inserting or removing a value renumbers every later
    // key. Key 17 ends without a date, and key 18 carries the rest of that notice; neither has the
    // phone sentence.
    std::vector<std::string> values {
        noCert,
        " ##对不起，证书密码输入错误，请重新输入。",
        " ##尊敬的纳税人，您当前使用的VelmoraCA证书已经过期，无法安全办理网上业务，请尽快到" + site
            + "办理新证书（或到当地Velmora营业厅办理，营业厅办理地址请登录" + site
            + "查询）。如您已经办理了新证书，请在证书助手中下载新的证书。" + phone,
        " ##尊敬的纳税人，您当前使用的VelmoraCA证书即将过期，请尽快到" + site
            + "办理新证书（或到当地Velmora营业厅办理证书，营业厅办理地址请登录" + site
            + "查询），办理完成后，请在证书助手中下载新的证书。" + phone,
        " ##系统检测到您没有安装证书助手或安装错误，请到以下网址下载新的证书助手控件并安装。网址：" + package
            + "。",
        " ##获取证书失败，请确认税号等相关信息是否正确。" + phone,
        signFailed + "控件密码错误。" + phone,
        signFailed + "输入参数错误。" + phone,
        signFailed + "签名证书格式错误。" + phone,
        signFailed + "加密证书格式错误。" + phone,
        signFailed + "验证对方签名证书失败。" + phone,
        signFailed + "验证对方加密证书失败。" + phone,
        signFailed + "签名失败。" + phone,
        signFailed + "base64编解码失败。" + phone,
        " ##加密失败。" + phone,
        " ##对称密钥生成失败。" + phone,
        " ##尊敬的纳税人,您当前使用的VelmoraCA证书即将过期，过期日期为",
        " 为了不影响您安全办理网上业务，请尽快到" + site
            + "办理新证书（或到当地Velmora营业厅办理证书，营业厅办理地址请登录" + site
            + "查询）。办理完成后，请打开证书助手重新下载新证书。",
        noCert,
        noCert,
        noCert,
        noCert,
        " ##证书解析失败。",
        " ##证书与私钥不匹配。",
        " ##其他控件的异常情况。",
    };
    std::vector<std::pair<std::string, std::string>> catalogue;
    for (std::size_t i = 0; i < values.size(); ++i)
        catalogue.emplace_back(std::to_string(i + 1), values[i]);
    return catalogue;
}

void WriteErrorCatalogue(int osBits, const CatalogueAddresses& addresses)
{
    // The catalogue is rebuilt from the addresses on every call and written under section "error".
    platform::WriteIniStrings(ErrorCataloguePath(osBits), "error", ErrorCatalogue(addresses));
}

} // namespace certs
