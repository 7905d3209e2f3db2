#pragma once

#include "effects/ZuFxProcessorBase.h"
#include <array>
#include <memory>

// The 21 selectable effect types in menu order; the type index is the value
// of a band's effect-type parameter. The slot and the editor both read it.
namespace EffectCatalogue
{
constexpr int numTypes = 21;       // 0 "None" and the twenty effects
constexpr int numMenuEntries = 29; // eight "--------" fillers complete the menu
constexpr int numKnobs = 5;
constexpr int numControls = 9;     // Knob1..5, Button1..4

struct Entry
{
    int type;
    const char* menuText;
    std::array<const char*, numKnobs> knobLabels;
    const char* button1Label;
};

const std::array<Entry, numTypes>& entries();

// Menu text of any of the 29 menu entries.
juce::String menuText (int type);

// Type values 21 to 28 (and anything out of range) select no effect.
constexpr int selectableType (int type) noexcept { return type >= 0 && type < numTypes ? type : 0; }

// One instance of the effect class of a type. Types whose effect has not been
// built yet get a pass-through so that the slot layout never changes.
std::unique_ptr<ZuFxProcessorBase> createEffect (int type);
}
