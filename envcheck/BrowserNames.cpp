// Browser names: the canonical word table and the order of the shown list.
#include "SysInfo.h"

#include "platform/Text.h"

namespace {

// The first word found in the lower-cased text wins.
constexpr std::string_view kBrowserWords[]
    = { "ie", "chrome", "safari", "firefox", "opera", "uc", "360", "qq", "baidu" };
constexpr int kShownBrowsers = 5;

} // namespace

int CSysInfo::NormaliseBrowserName(std::string& text)
{
    const std::string lower = platform::ToLowerAscii(text);
    // Words are tried in table order and matched anywhere in the lower-cased text, so a text
    // holding "ie" maps to "ie" even when a later word such as "chrome" also appears in it.
    for (std::string_view word : kBrowserWords) {
        if (lower.find(word) != std::string::npos) {
            text = std::string(word);
            return 1;
        }
    }
    // No word matched: the text is left as it was.
    return 0;
}

BrowserList CSysInfo::OrderBrowsers(const BrowserList& list)
{
    // Five or fewer entries come back unchanged and in their own order.
    if (list.count <= kShownBrowsers)
        return list;
    auto firstContaining = [&](std::string_view word) {
        for (int i = 0; i < list.count; ++i)
            if (list.entries[i].name.find(word) != std::string::npos)
                return i;
        return -1;
    };
    const int ie = firstContaining("ie");
    const int chrome = firstContaining("chrome");
    BrowserList ordered;
    auto take = [&](int index) {
        if (index >= 0 && ordered.count < kShownBrowsers)
            ordered.entries[ordered.count++] = list.entries[index];
    };
    // The first entry containing "ie" and the first containing "chrome" lead, then the rest in
    // list order until five are taken; with seven entries, "ie" at 2 and "chrome" at 6, the result
    // is entries 2, 6, 0, 1, 3.
    take(ie);
    take(chrome);
    for (int i = 0; i < list.count; ++i)
        if (i != ie && i != chrome)
            take(i);
    return ordered;
}
