#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <optional>

// The text of every parameter value, one law per parameter, read by the
// editor's popups and read-outs and by every host. Each law is the one the
// signal path really applies, and each text reads back (typed into a host)
// to a value that shows the same text again.
namespace ParamText
{
// What an effect knob or button means depends on the type its slot has
// chosen (and, for a few, on the slot's buttons).
struct SlotContext
{
    int type = 0; // the slot's effect type, 0..28
    std::array<bool, 4> buttons {};
};

// The effect type a type parameter value in 0..28 selects, as the slot reads it.
int effectTypeOf (float typeValue) noexcept;

// Text for parameter `index` at the normalised value x (0..1).
juce::String textFor (int index, double x, const SlotContext& slot = {});

// The normalised value a typed text stands for: "-3 dB", "250 Hz", "Chorus",
// "on", "Left 30", "350 ms", "1/8 dotted". Nothing for text that names no
// value of this parameter, which then keeps its value.
std::optional<float> valueFor (int index, const juce::String& text, const SlotContext& slot = {});

// Switches: every band's Limit, Mute, Solo, Bypass, slot On/Off and
// Button1..4, and the master Limit and Bypass. On whenever above 0.
bool isSwitch (int index) noexcept;
bool isEffectType (int index) noexcept;

// Whether the effect of `type` reads knob 0..4.
bool usesKnob (int type, int knob) noexcept;

// The text shown for a knob the current type does not use.
extern const juce::String unused;
}
