// Canonical browser names and the order of the shown list.
#include "envcheck/SysInfo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BrowserNamesTest, FirstWordOfTheTableWins)
{
    struct Case {
        std::string text;
        int result;
        std::string expected;
    };
    const Case cases[] = {
        { "Google Chrome 360", 1, "chrome" },
        { "360Chrome", 1, "chrome" },
        { "IE.HTTP", 1, "ie" },
        { "IEXPLORE.EXE", 1, "ie" },
        { "Mozilla Firefox", 1, "firefox" },
        { "UCBrowser", 1, "uc" },
        { "360se6", 1, "360" },
        { "QQBrowser", 1, "qq" },
        { "BaiduBrowser", 1, "baidu" },
        { "Opera", 1, "opera" },
        { "Safari", 1, "safari" },
        { "Epiphany-Web", 0, "Epiphany-Web" },
        { "", 0, "" },
    };
    for (Case c : cases) {
        std::string text = c.text;
        EXPECT_EQ(CSysInfo::NormaliseBrowserName(text), c.result) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

namespace {

BrowserList ListOf(const std::vector<std::string>& names)
{
    BrowserList list;
    for (const std::string& name : names)
        list.entries[list.count++].name = name;
    return list;
}

std::vector<std::string> NamesOf(const BrowserList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count; ++i)
        names.push_back(list.entries[i].name);
    return names;
}

} // namespace

TEST(BrowserNamesTest, OrderPutsIeAndChromeFirstWhenMoreThanFive)
{
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        { { "firefox", "chrome", "ie" }, { "firefox", "chrome", "ie" } },
        { { "a", "b", "c", "d", "e" }, { "a", "b", "c", "d", "e" } },
        { { "firefox", "opera", "chrome", "qq", "uc", "ie" }, { "ie", "chrome", "firefox", "opera", "qq" } },
        { { "firefox", "opera", "safari", "qq", "uc", "360" }, { "firefox", "opera", "safari", "qq", "uc" } },
        { { "firefox", "opera", "safari", "qq", "uc", "chrome", "baidu" },
            { "chrome", "firefox", "opera", "safari", "qq" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesOf(CSysInfo::OrderBrowsers(ListOf(c.in))), c.out);
}
