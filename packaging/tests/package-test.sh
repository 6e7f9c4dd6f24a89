#!/usr/bin/env bash
# The Debian packages without root: builds them, checks them with lintian and their listings, unpacks them
# into a temporary root, runs the maintainer scripts there, and starts Corvane offscreen from the read-only
# program folder against the unpacked caservice. Corvane must show its window, take the service's
# parameters and write only under the test's home; the scripts must register and unregister Morrow.
#   package-test.sh <build folder>
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-package-XXXXXX")
root=$work/sysroot # the unpacked packages
pids=()
# Ends what this test started: its own processes, and the key watcher Corvane starts from the unpacked folder.
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/exe" 2>/dev/null)" = "$root/usr/lib/velmora/Nelvix" ]; then
            kill "${proc#/proc/}" 2>/dev/null || true
        fi
    done
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM PIPE
fail() {
    echo "package test: $*" >&2
    exit 1
}

# 1. The packages, and lintian without errors.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
main=$(echo "$work"/packages/velmora_*.deb)
standins=$(echo "$work"/packages/velmora-standins_*.deb)
[ -f "$main" ] && [ -f "$standins" ] || fail "expected velmora and velmora-standins packages"
lintian --fail-on error "$main" "$standins" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }

# 2. Each file in the package it belongs to.
dpkg-deb -c "$main" >"$work/main.contents"
dpkg-deb -c "$standins" >"$work/standins.contents"
awk '{ print $6 }' "$work/main.contents" >"$work/main.list"
awk '{ print $6 }' "$work/standins.contents" >"$work/standins.list"
expect() {
    local list=$1
    shift
    for path in "$@"; do
        grep -qx "$path" "$work/$list.list" || fail "$list lacks $path"
    done
}
expect_not() {
    local list=$1
    shift
    for path in "$@"; do
        ! grep -qx "$path" "$work/$list.list" || fail "$list holds $path"
    done
}
program=./usr/lib/velmora
mine=(Corvane Nelvix Pellora libTesker.so libMorrow.so comreg comhost reg install.sh resources/128.png)
theirs=(caservice cacert libCAControl.so libZfPrvApi.so zfkey install-cacontrol.sh)
expect main "${mine[@]/#/$program/}" ./usr/bin/Corvane ./usr/bin/Nelvix ./usr/bin/Pellora \
    ./usr/share/applications/velmora-corvane.desktop ./usr/share/applications/velmora-pellora.desktop \
    ./usr/share/icons/hicolor/48x48/apps/velmora.png ./usr/share/icons/hicolor/256x256/apps/velmora.png \
    ./usr/share/doc/velmora/copyright
expect_not main "${theirs[@]/#/$program/}"
expect standins "${theirs[@]/#/$program/}" ./usr/share/doc/velmora-standins/copyright
expect_not standins "${mine[@]/#/$program/}"
grep -q ' ./usr/bin/Corvane -> ../lib/velmora/Corvane$' "$work/main.contents" || fail "/usr/bin/Corvane is no link"
[[ $(dpkg-deb -f "$main" Depends) == *libqt6widgets6* ]] || fail "no library dependencies computed"
[[ $(dpkg-deb -f "$main" Depends) == *libcurl4* ]] || fail "libcurl, opened at the first transfer, is not a dependency"

# 3. Unpacked into a temporary root standing for "/", the program folder read-only.
mkdir -p "$root" "$work"/{home/.local/share,home/.local/state,home/.config,home/Downloads,run,tmp,ca}
chmod 700 "$work/run" "$work/ca" # caservice keeps passwords there: its data folder must be private
dpkg-deb -x "$main" "$root"
dpkg-deb -x "$standins" "$root"
export VELMORA_SYSROOT=$root HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
export XDG_STATE_HOME=$work/home/.local/state XDG_CONFIG_HOME=$work/home/.config
export XDG_DOWNLOAD_DIR=$work/home/Downloads XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
unset XDG_CACHE_HOME DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

scripts=$work/scripts
dpkg-deb -e "$main" "$scripts"
"$scripts/postinst" configure
[ -d "$root/var/log/zflog" ] && [ "$(stat -c %a "$root/var/log/zflog")" = 1733 ] || fail "no shared log folder"
"$root/usr/lib/velmora/reg" query 'HKCR\Morrow.TrGsMonitor.1' >/dev/null || fail "postinst did not register Morrow"
chmod -R a-w "$root/usr"

# 4. caservice from the stand-ins package; the user's config.ini points Corvane at it.
"$root/usr/lib/velmora/caservice" seed --data "$work/ca" >/dev/null
"$root/usr/lib/velmora/caservice" --data "$work/ca" --port 0 >"$work/caservice.out" 2>"$work/caservice.err" &
pids+=($!)
base=""
for _ in $(seq 100); do
    base=$(head -n 1 "$work/caservice.out" 2>/dev/null || true)
    [ -n "$base" ] && break
    sleep 0.1
done
[ -n "$base" ] || { cat "$work/caservice.err" >&2; fail "caservice did not start"; }
data=$XDG_DATA_HOME/velmora
mkdir -p "$data"
printf '[Param]\r\nserverName=127.0.0.1\r\nserverPort=%s\r\n' "${base##*:}" >"$data/config.ini"

# 5. Corvane from the read-only folder, through its link on the search path.
before=$(cd "$root" && find . -printf '%p %s %T@ %m\n' | sort)
shot=$work/corvane.png
VELMORA_SCREENSHOT=$shot "$root/usr/bin/Corvane" >"$work/corvane.out" 2>&1 &
corvane=$!
pids+=("$corvane")
for _ in $(seq 300); do
    [ -s "$shot" ] && grep -q '服务器获取参数及检测新版本结束' "$data/corvane.log" 2>/dev/null && break
    kill -0 "$corvane" 2>/dev/null || { cat "$work/corvane.out" >&2; fail "Corvane ended"; }
    sleep 0.1
done
[ -s "$shot" ] || { cat "$work/corvane.out" >&2; fail "Corvane did not show its window"; }
grep -rqs 'title=NorvaleVelmoraCA证书助手' "$XDG_RUNTIME_DIR/velmora/windows" || fail "the window is not registered"
grep -q '从服务器获取配置参数成功' "$data/corvane.log" || fail "no parameters from the service"
grep -q "msgURL=$base/corvane/servicecenter.html" "$data/config.ini" || fail "the parameters were not kept"
for made in downcert oldcert ypdata.db; do
    [ -e "$data/$made" ] || fail "$made is not in the user's data folder"
done
kill "$corvane"
wait "$corvane" 2>/dev/null || true
after=$(cd "$root" && find . -printf '%p %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2 || true; fail "Corvane wrote into the system root"; }

# 6. Removal unregisters Morrow; purge takes the machine registry and leaves the user's data.
chmod -R u+w "$root/usr"
"$scripts/prerm" remove
! "$root/usr/lib/velmora/reg" query 'HKCR\Morrow.TrGsMonitor.1' >/dev/null 2>&1 || fail "prerm left Morrow registered"
"$scripts/postrm" purge
[ ! -e "$root/var/lib/velmora" ] || fail "purge left the machine registry"
[ -f "$data/ypdata.db" ] && [ -f "$data/config.ini" ] || fail "purge touched the user's data"
echo "package test: passed"
