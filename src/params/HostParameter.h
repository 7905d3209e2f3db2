#pragma once

#include "params/ParamText.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>

// One of the 65 parameters as every host sees it: the table's ID, name, range
// and default, and the one text law of ParamText in both directions. The
// effect type is a list of 29 names and every switch a toggle; their stored
// values stay what they always were (type / 28, and 0 or 1), so sessions and
// automation saved before play back unchanged.
class ZuHostParameter final : public juce::AudioParameterFloat
{
public:
    explicit ZuHostParameter (int tableIndex);

    // Where an effect knob or button learns its slot's current type and buttons.
    void setSlotSource (std::function<ParamText::SlotContext()> source) { slotSource = std::move (source); }

    int getTableIndex() const noexcept { return index; }

    juce::String getText (float normalisedValue, int maximumLength) const override;
    // Text that names no value keeps the current one.
    float getValueForText (const juce::String& text) const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    int getNumSteps() const override;

private:
    ParamText::SlotContext slot() const { return slotSource ? slotSource() : ParamText::SlotContext {}; }

    const int index;
    std::function<ParamText::SlotContext()> slotSource;
};
