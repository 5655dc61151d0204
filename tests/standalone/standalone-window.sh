#!/usr/bin/env bash
# Starts the Standalone build on the current X display and checks that its window appears
# with the plug-in's window inside. Optionally writes a picture of the window.
#   standalone-window.sh <Standalone executable> [picture.png ovarn-screen-grab]
# Exits 77 (skipped) without a display.
set -euo pipefail

app=${1:?usage: standalone-window.sh <Standalone executable> [screenshot.png]}
shot=${2:-}
grab=${3:-}

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: skipped (run under scripts/with-xvfb.sh)"
    exit 77
fi

home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
HOME="$home" XDG_CONFIG_HOME="$home/.config" "$app" >"$home/out.log" 2>&1 &
pid=$!

width=0; height=0; geometry=""
for _ in $(seq 1 150); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the Standalone exited early:"; cat "$home/out.log"; exit 1
    fi
    # the top-level window JUCE names after the plug-in: "Ovarn": (...)  WxH+X+Y
    geometry=$(xwininfo -root -tree 2>/dev/null | grep -E '"Ovarn"' | grep -oE '[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+' | head -1 || true)
    if [ -n "$geometry" ]; then
        size=${geometry%%[+-]*}
        width=${size%x*}; height=${size#*x}
        # it first appears small and takes its size when the plug-in's window is inside
        [ "$width" -ge 371 ] && [ "$height" -ge 683 ] && break
    fi
    sleep 0.1
done

[ -n "$geometry" ] || { echo "no window named Ovarn appeared"; exit 1; }
echo "Standalone window: $geometry"

# the plug-in's window is 371 x 683; the Standalone adds its title and options bar
if [ "$width" -lt 371 ] || [ "$height" -lt 683 ]; then
    echo "the window is smaller than the plug-in's 371 x 683"
    exit 1
fi

sleep 1   # let it paint
if [ -n "$shot" ] && [ -n "$grab" ] && [ -x "$grab" ]; then
    position=${geometry#*[+-]}
    "$grab" "${position%%[+-]*}" "${position#*[+-]}" "$width" "$height" "$shot" && echo "window written to $shot"
fi

kill -0 "$pid" || { echo "the Standalone died while showing its window"; exit 1; }
