/*
 * Maps each effect type index to its menu text, five knob labels and a Button1 label, and builds a
 * new processor for a type. The labels live in one table built on first use; menuText and
 * createEffect both take the same type index. An index outside 0 to 20 gets filler menu text and a
 * pass-through processor, as does type 0 itself. The caller owns each processor that createEffect
 * returns.
 */
#include "effects/EffectCatalogue.h"
#include "effects/ZuBlankProcessor.h"
// Effect headers, in catalogue order (one line per effect as it lands):
#include "effects/Delay.h"
#include "effects/EnvDelay.h"
#include "effects/PingPongDelay.h"
#include "effects/Reverb.h"
#include "effects/Chorus.h"
#include "effects/Flanger.h"
#include "effects/Phaser.h"
#include "effects/Comb.h"
#include "effects/TremoloPan.h"
#include "effects/RandomPan.h"
#include "effects/RingMod.h"
#include "effects/Formant.h"
#include "effects/FreqShift.h"
#include "effects/PitchShift.h"
#include "effects/Clipper.h"
#include "effects/Lofi.h"
#include "effects/OverDrive.h"
#include "effects/Compressor.h"
#include "effects/EnvShaper.h"
#include "effects/Gate.h"

namespace EffectCatalogue
{
const std::array<Entry, numTypes>& entries()
{
    // The function-local static is built once, on the first call, and shared by every later call.
    // menuText looks rows up by their position, not by their type field, so each row's first value
    // must equal its place in the table.
    static const std::array<Entry, numTypes> table { {
        { 0,  "None",        { "---", "---", "---", "---", "---" },          "---" },
        { 1,  "Delay",       { "Time", "FB", "Hicut", "Pan", "Lev" },        "Sync" },
        { 2,  "EnvDelay",    { "Time", "Env", "FB", "Pan", "Lev" },          "Sync" },
        { 3,  "PingPong",    { "Time", "Offset", "FB", "BP", "Lev" },        "Sync" },
        { 4,  "Reverb",      { "Pre", "Decay", "Damp", "Mix", "---" },       "---" },
        { 5,  "Chorus",      { "Rate", "Mod", "FB", "Gain", "D/W" },         "Width" },
        { 6,  "Flanger",     { "Rate", "Mod", "FB", "Gain", "D/W" },         "Width" },
        { 7,  "Phaser",      { "Rate", "Mod", "FB", "Gain", "D/W" },         "Width" },
        { 8,  "Comb",        { "Rate", "Mod", "Delay", "FB", "D/W" },        "Width" },
        { 9,  "Tremolo/Pan", { "Rate", "Mod", "Sin/Squ", "Gain", "D/W" },    "Width" },
        { 10, "Random Pan",  { "Rate", "Range", "Smooth", "Gain", "D/W" },   "---" },
        { 11, "Ring Mod",    { "Rate", "Sin/Squ", "Gain", "D/W", "---" },    "Width" },
        { 12, "Formant",     { "Rate", "Mod", "Vowel", "Gain", "D/W" },      "Width" },
        { 13, "Freq Shift",  { "Shift", "Offset", "FB", "Gain", "D/W" },     "Width" },
        { 14, "Pitch Shift", { "Shift", "Offset", "Gain", "D/W", "---" },    "Detune" },
        { 15, "Clipper",     { "Thresh", "Bias", "Hicut", "Gain", "D/W" },   "Fold" },
        { 16, "Lofi",        { "Rate", "Mod", "Lofi", "Hicut", "D/W" },      "Width" },
        { 17, "OverDrive",   { "Rect", "Drive", "Hicut", "D/W", "---" },     "---" },
        { 18, "Compressor",  { "Thresh", "Ratio", "Atk", "Rel", "Gain" },    "---" },
        { 19, "EnvShaper",   { "Attack", "Sustain", "Gain", "D/W", "---" },  "---" },
        { 20, "Gate",        { "Thresh", "Atk", "Rel", "Gain", "D/W" },      "---" },
    } };
    return table;
}

// Returns a juce::String built from the row's text, so the caller holds no pointer into the table.
juce::String menuText (int type)
{
    // The bounds check keeps menu entries 21 to 28 and negative values out of the table. For
    // example, type 25 fails type < 21 and gets the filler text.
    if (type >= 0 && type < numTypes)
        return entries()[(size_t) type].menuText;
    return "--------";
}

// Each call returns a fresh, independent instance, so switching a band's type builds a new
// processor with its own state.
std::unique_ptr<ZuFxProcessorBase> createEffect (int type)
{
    // One case per effect as it lands; types not built yet pass audio through.
    switch (selectableType (type))
    {
        // Case values must follow the table's row order. For example, case 12 builds
        // ZuVowelProcessor for the row labelled "Formant", and case 15 builds
        // ZuFoldBackerProcessor for "Clipper".
        case 1: return std::make_unique<ZuSimpleDelayProcessor>();
        case 2: return std::make_unique<ZuEnvDelayProcessor>();
        case 3: return std::make_unique<ZuPingPongDelayProcessor>();
        case 4: return std::make_unique<ZuReverbProcessor>();
        case 5: return std::make_unique<ZuChorusProcessor>();
        case 6: return std::make_unique<ZuFlangerProcessor>();
        case 7: return std::make_unique<ZuPhaserProcessor>();
        case 8: return std::make_unique<ZuCombProcessor>();
        case 9: return std::make_unique<ZuTremoloPanProcessor>();
        case 10: return std::make_unique<ZuRndPannerProcessor>();
        case 11: return std::make_unique<ZuRingModProcessor>();
        case 12: return std::make_unique<ZuVowelProcessor>();
        case 13: return std::make_unique<ZuFreqShifterProcessor>();
        case 14: return std::make_unique<ZuPitchShifterProcessor>();
        case 15: return std::make_unique<ZuFoldBackerProcessor>();
        case 16: return std::make_unique<ZuLofiProcessor>();
        case 17: return std::make_unique<ZuOverDriveProcessor>();
        case 18: return std::make_unique<ZuCompressorProcessor>();
        case 19: return std::make_unique<ZuEnvShaperProcessor>();
        case 20: return std::make_unique<ZuGateProcessor>();
        // Type 0 lands here. So does every out-of-range value, because selectableType turns it
        // into 0; for example, 27 becomes 0 and gets a pass-through.
        default:
            return std::make_unique<ZuBlankProcessor>();
    }
}
}
