// Desktop entry values, lists and Exec quoting.
#include "RegistryDesktopEntry.h"

#include "Text.h"

namespace platform::reg {
namespace {

std::string Unescape(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the end is kept as is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps both characters, so "\x" stays "\x".
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

} // namespace

DesktopEntry ReadDesktopEntry(std::string_view content)
{
    DesktopEntry entry;
    bool inGroup = false;
    while (!content.empty()) {
        std::size_t nl = content.find('\n');
        std::string_view line = content.substr(0, nl);
        // The last line is read even without a trailing newline.
        content = nl == std::string_view::npos ? std::string_view() : content.substr(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Only keys in the [Desktop Entry] group count. A later header such as [Desktop Action
            // new] switches them off again.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inGroup || eq == std::string_view::npos)
            continue;
        std::string key(TrimSpaces(line.substr(0, eq)));
        // emplace keeps an existing key, so the first occurrence wins. The value is trimmed before
        // unescaping, so "\s" at either end survives as a space.
        entry.emplace(key, Unescape(TrimSpaces(line.substr(eq + 1))));
    }
    return entry;
}

// foo "a b" c splits into foo, a b and c. A quote starts an argument even if it is empty, so ""
// yields one empty argument.
std::vector<std::string> SplitExec(std::string_view exec)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            // Inside quotes a backslash escapes only " ` $ and \. Before any other character the
            // backslash itself is kept.
            if (c == '\\' && i + 1 < exec.size()
                && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos)
                current += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            // Quoted and unquoted parts join, so a"b c"d becomes the single argument ab cd.
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string QuoteExecArgument(std::string_view argument)
{
    // Produces the form that SplitExec's quoted branch reads back to the same argument.
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string EscapeDesktopValue(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        // " a " becomes "\sa\s". Inner spaces are written plainly.
        case ' ':
            // Blanks at either end would be trimmed by the reader.
            out += i == 0 || i + 1 == text.size() ? "\\s" : " ";
            break;
        default:
            out += text[i];
        }
    }
    return out;
}

bool DesktopListContains(std::string_view list, std::string_view item)
{
    // Items are trimmed and compared with exact case. "Network;WebBrowser;" matches WebBrowser,
    // and the empty item after the last ';' just ends the loop.
    while (!list.empty()) {
        std::size_t semi = list.find(';');
        if (TrimSpaces(list.substr(0, semi)) == item)
            return true;
        list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
    }
    return false;
}

} // namespace platform::reg
