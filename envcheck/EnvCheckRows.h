// The texts, states and actions of the check's rows, from what each probe answered.
#pragma once

#include "envcheck/EnvCheckRow.h"
#include "envcheck/SysInfo.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace envcheck {

// The action text of a failed row that offers its repair.
inline constexpr const char* kRepairNow = "立即修复";
// The browser environment sent with the control's version check when Internet Explorer is not usable.
inline constexpr const char* kChromeEnvironment = "CHROME";

// Row 0 from GetOsName's result and name and the system's bitness; -1 is the failure.
EnvCheckRow OsRow(int osResult, std::string_view osName, int bits);
// Rows 1 to 4 when row 0 failed.
std::array<EnvCheckRow, 4> UnsupportedOsRows();

struct BrowsersRow {
    EnvCheckRow row;
    std::string browserEnvironment; // "IE%d" or "CHROME"
};
// Row 1 from GetInstalledBrowsers' result and list: the names of the ordered list (at most five, Internet
// Explorer and Chrome first), then what Internet Explorer's major version and Chrome allow.
BrowsersRow MakeBrowsersRow(int probeResult, const BrowserList& installed);

// Row 2 from GetDefaultBrowser's result and name.
EnvCheckRow DefaultBrowserRow(int result, std::string_view name);
// Row 3: whether the CA control object exists.
EnvCheckRow ControlRow(bool installed);
// Row 4 from CheckUsbKeyDriver's answer ("OK" passes; no answer fails).
EnvCheckRow DriverRow(const std::optional<std::string>& answer);

struct VersionRow {
    EnvCheckRow row;
    bool upToDate = false;
};
// Row 5 from the version check's result (0 answered, -1 not), the installed control's version and the
// offered one.
VersionRow MakeVersionRow(
    int checkResult, std::string_view installedVersion, std::string_view offeredVersion);

} // namespace envcheck
