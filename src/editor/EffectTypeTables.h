#pragma once

#include "effects/EffectCatalogue.h"

#include <juce_graphics/juce_graphics.h>
#include <array>

// What the effect slot panel shows per menu entry (type 0 to 28): colour,
// captions, which controls are laid out and the control positions a newly
// chosen type starts from. Menu texts and captions come from the effect
// catalogue; entries 21 to 28 are the menu's empty fillers.
namespace EffectTypeTables
{
constexpr int numEntries = EffectCatalogue::numMenuEntries;
constexpr int numKnobs = EffectCatalogue::numKnobs;
constexpr int numButtons = 4;

// An effect type proper, as opposed to "None" and the fillers.
constexpr bool isEffect (int type) noexcept { return type >= 1 && type < EffectCatalogue::numTypes; }

juce::Colour colourOf (int type);
juce::String menuTextOf (int type);
juce::String knobLabelOf (int type, int knob);     // empty for the fillers
juce::String button1TextOf (int type);             // "---" where there is no Button1

// Knob1..Knob5 then Button1..Button4 (a button is on when above 0).
const std::array<float, EffectCatalogue::numControls>& defaultsOf (int type);

// Which controls the panel lays out for a type: the first knobCount knobs,
// and each button under the knob of the given index (-1: hidden).
struct ControlLayout
{
    int knobCount = 0;
    std::array<int, numButtons> buttonUnderKnob { -1, -1, -1, -1 };
};

ControlLayout layoutOf (int type);
}
