#!/usr/bin/env bash
# Writes the factory preset bank into presets/ through the plug-in's own
# preset writer (zutriax-render --save-preset), so every file is exactly what
# "Save as..." would write. Build the renderer first, then:
#
#   scripts/make-factory-presets.sh [path/to/zutriax-render]
#
# Values are in each parameter's own range (see --list-params). A used slot
# always gets its type and all five knobs and four buttons, so a preset never
# depends on what a type's knobs happen to default to.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RENDER="${1:-$ROOT/build/tools/render/zutriax-render}"
BANK="$ROOT/presets"

# slot BAND TYPE KNOB1..KNOB5 [BUTTON1..BUTTON4]: the band's effect and all nine of its controls.
# Types: 1 Delay, 2 EnvDelay, 3 PingPong, 4 Reverb, 5 Chorus, 6 Flanger, 7 Phaser, 8 Comb,
# 9 Tremolo/Pan, 10 Random Pan, 11 Ring Mod, 12 Formant, 13 Freq Shift, 14 Pitch Shift,
# 15 Clipper, 16 Lofi, 17 OverDrive, 18 Compressor, 19 EnvShaper, 20 Gate.
slot() {
    local band="$1" type="$2"
    shift 2
    local controls=("$@")
    while [ ${#controls[@]} -lt 9 ]; do controls+=(0); done
    echo "${band}band_fxslot1=$type"
    local i
    for i in 1 2 3 4 5; do echo "${band}band_fx1knob$i=${controls[$((i - 1))]}"; done
    for i in 1 2 3 4; do echo "${band}band_fx1button$i=${controls[$((i + 4))]}"; done
}

# preset FOLDER/NAME ID=VALUE...: the file name is the preset's name.
preset() {
    local name="$1"
    shift
    local arguments=() setting
    for setting in "$@"; do arguments+=(--set "$setting"); done
    "$RENDER" --quiet --save-preset "$BANK/$name" "${arguments[@]}"
}

[ -x "$RENDER" ] || { echo "Build zutriax-render first: $RENDER" >&2; exit 1; }
# Only what this script wrote before goes, so a renamed preset leaves no stale copy.
[ -d "$BANK" ] && find "$BANK" -name '*.zupreset' -type f -delete
mkdir -p "$BANK"

# Knob laws worth keeping at hand (knob -> value):
#   band input/output gain 24*(2v-1)^3 dB: 0.25 -3, 0.3 -1.5, 0.67 +1, 0.72 +2, 0.75 +3, 0.78 +4
#   master input/output 24v-12 dB; width 1.99*v (exactly 0.5 neutral, 0 mono)
#   low/mid crossover 50*26^v Hz: 0.21 100, 0.27 120, 0.34 150, 0.43 200, 0.55 300, 0.64 400, 0.92 1000
#   mid/high crossover 1400*10^v Hz: 0.15 2000, 0.33 3000, 0.46 4000, 0.55 5000, 0.63 6000, 0.7 7000
#   Compressor: Thresh 66x-60 dB; Ratio 0.25 1.7:1, 0.35 2:1, 0.55 3:1, 0.68 4:1, 0.78 6:1;
#               Atk 0.3*333^x ms (0.4 3 ms, 0.6 10 ms, 0.8 30 ms); Rel 5*200^x ms (0.44 50, 0.57 100, 0.7 200)
#   Gate: Thresh 66x-60 dB; Atk 0.5*1000^x ms; Rel (= hold) 10*150^x ms

# --- Mixing: one job each, the way a mix engineer reaches for it ---
preset "Mixing/Tight Low End" \
    $(slot low 18 0.58 0.68 0.6 0.52 0.19) \
    lowband_width=0 lowmid_freq=0.34
preset "Mixing/Wide Airy Top" \
    $(slot high 5 0.43 0.35 0.1 0 0.3 1) \
    highband_width=0.75 highband_output=0.7 midhigh_freq=0.63
preset "Mixing/Telephone Mid" \
    $(slot mid 17 0.15 0.25 0.45 0.6) \
    lowband_mute=1 highband_mute=1 midband_width=0 midband_output=0.84 \
    lowmid_freq=0.64 midhigh_freq=0.33
preset "Mixing/Punchy Drums" \
    $(slot low 19 0.5 0 0 1) \
    $(slot mid 19 0.8 0 0 1) \
    $(slot high 19 0.5 0.4 0 1 0 0 0 1)
preset "Mixing/Softer Attacks" \
    $(slot mid 19 0.5 0 0.1 1 0 0 1) \
    $(slot high 19 0.6 0 0.1 1 0 0 1)
preset "Mixing/De-Ess Top" \
    $(slot high 18 0.45 0.78 0.09 0.39 0) \
    midhigh_freq=0.55
preset "Mixing/Gated Low End" \
    $(slot low 20 0.55 0 0.36 0 1) \
    lowmid_freq=0.27
preset "Mixing/Vocal Doubler" \
    $(slot mid 14 0.35 0.8 0 0.35 0 1) \
    midband_width=0.65
preset "Mixing/Slapback Mid" \
    $(slot mid 1 0.27 0.1 0.45 0.5 0.35)
preset "Mixing/Vocal Plate" \
    $(slot mid 4 0.45 0.45 0.4 0.22)
preset "Mixing/Mono Bass Wide Stereo" \
    $(slot low 18 0.6 0.35 0.7 0.6 0.1) \
    lowband_width=0 midband_width=0.62 highband_width=0.7 lowmid_freq=0.34
preset "Mixing/Parallel Drum Crunch" \
    $(slot mid 15 0.1 0 0.2 0.4 0.35) \
    $(slot high 15 0.15 0 0.1 0.3 0.25)
preset "Mixing/Tame Harsh Mids" \
    $(slot mid 18 0.55 0.55 0.4 0.57 0.06) \
    lowmid_freq=0.92 midhigh_freq=0.55

# --- Mastering: gentle, whole-mix moves with the master limiter as a safety ---
preset "Mastering/Gentle Glue" \
    $(slot low 18 0.6 0.25 0.8 0.7 0.1) \
    $(slot mid 18 0.58 0.25 0.8 0.7 0.1) \
    $(slot high 18 0.55 0.25 0.8 0.7 0.1) \
    master_limit=1
preset "Mastering/Loud and Limited" \
    $(slot low 18 0.55 0.55 0.7 0.6 0.25) \
    $(slot mid 18 0.55 0.55 0.6 0.6 0.25) \
    $(slot high 18 0.55 0.55 0.5 0.6 0.25) \
    lowband_limit=1 midband_limit=1 highband_limit=1 master_input=0.67 master_limit=1
preset "Mastering/Warm Low Saturation" \
    $(slot low 17 0 0.2 0.5 0.35) \
    master_limit=1
preset "Mastering/Air Exciter" \
    $(slot high 17 0.3 0.3 0 0.2) \
    highband_output=0.67 midhigh_freq=0.7 master_limit=1
preset "Mastering/Clipped Loudness" \
    $(slot low 15 0.3 0 0 0.3 1) \
    $(slot mid 15 0.25 0 0 0.35 1) \
    $(slot high 15 0.25 0 0.1 0.35 1) \
    master_limit=1
preset "Mastering/Wide Master" \
    $(slot high 19 0 0.35 0 1) \
    lowband_width=0 midband_width=0.6 highband_width=0.72 master_limit=1
# +6 dB in; the limiter catches every sample, but peaks between samples pass
# it, so the output sits 3 dB lower to stay under -0.1 dBTP.
preset "Mastering/Plus 6 dB Limited" \
    master_input=0.75 master_output=0.375 master_limit=1

# --- Creative: sound design on one or more bands ---
preset "Creative/Robot Voice" \
    $(slot mid 11 0.23 0.3 0 0.6)
preset "Creative/Talking Vowels" \
    $(slot mid 12 0.59 0.6 0 0.3 0.8 1)
preset "Creative/Underwater" \
    $(slot low 5 0.6 0.5 0.2 0 0.4) \
    $(slot mid 7 0.3 0.8 0.7 0 0.7) \
    $(slot high 16 0.3 0.2 0.1 0.75 0.8)
preset "Creative/Jet Sweep" \
    $(slot mid 6 0.13 0.6 0.75 0 0.5) \
    $(slot high 6 0.13 0.6 0.75 0 0.5 1)
preset "Creative/Metallic Resonator" \
    $(slot mid 8 0.3 0.2 0.22 0.6 0.4 1)
preset "Creative/Bitcrushed Drums" \
    $(slot mid 16 0.3 0.1 0.15 0.2 0.6) \
    $(slot high 16 0.5 0.3 0.25 0 0.7 1)
preset "Creative/Wavefold Fuzz" \
    $(slot mid 15 0.05 0.3 0.4 0.25 0.6 1)
preset "Creative/Frequency Drift" \
    $(slot mid 13 0.23 0.5 0.4 0 0.5)
preset "Creative/Octave Sparkle Top" \
    $(slot high 14 1 0 0 0.3)
preset "Creative/Stretching Echoes" \
    $(slot mid 2 0.6 0.5 0.45 0.5 0.4 1)
preset "Creative/Dub Echo Chamber" \
    $(slot low 18 0.55 0.55 0.6 0.6 0.15) \
    $(slot mid 3 0.6 0.476 0.55 0.4 0.45 1 0 0 1) \
    $(slot high 4 0.5 0.7 0.6 0.4)
preset "Creative/Stutter Chop" \
    $(slot mid 9 0.77 1 1 0 1)
preset "Creative/Scattered Hats" \
    $(slot high 10 0.7 1 0 0 0.8)

# --- Effects Tour: three related effects at a time, one per band ---
preset "Effects Tour/Echoes Low to High" \
    $(slot low 20 0.55 0 0.36 0 1) \
    $(slot mid 1 0.6 0.4 0.5 0.3 0.45 1) \
    $(slot high 3 0.5 0.48 0.5 0.6 0.45 1)
preset "Effects Tour/Modulation Trio" \
    $(slot low 9 0.48 0.3 0 0 0.6 0) \
    $(slot mid 7 0.5 0.7 0.6 0 0.6 1) \
    $(slot high 6 0.26 0.5 0.6 0 0.5 1)
preset "Effects Tour/Motion and Space" \
    $(slot low 18 0.58 0.55 0.6 0.57 0.15) \
    $(slot mid 10 0.5 0.7 0 0 0.6) \
    $(slot high 4 0.4 0.6 0.5 0.35)
preset "Effects Tour/Spectral Trio" \
    $(slot low 14 1 0 0 0.4 0 0 1) \
    $(slot mid 12 0.45 0.4 0.5 0.2 0.7 1) \
    $(slot high 11 0.82 0.2 0 0.4 0 1)
# The low band's overdrive brings the kick to full scale: 3 dB down after it.
preset "Effects Tour/Grit Trio" \
    $(slot low 17 0 0.35 0.55 0.4) lowband_output=0.25 \
    $(slot mid 15 0.15 0.2 0.3 0.3 0.5) \
    $(slot high 16 0.3 0.2 0.2 0.2 0.5 1)
preset "Effects Tour/Dynamics Trio" \
    $(slot low 20 0.55 0 0.36 0 1) \
    $(slot mid 18 0.55 0.55 0.5 0.55 0.15) \
    $(slot high 19 0.6 0.3 0 1)

echo "Wrote $(find "$BANK" -name '*.zupreset' | wc -l) presets into $BANK"
