#!/usr/bin/env bash
# fuzz/run.sh [seconds] [target ...]: builds the fuzz targets with clang's libFuzzer, ASan and UBSan into
# build-fuzz/ and runs each (or the named ones, as their folders in fuzz/corpus/ are named) for the given time
# (default 60 s), starting from its corpus in fuzz/corpus/<target>. New inputs go to
# build-fuzz/fuzz-run/<target>/found, a crashing input to build-fuzz/fuzz-run/<target>/crash-*. Prints one line
# per target and exits 1 when any target crashed. Installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: fuzz/run.sh [seconds per target] [target ...]" >&2
    exit 2
fi
shift $(($# > 0 ? 1 : 0))
# Every target has its corpus: a name without one is refused before anything is built.
for target in "$@"; do
    if [ ! -d "fuzz/corpus/$target" ]; then
        echo "fuzz/run.sh: no target $target (the targets: $(ls fuzz/corpus | grep -v README | paste -sd ' '))" >&2
        exit 2
    fi
done

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    echo "fuzz/run.sh: clang++ with libFuzzer is missing; scripts/bootstrap.sh installs it (clang, libclang-rt-dev)" >&2
    exit 2
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzzers -j "${VELMORA_FUZZ_JOBS:-2}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
crashed=0
printf '%-18s %10s %8s %8s  %s\n' target runs cov corpus result
programs=(build-fuzz/bin/fuzz_*)
if [ $# -gt 0 ]; then
    programs=("${@/#/build-fuzz/bin/fuzz_}")
fi
for program in "${programs[@]}"; do
    target=${program##*/fuzz_}
    if [ ! -x "$program" ]; then
        echo "fuzz/run.sh: no target $target" >&2
        exit 2
    fi
    work=build-fuzz/fuzz-run/$target
    mkdir -p "$work/found"
    rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
    # Standard output is closed for the targets: the parsers' own log lines would drown the report.
    status=0
    "$program" -max_total_time="$seconds" -timeout=25 -close_fd_mask=1 -artifact_prefix="$work/" \
        "$work/found" "fuzz/corpus/$target" >"$work/log" 2>&1 || status=$?
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work/log" | tail -1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$work/log" | tail -1)
    corpus=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' "$work/log" | tail -1)
    artifact=$(ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | head -1 || true)
    if [ "$status" -ne 0 ]; then
        crashed=1
        result="CRASH ${artifact:-(no input saved)}, log $work/log"
    else
        result=ok
    fi
    printf '%-18s %10s %8s %8s  %s\n' "$target" "${runs:--}" "${cov:--}" "${corpus:--}" "$result"
done
if [ "$crashed" -ne 0 ]; then
    echo "fuzz/run.sh: crashes found; fix them and add each input to fuzz/corpus/<target>/ as crash-<what>"
    exit 1
fi
echo "fuzz/run.sh: no crash in ${seconds} s per target"
