// The diagnostics report: what the environment check found, the versions, the system, the browsers, the
// [Param] section and the ends of the logs, secrets removed, in one ZIP archive for the support desk.
#pragma once

#include "envcheck/EnvCheckRow.h"
#include "envcheck/SecretScrubber.h"
#include "envcheck/SysInfo.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace envcheck {

struct DiagnosticsFacts {
    std::vector<EnvCheckRow> rows; // as the page shows them
    std::string programVersion;
    std::string controlVersion; // empty when the control is not installed
    std::string osName;
    int osBits = 0;
    BrowserList browsers;
    std::string defaultBrowser;
    std::optional<bool> keyPresent; // nullopt without a control
};

// How many lines of each log the report keeps (the last ones).
constexpr std::size_t kReportLogLines = 1000;

using ReportEntry = std::pair<std::string, std::string>; // name in the archive, content

// "report.txt" (rows, versions, system, browsers, key), "config.ini" (its [Param] section), "corvane.log" and
// "Tesker.log" (their last lines), each passed through `scrubber`.
std::vector<ReportEntry> DiagnosticsEntries(const DiagnosticsFacts& facts, const SecretScrubber& scrubber);

// Writes the entries, with this program's secrets removed, as a ZIP archive; false when it cannot be written.
bool WriteDiagnosticsReport(const std::string& zipPath, const DiagnosticsFacts& facts);

// The last `count` lines of `text` (a last line without its line end counts).
std::string LastLines(std::string_view text, std::size_t count);

} // namespace envcheck
