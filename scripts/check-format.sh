#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format); changes
# nothing. Checks every tracked or new file, or the files given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

files=()
if [ $# -gt 0 ]; then
    files=("$@")
else
    while IFS= read -r -d '' file; do
        [ -f "$file" ] && files+=("$file")
    done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0

if output=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>&1); then
    exit 0
fi
offenders=$(printf '%s\n' "$output" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$offenders" ]; then
    printf '%s\n' "$output" >&2
    echo "check-format: clang-format failed" >&2
else
    printf '%s\n' "$offenders" | sed 's/^/  /' >&2
    echo "check-format: these files are not formatted; run clang-format -i on them" >&2
fi
exit 1
