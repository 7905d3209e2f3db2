#!/usr/bin/env bash
# Checks what a host sees before it loads any code: the exported entry
# points of the VST2 and VST3 binaries, and the LV2 bundle as lilv reads it.
set -euo pipefail

vst2="$1" vst3_bundle="$2" lv2_bundle="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The symbol lists are read in full first: grep -q stops reading at the first
# match, and under pipefail nm's broken pipe would then fail the check.
exports_of() { nm -D --defined-only "$1"; }
grep -qw VSTPluginMain <<<"$(exports_of "$vst2")" || fail "VST2 binary does not export VSTPluginMain"
vst3_binary=$(find "$vst3_bundle/Contents" -name '*.so' | head -n 1)
[ -n "$vst3_binary" ] || fail "no binary inside $vst3_bundle"
grep -qw GetPluginFactory <<<"$(exports_of "$vst3_binary")" || fail "VST3 binary does not export GetPluginFactory"

# lilv finds bundles under ~/.lv2; use a throw-away home.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.lv2"
ln -s "$(cd "$lv2_bundle" && pwd)" "$home/.lv2/"
info=$(HOME="$home" lv2info urn:zuvane:zu-triax-free) || fail "lv2info cannot read the bundle"
grep -q "Name: *ZU-TRIAX_free" <<<"$info" || fail "LV2 plug-in name"
grep -q "Author: *Zuvane" <<<"$info" || fail "LV2 author"
# No address is published; an empty one would read as the path of dsp.ttl.
! grep -q "Author Email" <<<"$info" || fail "LV2 author e-mail: $(grep "Author Email" <<<"$info")"

# JUCE publishes parameters as LV2 parameters (patch messages) in dsp.ttl.
labels=$(grep -A1 'a lv2:Parameter' "$lv2_bundle/dsp.ttl" | sed -n 's/.*rdfs:label "\(.*\)".*/\1/p')
count=$(grep -c . <<<"$labels")
[ "$count" -eq 65 ] || fail "LV2 bundle lists $count parameters, expected 65"
[ "$(head -n 1 <<<"$labels")" = "LowBand Input" ] || fail "first LV2 parameter"
[ "$(tail -n 1 <<<"$labels")" = "Mid/High Freq" ] || fail "last LV2 parameter"
echo "bundles look right: VST2 and VST3 entry points exported, LV2 lists $count parameters"
