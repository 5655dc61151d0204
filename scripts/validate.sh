#!/usr/bin/env bash
# Runs the plug-in industry's validators on the built bundles and fails when any fails:
#   pluginval at strictness 10 with its editor tests, on the VST3 and on the LV2;
#   Steinberg's VST 3 validator on the VST3.
#   scripts/validate.sh [BUILD_DIR]        (default: build)
# The tools are taken from $PLUGINVAL and $VST3_VALIDATOR, then from PATH, then from
# ../shared/tools next to the checkout. Both are public: pluginval from
# https://github.com/Tracktion/pluginval (releases), the validator from Steinberg's VST 3 SDK
# (https://github.com/steinbergmedia/vst3sdk, target "validator").
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
artefacts="$build/Ovarn_artefacts/Release"
vst3="$PWD/$artefacts/VST3/Ovarn.vst3"
lv2="$PWD/$artefacts/LV2/Ovarn.lv2"

find_tool() {   # variable value, command name
    if [ -n "$1" ]; then echo "$1"; return; fi
    if command -v "$2" >/dev/null 2>&1; then command -v "$2"; return; fi
    if [ -x "../shared/tools/$2" ]; then echo "$PWD/../shared/tools/$2"; return; fi
}

pluginval=$(find_tool "${PLUGINVAL:-}" pluginval)
validator=$(find_tool "${VST3_VALIDATOR:-}" vst3-validator)

missing=0
[ -x "${pluginval:-/nonexistent}" ] || { echo "validate: pluginval not found (set PLUGINVAL or put it on PATH)" >&2; missing=1; }
[ -x "${validator:-/nonexistent}" ] || { echo "validate: vst3-validator not found (set VST3_VALIDATOR or put it on PATH)" >&2; missing=1; }
for bundle in "$vst3" "$lv2"; do
    [ -d "$bundle" ] || { echo "validate: $bundle is not built (run scripts/build.sh)" >&2; missing=1; }
done
[ "$missing" -eq 0 ] || exit 1

# The plug-in writes its default bank into the user's data folder: keep that in a scratch home.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$build/validation"
mkdir -p "$log"

failed=()
run() {   # name, command...
    local name=$1; shift
    echo "== $name"
    if HOME="$scratch" "$@" >"$log/$name.log" 2>&1; then
        tail -n 3 "$log/$name.log"
    else
        tail -n 40 "$log/$name.log"
        failed+=("$name")
    fi
}

run pluginval-vst3 scripts/with-xvfb.sh "$pluginval" --strictness-level 10 --validate "$vst3"
run pluginval-lv2 scripts/with-xvfb.sh "$pluginval" --strictness-level 10 --validate "$lv2"
run vst3-validator "$validator" "$vst3"

if [ ${#failed[@]} -gt 0 ]; then
    echo "validate: FAILED: ${failed[*]} (logs in $log)" >&2
    exit 1
fi
echo "validate: all passed (logs in $log)"
