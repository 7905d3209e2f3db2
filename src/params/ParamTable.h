#pragma once

#include <juce_core/juce_core.h>
#include <array>

// The single source of truth for the 65 host parameters. A parameter's index
// here is also its host index and its position in the saved state, so the
// order never changes.
namespace ParamTable
{
constexpr int numParams = 65;
constexpr int paramsPerBand = 19;
constexpr int numBands = 3;

// Position of a control within a band family (add paramsPerBand * band).
enum BandParam
{
    bandInput = 0,
    bandWidth,
    bandPan,
    bandOutput,
    bandLimit,
    bandMute,
    bandSolo,
    bandBypass,
    bandFxType,
    bandSlotOnOff,
    bandKnob1,
    bandKnob5 = bandKnob1 + 4,
    bandButton1,
    bandButton4 = bandButton1 + 3
};

enum MasterParam
{
    masterInput = 57,
    masterOutput,
    masterWidth,
    masterPan,
    masterLimit,
    masterBypass,
    lowMidFreq,
    midHighFreq
};

struct Entry
{
    juce::String id;
    juce::String name;
    float end = 1.0f; // ranges start at 0; the effect types end at 28
    float defaultValue = 0.0f;
};

const std::array<Entry, numParams>& entries();

inline const juce::String& idOf (int index)   { return entries()[(size_t) index].id; }
inline const juce::String& nameOf (int index) { return entries()[(size_t) index].name; }
inline float endOf (int index)                { return entries()[(size_t) index].end; }
inline float defaultOf (int index)            { return entries()[(size_t) index].defaultValue; }

constexpr int bandIndex (int band, int bandParam) { return band * paramsPerBand + bandParam; }

// A normalised value read from outside (a saved state, a preset, a
// snapshot): anything beyond 0..1, infinities included, lands at the nearer
// end; NaN, which has no nearer end, gives the parameter's default.
float normalisedFromOutside (int index, double value) noexcept;

// -1 for IDs that are not in the table.
int indexOf (const juce::String& id) noexcept;

// Closest known ID by edit distance, for "did you mean" messages.
juce::String closestId (const juce::String& id);
}
