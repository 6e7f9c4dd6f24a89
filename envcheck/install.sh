#!/bin/sh
# Installs the CA control package that Corvane downloaded and verified, then starts Corvane again.
#   install.sh PACKAGE [PID]
# PACKAGE is the verified package; Corvane hands it over as an open descriptor (/dev/fd/N), so what runs is
# exactly the file it checked. PID is the Corvane process that is ending: the program starts again once that
# one has gone (after ten seconds at most).
set -u
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 PACKAGE [PID]" >&2
    exit 2
fi
package=$1
pid=${2:-}
folder=$(cd "$(dirname "$0")" && pwd)

"$package"
status=$?
if [ "$status" -ne 0 ]; then
    echo "install.sh: the control package ended with $status" >&2
fi

if [ -n "$pid" ]; then
    tries=0
    while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
fi
if [ -x "$folder/Corvane" ]; then
    (cd "$folder" && exec "$folder/Corvane" >/dev/null 2>&1 &)
fi
exit "$status"
