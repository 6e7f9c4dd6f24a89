#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo: Corvane against the stand-ins, all inside sandbox/.
# Corvane starts as the key watcher starts it for an inserted key ("USBKey"), on its certificate page.
# Without a display Corvane runs on a virtual one and its window is saved to sandbox/corvane.png.
# Ending Corvane (tray menu "退出", or Ctrl+C here) stops everything this command started.
# With --guide the demo opens Pellora, the setup guide, instead (sandbox/pellora.png without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
program=Corvane
args=(USBKey)
if [ "${1:-}" = "--guide" ]; then
    program=Pellora
    args=()
fi
root=$PWD
bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

bin=$root/build/bin
if [ ! -x "$bin/$program" ]; then
    echo "The $program program was not built." >&2
    exit 1
fi

sandbox=$root/sandbox
pids=()

# Key watchers that Corvane started in this sandbox (found by program file and runtime folder).
sandbox_watchers() {
    local proc exe
    for proc in /proc/[0-9]*; do
        exe=$(readlink "$proc/exe" 2>/dev/null) || continue
        [ "$exe" = "$bin/Nelvix" ] || continue
        tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$sandbox/run" && echo "${proc#/proc/}"
    done
    return 0
}

# The key watcher first, so that it cannot start Corvane again; then the rest, newest first.
stop_all() {
    local pid
    for pid in $(sandbox_watchers); do
        kill "$pid" 2>/dev/null || true
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    pids=()
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# A fresh sandbox each run: system root, home, XDG folders and temporary files.
rm -rf "$sandbox"
mkdir -p "$sandbox"/{sysroot,home/.local/share,home/.config,home/.cache,home/Downloads,run,tmp}
chmod 700 "$sandbox/run"
export VELMORA_SYSROOT=$sandbox/sysroot
export HOME=$sandbox/home
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CONFIG_HOME=$HOME/.config
export XDG_CACHE_HOME=$HOME/.cache
export XDG_DOWNLOAD_DIR=$HOME/Downloads
export XDG_RUNTIME_DIR=$sandbox/run
export TMPDIR=$sandbox/tmp

# The CA web service on a free loopback port, with the demo data set; it makes its data folder private
# and writes its admin token there (admin.token).
"$bin/caservice" seed --data "$sandbox/ca" >/dev/null
"$bin/caservice" --data "$sandbox/ca" --port 0 >"$sandbox/caservice.out" 2>"$sandbox/caservice.err" &
pids+=($!)
base=""
for _ in $(seq 100); do
    base=$(head -n 1 "$sandbox/caservice.out" 2>/dev/null || true)
    [ -n "$base" ] && break
    sleep 0.1
done
if [ -z "$base" ]; then
    echo "caservice did not start:" >&2
    cat "$sandbox/caservice.err" >&2
    exit 1
fi
port=${base##*:}
echo "caservice: $base (data in $sandbox/ca)"

# The CA control stand-in, installed in its folder under the system root and registered.
sh sim/cacontrol/install-cacontrol.sh "$bin" >/dev/null
echo "CA control: installed in $VELMORA_SYSROOT/opt/NorvaleControlNew and registered"

# A virtual USB key, inserted. It carries a certificate of the first demo taxpayer, whose company has the
# cloud service.
if [ -x "$bin/zfkey" ]; then
    "$bin/zfkey" create "$sandbox/key.img" >/dev/null
    "$bin/cacert" --data "$sandbox/ca" --tax 91350100MA8T2K4X1Q --name 福州榕安软件科技有限公司 \
        --out "$sandbox/keyset" >/dev/null
    "$bin/zfkey" provision "$sandbox/key.img" "$sandbox/keyset" >/dev/null
    "$bin/zfkey" insert "$sandbox/key.img" >/dev/null
    echo "USB key: $sandbox/key.img inserted, with a certificate of 91350100MA8T2K4X1Q"
fi

# The service's publisher key beside Corvane: a self-update runs only when its signature verifies.
cp "$sandbox/ca/publisher/publisher.pem" "$bin/publisher.pem"

# A file certificate of the second demo taxpayer (it expires in 20 days), imported into the CA control as the
# certificate page imports a set found on disk: the four files in Base64, with the control's PIN.
"$bin/cacert" --data "$sandbox/ca" --tax 91350200MA2Y7H3N5E --name 厦门鹭海贸易有限公司 \
    --out "$sandbox/fileset" >/dev/null
set_file() { base64 -w 0 "$sandbox/fileset/$1"; }
imported=$("$bin/comhost" Control2.CAImpl2.1 ImportCertbyID 91350200MA2Y7H3N5E 1 "$(set_file SignCert.cer)" \
    "$(set_file SignPriKey.key)" "$(set_file EncCert.cer)" "$(set_file EncPriKey.key)" 30583058)
echo "File certificate of 91350200MA2Y7H3N5E: $imported"

# config.ini beside Corvane points at the service.
cat >"$bin/config.ini" <<EOF
[Param]
serverName=127.0.0.1
serverPort=$port
EOF
# Pellora.ini beside Pellora: its deployment values point it at the service too.
printf '[Deployment]\nserverName=127.0.0.1\nserverPort=%s\n' "$port" >"$bin/Pellora.ini"

if [ -z "${DISPLAY:-}" ]; then
    # A virtual display; Corvane saves its window a second after it is first drawn.
    exec 3>"$sandbox/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$sandbox/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$sandbox/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n 1 "$sandbox/display")
    shot=$sandbox/${program,,}.png
    (cd "$bin" && VELMORA_SCREENSHOT=$shot exec "./$program" "${args[@]}") >"$sandbox/${program,,}.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 600); do
        [ -s "$shot" ] && break
        sleep 0.1
    done
    if [ ! -s "$shot" ]; then
        echo "$program did not show its window; see $sandbox/${program,,}.out" >&2
        exit 1
    fi
    echo "No display: $program ran on a virtual one; its main window is saved in $shot"
    exit 0
fi

echo "$program: starting (end it from its tray menu or close button, or with Ctrl+C here)"
(cd "$bin" && exec "./$program" "${args[@]}") &
pids+=($!)
wait "${pids[-1]}" || true
