// The rows of the environment check: texts, states and actions for each probe's answer, the shown browser
// list and the table of Internet Explorer and Chrome.
#include "envcheck/EnvCheckRows.h"
#include "envcheck/EnvCheckHost.h"
#include "envcheck/testsupport/RowPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace envcheck {
namespace {

// A browser's name and major version, the only two facts the cases below vary when building a
// BrowserList.
struct Browser {
    const char* name;
    std::uint16_t major;
};

// Fills a BrowserList in input order, so count ends at browsers.size(). Each entry gets the
// command path "/usr/bin/<name>" and the versions {major, 0, 0, 0}; for example {"ie", 7} becomes
// ie with versions 7.0.0.0.
BrowserList ListOf(const std::vector<Browser>& browsers)
{
    BrowserList list;
    for (const Browser& browser : browsers) {
        // Post-increment takes the next free slot and then counts it, so entry i comes from
        // browsers[i].
        BrowserEntry& entry = list.entries[list.count++];
        entry.name = browser.name;
        entry.commandPath = std::string("/usr/bin/") + browser.name;
        entry.versions = { browser.major, 0, 0, 0 };
    }
    return list;
}

TEST(EnvCheckRowsTest, OsRowAndTheRowsOfAnUnsupportedSystem)
{
    EXPECT_EQ(
        OsRow(1, "Win7", 64), (EnvCheckRow { "操作系统为Win7 64位系统:支持证书操作.", "", STATE_PASSED }));
    EXPECT_EQ(OsRow(0, "Debian GNU/Linux 12 (bookworm)", 32).text,
        "操作系统为Debian GNU/Linux 12 (bookworm) 32位系统:支持证书操作.");
    // The result code alone decides the state. Any result other than -1, here 0 with an old system
    // name, passes.
    EXPECT_EQ(OsRow(0, "Win98", 32).state, STATE_PASSED) << "only -1 fails";
    EXPECT_EQ(OsRow(-1, "", 64), (EnvCheckRow { "操作系统检测失败,请重试!", "", STATE_FAILED }));
    // The four failed rows without an action, in the order of the texts below: all browsers,
    // default browser, control, then control version.
    const std::array<EnvCheckRow, 4> rows = UnsupportedOsRows();
    const char* texts[] = { "全部浏览器检测:不支持当前操作系统!", "默认浏览器检测:不支持当前操作系统!",
        "证书控件检测:不支持当前操作系统!", "控件版本检测:不支持当前操作系统!" };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (EnvCheckRow { texts[i], "", STATE_FAILED })) << i;
}

TEST(EnvCheckRowsTest, TheSixCasesOfInternetExplorerAndChrome)
{
    struct Case {
        std::vector<Browser> browsers;
        std::string text;
        std::string environment;
        int state;
    };
    // The cases pin the rules. IE passes from major 8 on, and 7 or less fails when Chrome is
    // absent. Chrome alone passes. Both present pass even with an old IE. Neither present fails,
    // also for an empty list. The environment is "IE<major>" only when IE is usable, and otherwise
    // "CHROME".
    const Case cases[] = {
        { { { "ie", 11 } }, "安装的浏览器有:ie. ie版本正常，可正常使用.", "IE11", STATE_PASSED },
        { { { "ie", 8 } }, "安装的浏览器有:ie. ie版本正常，可正常使用.", "IE8", STATE_PASSED },
        { { { "ie", 7 } }, "安装的浏览器有:ie. ie版本过低，请升级至IE8以上或安装chrome浏览器.", "CHROME",
            STATE_FAILED },
        { { { "chrome", 42 }, { "firefox", 115 } },
            "安装的浏览器有:chrome,firefox. 已安装chrome，可正常使用.", "CHROME", STATE_PASSED },
        { { { "chrome", 42 }, { "ie", 9 } }, "安装的浏览器有:chrome,ie. ie版本正常，ie和chrome均可使用.",
            "IE9", STATE_PASSED },
        { { { "ie", 6 }, { "chrome", 42 } }, "安装的浏览器有:ie,chrome. ie版本过低，请使用chrome操作.",
            "CHROME", STATE_PASSED },
        { { { "firefox", 115 }, { "opera", 90 } },
            "安装的浏览器有:firefox,opera. ie chrome均未安装，无法使用证书！", "CHROME", STATE_FAILED },
        { {}, "安装的浏览器有:ie chrome均未安装，无法使用证书！", "CHROME", STATE_FAILED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BrowsersRow row = MakeBrowsersRow(0, ListOf(c.browsers));
        EXPECT_EQ(row.row.text, c.text);
        EXPECT_EQ(row.row.state, c.state);
        // The repair action goes with failed rows only; passed rows carry an empty action.
        EXPECT_EQ(row.row.action, c.state == STATE_FAILED ? kRepairNow : "");
        EXPECT_EQ(row.browserEnvironment, c.environment);
    }
    // A probe result of -1 wins over the list: the row fails with the repair action although IE 11
    // is present.
    const BrowsersRow failed = MakeBrowsersRow(-1, ListOf({ { "ie", 11 } }));
    EXPECT_EQ(failed.row, (EnvCheckRow { "全部浏览器检测失败,请重试!", kRepairNow, STATE_FAILED }));
}

TEST(EnvCheckRowsTest, MoreThanFiveBrowsersShowFiveWithInternetExplorerAndChromeFirst)
{
    // With five browsers or fewer, all are shown in the order given; Chrome keeps its fourth
    // place.
    const BrowsersRow five = MakeBrowsersRow(
        0, ListOf({ { "firefox", 115 }, { "opera", 90 }, { "qq", 10 }, { "chrome", 42 }, { "360", 13 } }));
    EXPECT_EQ(five.row.text, "安装的浏览器有:firefox,opera,qq,chrome,360. 已安装chrome，可正常使用.");
    // With six browsers, ie and chrome move to the front and the rest follow in order until five
    // are shown, then "等" is added. Trace: ie, chrome, firefox, opera, qq; 360 is dropped.
    const BrowsersRow six = MakeBrowsersRow(0,
        ListOf({ { "firefox", 115 }, { "opera", 90 }, { "qq", 10 }, { "chrome", 42 }, { "360", 13 },
            { "ie", 11 } }));
    EXPECT_EQ(six.row.text, "安装的浏览器有:ie,chrome,firefox,opera,qq等. ie版本正常，ie和chrome均可使用.");
    EXPECT_EQ(six.browserEnvironment, "IE11");
    // Without Internet Explorer and Chrome the first five stand in their order; the sixth is left out.
    const BrowsersRow others = MakeBrowsersRow(0,
        ListOf({ { "firefox", 115 }, { "opera", 90 }, { "qq", 10 }, { "baidu", 5 }, { "360", 13 },
            { "safari", 16 } }));
    EXPECT_EQ(
        others.row.text, "安装的浏览器有:firefox,opera,qq,baidu,360等. ie chrome均未安装，无法使用证书！");
}

TEST(EnvCheckRowsTest, DefaultBrowserControlAndDriverRows)
{
    // Chrome and ie as default pass; any other name, even a desktop id with dots, is echoed into
    // an advice row with the state unknown and no action.
    EXPECT_EQ(
        DefaultBrowserRow(0, "chrome"), (EnvCheckRow { "默认浏览器为chrome浏览器.", "", STATE_PASSED }));
    EXPECT_EQ(DefaultBrowserRow(0, "ie").state, STATE_PASSED);
    EXPECT_EQ(DefaultBrowserRow(0, "firefox"),
        (EnvCheckRow { "默认浏览器为firefox浏览器,建议设置为ie或chrome以方便使用.", "", STATE_UNKNOWN }));
    EXPECT_EQ(DefaultBrowserRow(0, "org.gnome.Epiphany").text,
        "默认浏览器为org.gnome.Epiphany浏览器,建议设置为ie或chrome以方便使用.");
    // A failed probe gives an empty name here and a failed row with the repair action.
    EXPECT_EQ(
        DefaultBrowserRow(-1, ""), (EnvCheckRow { "默认浏览器检测失败，请重试!", kRepairNow, STATE_FAILED }));

    EXPECT_EQ(ControlRow(true), (EnvCheckRow { "证书控件已安装!", "", STATE_PASSED }));
    EXPECT_EQ(ControlRow(false), (EnvCheckRow { "证书控件未安装,无法使用证书!", kRepairNow, STATE_FAILED }));

    // Only the exact answer "OK" passes. Lower case "ok", an answer starting with "##", and no
    // answer at all each give the same failed row.
    EXPECT_EQ(DriverRow("OK"), (EnvCheckRow { "USBKey驱动程序安装正常!", "", STATE_PASSED }));
    for (const std::optional<std::string>& answer : { std::optional<std::string>("ok"),
             std::optional<std::string>("##未安装"), std::optional<std::string>() })
        EXPECT_EQ(DriverRow(answer), (EnvCheckRow { "未检测到USBKey驱动程序!", kRepairNow, STATE_FAILED }));
}

TEST(EnvCheckRowsTest, VersionRowComparesTheInstalledControlWithTheOfferedOne)
{
    struct Case {
        int result;
        const char* installed;
        const char* offered;
        EnvCheckRow row;
        bool upToDate;
    };
    const Case cases[] = {
        { 0, "2.1.0.1", "2.1.0.1", { "控件版本是最新版.", "", STATE_PASSED }, true },
        { 0, "2.1.0.1", "1.0.0.1", { "控件版本是最新版.", "", STATE_PASSED }, true },
        { 0, "2.1.0.1", "2.1.0.10", { "控件发现新版本,建议更新.", kRepairNow, STATE_FAILED }, false },
        { -1, "2.1.0.1", "9.9", { "控件版本检测失败,请检测网络连接!", "", STATE_UNKNOWN }, false },
    };
    for (const Case& c : cases) {
        const VersionRow row = MakeVersionRow(c.result, c.installed, c.offered);
        EXPECT_EQ(row.row, c.row) << c.offered;
        EXPECT_EQ(row.upToDate, c.upToDate) << c.offered;
    }
}

TEST(EnvCheckRowsTest, TheKeyIsPresentOnlyWhenTheControlAnswersZero)
{
    struct Case {
        std::optional<std::string> answer;
        std::optional<bool> present;
    };
    // "0" means a key is present and any other answer means none; a missing answer stays unknown
    // (nullopt) instead of becoming false.
    const Case cases[]
        = { { "0", true }, { "1", false }, { "##未安装", false }, { std::nullopt, std::nullopt } };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPresentFromAnswer(c.answer), c.present) << c.answer.value_or("(none)");
}

} // namespace
} // namespace envcheck
