// Row texts of the environment check, and the browser table.
#include "envcheck/EnvCheckRows.h"

namespace envcheck {
namespace {

constexpr int kShownBrowsers = 5;
constexpr int kUsableIeVersion = 8;

EnvCheckRow Failed(std::string text, bool repair = true)
{
    // A failed row offers kRepairNow unless `repair` is false; a passed row has no action.
    return { std::move(text), repair ? kRepairNow : "", STATE_FAILED };
}

EnvCheckRow Passed(std::string text)
{
    return { std::move(text), "", STATE_PASSED };
}

} // namespace

EnvCheckRow OsRow(int osResult, std::string_view osName, int bits)
{
    // Only -1 fails; any other result passes with the name and bitness.
    if (osResult == -1)
        return Failed("操作系统检测失败,请重试!", false);
    return Passed("操作系统为" + std::string(osName) + " " + std::to_string(bits) + "位系统:支持证书操作.");
}

std::array<EnvCheckRow, 4> UnsupportedOsRows()
{
    return { Failed("全部浏览器检测:不支持当前操作系统!", false),
        Failed("默认浏览器检测:不支持当前操作系统!", false),
        Failed("证书控件检测:不支持当前操作系统!", false),
        Failed("控件版本检测:不支持当前操作系统!", false) };
}

BrowsersRow MakeBrowsersRow(int probeResult, const BrowserList& installed)
{
    // A failed probe still offers the repair and falls back to the Chrome environment.
    if (probeResult != 0)
        return { Failed("全部浏览器检测失败,请重试!"), kChromeEnvironment };
    const BrowserList shown = CSysInfo::OrderBrowsers(installed);
    std::string text = "安装的浏览器有:";
    std::optional<int> ieVersion;
    bool chrome = false;
    for (int i = 0; i < shown.count; ++i) {
        const BrowserEntry& entry = shown.entries[i];
        // Names are joined with ","; `shown` holds at most five.
        text += (i > 0 ? "," : "") + entry.name;
        // Only the first "ie" entry's major version is used.
        if (entry.name == "ie" && !ieVersion)
            ieVersion = entry.versions[0];
        chrome = chrome || entry.name == "chrome";
    }
    if (shown.count > 0)
        text += installed.count > kShownBrowsers ? "等. " : ". ";

    // IE 7 with Chrome passes but sends "CHROME"; IE 7 alone fails; IE 9 sends "IE9" whether or
    // not Chrome is present.
    const bool ieUsable = ieVersion && *ieVersion >= kUsableIeVersion;
    const std::string ieEnvironment = ieVersion ? "IE" + std::to_string(*ieVersion) : "";
    if (ieVersion && !chrome) {
        if (ieUsable)
            return { Passed(text + "ie版本正常，可正常使用."), ieEnvironment };
        return { Failed(text + "ie版本过低，请升级至IE8以上或安装chrome浏览器."), kChromeEnvironment };
    }
    if (ieVersion && chrome) {
        if (ieUsable)
            return { Passed(text + "ie版本正常，ie和chrome均可使用."), ieEnvironment };
        return { Passed(text + "ie版本过低，请使用chrome操作."), kChromeEnvironment };
    }
    if (chrome)
        return { Passed(text + "已安装chrome，可正常使用."), kChromeEnvironment };
    return { Failed(text + "ie chrome均未安装，无法使用证书！"), kChromeEnvironment };
}

EnvCheckRow DefaultBrowserRow(int result, std::string_view name)
{
    if (result == -1)
        return Failed("默认浏览器检测失败，请重试!");
    // Any other name, an empty one included, gives an unknown state with no action.
    if (name != "ie" && name != "chrome")
        return { "默认浏览器为" + std::string(name) + "浏览器,建议设置为ie或chrome以方便使用.", "",
            STATE_UNKNOWN };
    return Passed("默认浏览器为" + std::string(name) + "浏览器.");
}

EnvCheckRow ControlRow(bool installed)
{
    return installed ? Passed("证书控件已安装!") : Failed("证书控件未安装,无法使用证书!");
}

EnvCheckRow DriverRow(const std::optional<std::string>& answer)
{
    // No answer compares unequal to "OK", so it fails, just like any other text.
    return answer == "OK" ? Passed("USBKey驱动程序安装正常!") : Failed("未检测到USBKey驱动程序!");
}

VersionRow MakeVersionRow(int checkResult, std::string_view installedVersion, std::string_view offeredVersion)
{
    if (checkResult == -1)
        return { { "控件版本检测失败,请检测网络连接!", "", STATE_UNKNOWN }, false };
    // A result of 1, the same test the update repair applies to a downloaded package, marks the
    // offered version as newer; any other result counts as up to date.
    if (CSysInfo::CompareVersions(installedVersion, offeredVersion) == 1)
        return { Failed("控件发现新版本,建议更新."), false };
    return { Passed("控件版本是最新版."), true };
}

} // namespace envcheck
