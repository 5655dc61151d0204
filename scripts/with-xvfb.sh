#!/usr/bin/env bash
# Runs a command with a virtual X display, so that tests can open real windows, menus,
# call-out boxes and file choosers:  scripts/with-xvfb.sh ctest --test-dir build
# Xvfb has no window manager; JUCE's first window needs the atoms WM_PROTOCOLS and WM_STATE,
# so they are created first. -noreset keeps them when the last client disconnects.
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "with-xvfb: Xvfb is not installed; running without a display" >&2
    exec "$@"
fi

display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "with-xvfb: no free display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 50); do
    DISPLAY="$display" xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY="$display" xprop -root -f WM_PROTOCOLS 8s -set WM_PROTOCOLS x
DISPLAY="$display" xprop -root -f WM_STATE 8s -set WM_STATE x

DISPLAY="$display" "$@"
