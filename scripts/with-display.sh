#!/usr/bin/env bash
# Runs a command with a virtual X display, for JUCE windows on a machine without a screen.
#   scripts/with-display.sh COMMAND [ARGS...]
# Xvfb alone has no window manager, so the atoms WM_PROTOCOLS and WM_STATE that JUCE's first
# window asks for do not exist yet; they are created before the command runs. When DISPLAY is
# already set (a desktop, or an outer call of this script) the command runs on that display.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] && xprop -root >/dev/null 2>&1; then
    exec "$@"
fi

for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
: "${display:?no free X display number}"

Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT

export DISPLAY="$display"
for _ in $(seq 1 100); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.1
done
xprop -root -f WM_PROTOCOLS 8s -set WM_PROTOCOLS x
xprop -root -f WM_STATE 8s -set WM_STATE x

"$@"
