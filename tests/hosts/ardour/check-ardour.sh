#!/usr/bin/env bash
# Loads the VST2, VST3 and LV2 builds into Ardour 7, headless, and checks what
# it shows of them (check-ardour.lua). Ardour is no build or CI dependency:
# without ardour7-lua the check reports itself skipped (exit 77).
set -euo pipefail

vst2="$1" vst3_bundle="$2" lv2_bundle="$3" renderer="$4" presets="$5" work="$6"
command -v ardour7-lua >/dev/null || { echo "ardour7-lua is not installed: skipped"; exit 77; }
ardour_lib=${ARDOUR_LIB:-/usr/lib/ardour7}

# A fresh home each run: Ardour caches its plug-in scans and the session.
rm -rf "$work"
mkdir -p "$work/home" "$work/lv2" "$work/vst3" "$work/vst"
ln -s "$(cd "$lv2_bundle" && pwd)" "$work/lv2/"
ln -s "$(cd "$vst3_bundle" && pwd)" "$work/vst3/"
ln -s "$(cd "$(dirname "$vst2")" && pwd)/$(basename "$vst2")" "$work/vst/"
export HOME="$work/home" LV2_PATH="$work/lv2" VST3_PATH="$work/vst3" LXVST_PATH="$work/vst"

# Ardour indexes VST plug-ins only through its scanners, which the editor runs.
LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst3-scanner" -f -q "$work/vst3/$(basename "$vst3_bundle")"
LD_LIBRARY_PATH="$ardour_lib" "$ardour_lib/ardour-vst-scanner" -f -q "$work/vst/$(basename "$vst2")"

"$renderer" --list-params >"$work/params.txt"
(cd "$presets" && find . -name '*.zupreset' | sed 's|^\./||' | LC_ALL=C sort) >"$work/presets.txt"
ardour7-lua "$(dirname "$0")/check-ardour.lua" "$work/params.txt" "$presets" "$work/presets.txt" "$work/session"
