#!/usr/bin/env bash
# Redraws every embedded image from its sources (tools/art and the window's layout table)
# into resources/. With --check, compares instead and fails when a committed PNG differs.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --target ovarn-art

if [ "${1:-}" = "--check" ]; then
    build/tools/art/ovarn-art --check resources
else
    build/tools/art/ovarn-art resources
fi
