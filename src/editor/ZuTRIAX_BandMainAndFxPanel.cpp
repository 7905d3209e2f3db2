/*
 * Stacks a band's controls above its effect panel and keeps the band's stage order as a five-digit
 * code. The order arrives through setSlotOrderCode, read from a juce::Value, and leaves through
 * the hidden order label. The label sends a notification only when moveStage reorders, so the
 * editor's label listener hears user moves but not incoming codes. The effect panel's up and down
 * buttons reach moveStage through buttonClicked, by their component IDs.
 */
#include "editor/ZuTRIAX_BandMainAndFxPanel.h"

#include "editor/EditorGeometry.h"

#include <algorithm>

using EditorGeometry::nearest;

namespace
{
const char* const orderLabelNames[] = { "lowband", "midband", "highband" };
}

ZuTRIAX_BandMainAndFxPanel::ZuTRIAX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& tree,
                                                        juce::Button::Listener* editorButtons,
                                                        juce::Label::Listener* editorLabels,
                                                        int bandIndex,
                                                        const juce::Value& slotOrderValue)
    : band (bandIndex),
      orderLabel (orderLabelNames[juce::jlimit (0, 2, bandIndex)], "12345"),
      bandControls (tree, editorButtons, bandIndex),
      effectPanel (tree, bandIndex, this)
{
    if (editorLabels != nullptr)
        orderLabel.addListener (editorLabels);

    setSlotOrderCode ((int) slotOrderValue.getValue());

    addAndMakeVisible (bandControls);
    addAndMakeVisible (effectPanel);
}

ZuTRIAX_BandMainAndFxPanel::~ZuTRIAX_BandMainAndFxPanel() = default;

ZuTRIAX_BandMainAndFxPanel::SlotOrder ZuTRIAX_BandMainAndFxPanel::decode (int code)
{
    SlotOrder decoded {};
    // Digits are read from the last one, so code 21345 decodes to {1, 0, 2, 3, 4}: stage 1 first,
    // then stage 0. Only five digits are read, so any extra leading digits are ignored.
    for (int k = numStages - 1; k >= 0; --k, code /= 10)
        decoded[(size_t) k] = code % 10 - 1;
    return decoded;
}

int ZuTRIAX_BandMainAndFxPanel::encode (const SlotOrder& stages)
{
    int code = 0;
    for (int stage : stages)
        code = code * 10 + stage;
    // Adding 11111 raises every stage by one within its digit, so {1, 0, 2, 3, 4} gives 10234 +
    // 11111 = 21345, which is the inverse of decode.
    return code + 11111;
}

void ZuTRIAX_BandMainAndFxPanel::setSlotOrderCode (int code)
{
    order = decode (code);
    // Kept in step so that moving back to this order still counts as a change.
    orderLabel.setText (juce::String (code), juce::dontSendNotification);
}

void ZuTRIAX_BandMainAndFxPanel::moveStage (int stage, bool up)
{
    const auto found = std::find (order.begin(), order.end(), stage);
    // A stage that is not in the order, such as one parsed from an unexpected button ID, changes
    // nothing.
    if (found == order.end())
        return;

    const int position = (int) std::distance (order.begin(), found);
    int target = up ? position - 1 : position + 1;
    // Moving the first stage up swaps it with the last. From 12345, moving stage 0 up gives {4, 1,
    // 2, 3, 0}, which is code 52341.
    if (target < 0)
        target = numStages - 1;
    else if (target >= numStages)
        target = 0;

    std::swap (order[(size_t) position], order[(size_t) target]);
    orderLabel.setText (juce::String (encode (order)), juce::sendNotificationSync);
}

void ZuTRIAX_BandMainAndFxPanel::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();
    // IDs look like Up3 or Down3: the number after the prefix is the stage, and a tail that is not
    // a number reads as 0.
    if (id.startsWith ("Up"))
        moveStage (id.substring (2).getIntValue(), true);
    else if (id.startsWith ("Down"))
        moveStage (id.substring (4).getIntValue(), false);
}

void ZuTRIAX_BandMainAndFxPanel::setMeterLevels (float left, float right)
{
    bandControls.setMeterLevels (left, right);
}

void ZuTRIAX_BandMainAndFxPanel::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    auto bounds = getLocalBounds();
    // The controls take the top part; their bottom is trimmed by 42.8 percent of the height.
    bandControls.setBounds (bounds.withTrimmedBottom (nearest (0.428f * h)));

    // The gap is 1.98 percent of the width but never less than 2 pixels. The effect panel stops
    // one pixel above the bottom. For a 300 by 700 panel, the controls end near 400 and the effect
    // panel starts near 406 with a height of about 293.
    const int effectTop = bandControls.getBottom() + juce::jmax (2, nearest (0.0198f * w));
    effectPanel.setBounds (0, effectTop, getWidth(), getHeight() - 1 - effectTop);
}

void ZuTRIAX_BandMainAndFxPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));
}
