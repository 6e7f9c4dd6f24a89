// Reading and writing the parts of desktop entry files that the host bridges use.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::reg {

using DesktopEntry = std::map<std::string, std::string>;

// The keys of the [Desktop Entry] group with their values unescaped (\s \n \t \r \\); the first of a
// repeated key counts. Localised keys ("Name[de]") stay separate keys.
DesktopEntry ReadDesktopEntry(std::string_view content);

// Splits an Exec value into arguments by the quoting rules of desktop entries.
std::vector<std::string> SplitExec(std::string_view exec);
// One argument in double quotes, with " ` $ and \ escaped.
std::string QuoteExecArgument(std::string_view argument);
// A text made fit for a value of the file (backslashes, line breaks, tabs and a leading space escaped).
std::string EscapeDesktopValue(std::string_view text);

// True when the ';'-separated list holds `item`.
bool DesktopListContains(std::string_view list, std::string_view item);

} // namespace platform::reg
