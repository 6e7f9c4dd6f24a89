// The diagnostics report's texts, and its archive written with minizip.
#include "envcheck/DiagnosticsReport.h"

#include "config/Log.h"
#include "config/ParamConfig.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"
#include "platform/Paths.h"

#include <zip.h>

#include <cstdio>

namespace envcheck {
namespace {

// Tesker's log, where the key library writes it.
constexpr const char* kKeyLibraryLog = "c:\\zflog\\Tesker.log";

std::string TimeText(const platform::LocalTime& time)
{
    // Fields are zero-padded, so a month of 5 prints as "05".
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day,
        time.hour, time.minute, time.second);
    return text;
}

const char* StateText(int state)
{
    // Any state other than passed or unknown, STATE_FAILED included, gives the failed text.
    switch (state) {
    case STATE_PASSED:
        return "通过";
    case STATE_UNKNOWN:
        return "无法确定";
    default:
        return "失败";
    }
}

std::string Summary(const DiagnosticsFacts& facts)
{
    std::string text = "Velmora 诊断信息\n生成时间: " + TimeText(platform::NowLocal()) + "\n\n";
    text += "Corvane 版本: " + facts.programVersion + "\n";
    text += "证书控件版本: " + (facts.controlVersion.empty() ? std::string("未安装") : facts.controlVersion)
        + "\n";
    text += "操作系统: " + facts.osName + " " + std::to_string(facts.osBits) + "位\n";
    // Three outcomes: no value (no control), true (inserted) and false (not inserted).
    text += "USBKey状态: "
        + std::string(!facts.keyPresent ? "未知(证书控件未安装)"
                : *facts.keyPresent     ? "已插入"
                                        : "未插入")
        + "\n";
    text += "默认浏览器: " + (facts.defaultBrowser.empty() ? std::string("未知") : facts.defaultBrowser)
        + "\n";
    text += "已安装的浏览器:\n";
    for (int i = 0; i < facts.browsers.count; ++i) {
        const BrowserEntry& entry = facts.browsers.entries[i];
        // Each browser line holds the name, the four version parts joined by dots, then the
        // command path.
        text += "  " + entry.name + " " + std::to_string(entry.versions[0]) + "."
            + std::to_string(entry.versions[1]) + "." + std::to_string(entry.versions[2]) + "."
            + std::to_string(entry.versions[3]) + " " + entry.commandPath + "\n";
    }
    text += "\n环境检测结果:\n";
    for (const EnvCheckRow& row : facts.rows) {
        text += "[" + std::string(StateText(row.state)) + "] " + row.text;
        if (!row.action.empty())
            text += " (" + row.action + ")";
        text += "\n";
    }
    return text;
}

// The [Param] section as it stands in config.ini.
std::string ParamSection()
{
    // A config file that cannot be read is parsed as empty, so the section is then just the
    // "[Param]" header; a key without a value is written as "key=".
    const platform::IniDocument ini
        = platform::IniDocument::Parse(platform::ReadWholeFile(ConfigFilePath()).value_or(""));
    std::string text = "[Param]\n";
    for (const std::string& key : ini.Keys("Param"))
        text += key + "=" + ini.Get("Param", key).value_or("") + "\n";
    return text;
}

std::string LogTail(const std::string& path)
{
    // A log that cannot be read gives an empty tail.
    return LastLines(platform::ReadWholeFile(path).value_or(""), kReportLogLines);
}

bool AddEntry(zipFile zip, const ReportEntry& entry, const platform::LocalTime& now)
{
    zip_fileinfo info {};
    info.tmz_date.tm_year = static_cast<unsigned>(now.year);
    // minizip's tm_mon counts January as 0, so the month is shifted down by one, while tm_year
    // takes the full year.
    info.tmz_date.tm_mon = static_cast<unsigned>(now.month - 1);
    info.tmz_date.tm_mday = static_cast<unsigned>(now.day);
    info.tmz_date.tm_hour = static_cast<unsigned>(now.hour);
    info.tmz_date.tm_min = static_cast<unsigned>(now.minute);
    info.tmz_date.tm_sec = static_cast<unsigned>(now.second);
    if (zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
            Z_DEFAULT_COMPRESSION)
        != ZIP_OK)
        return false;
    const bool written
        = zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())) == ZIP_OK;
    // The entry is closed even after a failed write, and both the close and the write must have
    // succeeded.
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

std::string LastLines(std::string_view text, std::size_t count)
{
    // A count of zero returns nothing, even for a non-empty text.
    if (count == 0)
        return {};
    std::size_t start = text.size();
    // A line end at the very end closes the last line; it does not start another.
    std::size_t searchFrom = text.ends_with('\n') ? text.size() - 1 : text.size();
    for (std::size_t lines = 0; lines < count; ++lines) {
        const std::size_t newline
            = searchFrom == 0 ? std::string_view::npos : text.rfind('\n', searchFrom - 1);
        // When the text has fewer lines than asked for, all of it is returned.
        if (newline == std::string_view::npos)
            return std::string(text);
        start = newline + 1;
        searchFrom = newline;
    }
    return std::string(text.substr(start));
}

std::vector<ReportEntry> DiagnosticsEntries(const DiagnosticsFacts& facts, const SecretScrubber& scrubber)
{
    // Every entry, the generated summary included, passes through the scrubber before it reaches
    // the archive.
    return {
        { "report.txt", scrubber.Scrub(Summary(facts)) },
        { "config.ini", scrubber.Scrub(ParamSection()) },
        { "corvane.log", scrubber.Scrub(LogTail(LogFilePath())) },
        { "Tesker.log", scrubber.Scrub(LogTail(platform::MapFixedPath(kKeyLibraryLog))) },
    };
}

bool WriteDiagnosticsReport(const std::string& zipPath, const DiagnosticsFacts& facts)
{
    const std::vector<ReportEntry> entries = DiagnosticsEntries(facts, SecretScrubber(ProgramSecrets()));
    // APPEND_STATUS_CREATE makes a new archive at the path.
    zipFile zip = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    const platform::LocalTime now = platform::NowLocal();
    bool ok = true;
    for (const ReportEntry& entry : entries)
        ok = ok && AddEntry(zip, entry, now);
    // The archive is closed even after a failure, and a failed archive is then deleted so no
    // partial file remains.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        platform::RemoveFile(zipPath);
    return ok;
}

} // namespace envcheck
