// The texts of the demo installers.
#include "DemoInstallers.h"

namespace caservice {
namespace {

// A text as one single-quoted shell word.
std::string ShellWord(const std::string& text)
{
    // Each quote inside the text becomes '\'', which closes the word, adds an escaped quote and
    // opens it again: it's gives 'it'\''s'.
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

} // namespace

std::string ProgramUpdateScript()
{
    // A raw string literal, so the script's quotes and backslashes stay as written.
    return R"SH(#!/bin/sh
# Program update of the CA stand-in: leaves a marker that it ran.
data="${XDG_DATA_HOME:-$HOME/.local/share}/velmora"
mkdir -p "$data" || exit 1
printf '%s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$*" > "$data/setup-ran" || exit 1
exit 0
)SH";
}

std::string ControlPackageScript(const std::string& binDir)
{
    // binDir goes in as one quoted shell word, so spaces or quotes in the folder's path cannot
    // split or end the source= line. The rest of the script is a raw string.
    return "#!/bin/sh\n"
           "# Control package of the CA stand-in: installs the control and registers it.\n"
           "source="
        + ShellWord(binDir) + R"SH(
target="${VELMORA_SYSROOT}/opt/NorvaleControlNew"
if [ ! -f "$source/libCAControl.so" ]; then
    echo "NorvaleControl: $source/libCAControl.so is missing; build the control first" >&2
    exit 3
fi
if [ ! -x "$source/comreg" ]; then
    echo "NorvaleControl: $source/comreg is missing; build the COM tools first" >&2
    exit 4
fi
mkdir -p "$target" || exit 5
cp -f "$source/libCAControl.so" "$target/" || exit 5
if [ -f "$source/libZfPrvApi.so" ]; then
    cp -f "$source/libZfPrvApi.so" "$target/" || exit 5
fi
if ! "$source/comreg" "$target/libCAControl.so"; then
    echo "NorvaleControl: registering $target/libCAControl.so failed" >&2
    exit 6
fi
echo "NorvaleControl: installed in $target"
exit 0
)SH";
}

std::string BrowserInstallerScript()
{
    // command -v true is the last fallback, so the Exec line names an existing program whenever
    // true can be found.
    return R"SH(#!/bin/sh
# Browser installer of the CA stand-in: adds a browser's desktop entry.
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
program="$(command -v x-www-browser || command -v xdg-open || command -v true)"
[ -n "$program" ] || exit 1
mkdir -p "$apps" || exit 1
cat > "$apps/velmora-chrome.desktop" <<EOF || exit 1
[Desktop Entry]
Type=Application
Name=Chrome Standalone
Exec=$program %U
Categories=Network;WebBrowser;
EOF
exit 0
)SH";
}

} // namespace caservice
