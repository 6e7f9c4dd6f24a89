#!/bin/sh
# Installs the CA control stand-in: copies libCAControl.so (and the token library libZfPrvApi.so when it
# lies beside it) into the control's install folder and registers it with comreg.
#   install-cacontrol.sh [--user] <build folder holding libCAControl.so and comreg> [install folder]
# The install folder defaults to $VELMORA_SYSROOT/opt/NorvaleControlNew; --user registers for the current
# user only.
set -eu

scope=machine
if [ "${1:-}" = "--user" ]; then
    scope=user
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 [--user] <build folder> [install folder]" >&2
    exit 2
fi
from=$1
dest=${2:-${VELMORA_SYSROOT:-}/opt/NorvaleControlNew}

if [ ! -f "$from/libCAControl.so" ] || [ ! -x "$from/comreg" ]; then
    echo "$from holds no libCAControl.so and comreg" >&2
    exit 1
fi
mkdir -p "$dest"
install -m 0755 "$from/libCAControl.so" "$dest/libCAControl.so"
if [ -f "$from/libZfPrvApi.so" ]; then
    install -m 0755 "$from/libZfPrvApi.so" "$dest/libZfPrvApi.so"
fi

if [ "$scope" = user ]; then
    "$from/comreg" /n /i:user "$dest/libCAControl.so"
else
    "$from/comreg" "$dest/libCAControl.so"
fi
