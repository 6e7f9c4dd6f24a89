#!/bin/sh
# Installs the stand-in into a temporary system root with the install script, drives it with comhost,
# unregisters it with comreg.   InstallAndCallTest.sh <build bin folder> <install script>
set -eu
bin=$1
script=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export VELMORA_SYSROOT="$root/sysroot" HOME="$root/home" XDG_DATA_HOME="$root/home/.local/share" \
    XDG_CONFIG_HOME="$root/home/.config" XDG_RUNTIME_DIR="$root/run" TMPDIR="$root/tmp"
mkdir -p "$VELMORA_SYSROOT" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"

expect() {
    if [ "$1" != "$2" ]; then
        echo "expected [$2], got [$1]" >&2
        exit 1
    fi
}

unregistered=$("$bin/comhost" Control2.CAImpl2.1 GetVersion || true)
expect "$unregistered" "HRESULT 0x800401F3"

sh "$script" "$bin" >/dev/null
test -f "$VELMORA_SYSROOT/opt/NorvaleControlNew/libCAControl.so"
expect "$("$bin/comhost" Control2.CAImpl2.1 GetVersion)" "2.1.0.1"
expect "$("$bin/comhost" Control2.CAImpl2.1 QueryUsbKey "")" "1"
# An argument "-" is read from standard input, where a PIN is out of sight of other users.
expect "$(printf '数据\n' | "$bin/comhost" Control2.CAImpl2.1 writeData 7 -)" "OK"
expect "$("$bin/comhost" Control2.CAImpl2.1 readData 7)" "数据"
expect "$("$bin/comhost" Control2.CAImpl2.1 GetCert 1 || true)" "HRESULT 0x8002000E"
expect "$("$bin/comhost" Control2.CAImpl2.1 NoSuchMethod || true)" "HRESULT 0x80020006"
case "$(printf '30583058\n' | "$bin/comhost" Control2.CAImpl2.1 GetAllCertInfoEX - UNKNOWN1)" in
"##"*) ;;
*) echo "unknown tax number answered no ## text" >&2; exit 1 ;;
esac

"$bin/comreg" /s /u "$VELMORA_SYSROOT/opt/NorvaleControlNew/libCAControl.so"
expect "$("$bin/comhost" Control2.CAImpl2.1 GetVersion || true)" "HRESULT 0x800401F3"
