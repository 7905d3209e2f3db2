/*
 * Builds the whole editor surface. This means three band panels, the crossover and master panels,
 * and a header of buttons that report clicks to the editor's listener, which tells them apart by
 * component ID. The compare button's toggle state and the preset label's text share Values with
 * the caller, so they follow changes made elsewhere. The compare button's state callback keeps the
 * copy button's caption in step. On each resize the panels are placed, then the header buttons,
 * and the new width is published through currentWidth. Every size is a fraction of the current
 * width or height.
 */
#include "editor/ZuTRIAX_GuiMain.h"
#include "editor/EditorGeometry.h"

using EditorGeometry::nearest;

namespace
{
constexpr juce::uint32 headerColour = 0xFF121212;

// Shared by the version button and every button that goes through addHeaderButton, so the header
// looks uniform.
void setHeaderButtonColours (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF000000));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF323232));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFDDDDDD));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFCCCCCC));
}
} // namespace

ZuTRIAX_GuiMain::ZuTRIAX_GuiMain (juce::AudioProcessorValueTreeState& tree,
                                  juce::Button::Listener* editorButtons,
                                  juce::Label::Listener* editorLabels,
                                  const std::array<juce::Value, numBands>& slotOrderValues,
                                  const juce::Value& presetNameValue,
                                  const juce::Value& snapshotIndexValue)
{
    for (int band = 0; band < numBands; ++band)
    {
        auto& panel = bandPanels[(size_t) band];
        // Each band panel gets its band number and that band's slot order Value from the caller's
        // array.
        panel = std::make_unique<ZuTRIAX_BandMainAndFxPanel> (tree, editorButtons, editorLabels, band,
                                                              slotOrderValues[(size_t) band]);
        panel->setName ("band panel " + juce::String (band));
        addAndMakeVisible (*panel);
    }

    crossoverPanel = std::make_unique<CrossBandPanel> (tree);
    crossoverPanel->setName ("crossover panel");
    addAndMakeVisible (*crossoverPanel);

    masterPanel = std::make_unique<ZuTRIAX_InOutPanel> (tree);
    masterPanel->setName ("master panel");
    addAndMakeVisible (*masterPanel);

    // The version is a label in a button's clothes: it never reacts.
    versionButton.setButtonText ("ver " + juce::String (JucePlugin_VersionString));
    versionButton.setName ("version");
    versionButton.setLookAndFeel (&menuButtonLaf);
    setHeaderButtonColours (versionButton);
    versionButton.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionButton);

    menuButton.setButtonText ("Menu");
    addHeaderButton (menuButton, "menu", menuButtonLaf, editorButtons);
    // The preset button gets no caption: the name label laid exactly over it shows the preset name
    // instead.
    addHeaderButton (presetButton, "preset", menuButtonLaf, editorButtons);
    previousPresetButton.setButtonText ("<");
    addHeaderButton (previousPresetButton, "preset_left", menuButtonLaf, editorButtons);
    nextPresetButton.setButtonText (">");
    addHeaderButton (nextPresetButton, "preset_right", menuButtonLaf, editorButtons);

    // Lies over the preset button and lets its clicks through to it.
    presetNameLabel.setName ("preset name");
    presetNameLabel.setJustificationType (juce::Justification::centred);
    presetNameLabel.setLookAndFeel (&presetNameLabelLaf);
    presetNameLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFDDDDDD));
    // referTo shares the underlying value, so the label shows any preset name the caller stores in
    // presetNameValue.
    presetNameLabel.getTextValue().referTo (presetNameValue);
    presetNameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetNameLabel);

    undoButton.setButtonText ("Undo");
    addHeaderButton (undoButton, "undo", undoRedoButtonLaf, editorButtons);
    redoButton.setButtonText ("Redo");
    addHeaderButton (redoButton, "redo", undoRedoButtonLaf, editorButtons);

    compareButton = std::make_unique<juce::TextButton> ("Compare Button");
    compareButton->setComponentID ("comparebutton");
    compareButton->setClickingTogglesState (true);
    // The toggle state and snapshotIndexValue become one shared value. Clicking switches the
    // snapshot, and a snapshot change made elsewhere flips the button.
    compareButton->getToggleStateValue().referTo (snapshotIndexValue);
    compareButton->setLookAndFeel (&abCompareButtonLaf);
    compareButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFDDDDDD));
    compareButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF323232));
    compareButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    compareButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF8D8D8D));
    compareButton->addListener (editorButtons);
    addAndMakeVisible (*compareButton);

    addHeaderButton (copyButton, "snapshot_copypaste", compareCopyButtonLaf, editorButtons);
    // Also follows snapshot switches made elsewhere (restore, Initialize).
    compareButton->onStateChange = [this] { updateCopyButtonText(); };
    // Called once by hand, because the toggle state was already linked before the callback existed
    // and no change will fire to set the first caption.
    updateCopyButtonText();
}

ZuTRIAX_GuiMain::~ZuTRIAX_GuiMain()
{
    // The copy button goes first; the compare button must not relabel it then.
    compareButton->onStateChange = nullptr;
}

void ZuTRIAX_GuiMain::addHeaderButton (juce::TextButton& button, const juce::String& id, juce::LookAndFeel& laf,
                                       juce::Button::Listener* listener)
{
    button.setComponentID (id);
    button.setLookAndFeel (&laf);
    setHeaderButtonColours (button);
    button.addListener (listener);
    addAndMakeVisible (button);
}

void ZuTRIAX_GuiMain::updateCopyButtonText()
{
    copyButton.setButtonText (compareButton->getToggleState() ? "B > A" : "A > B");
}

void ZuTRIAX_GuiMain::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // q is the outer margin: 0.4% of the width, but never under 2 px.
    const int q = juce::jmax (2, nearest (0.004f * w));

    g.fillAll (juce::Colour (0xFFFFFFFF));

    g.setColour (juce::Colour (headerColour));
    // The header bar spans the width minus q on each side and is about 0.1026 of the height tall
    // (2.16 × 0.047489).
    g.fillRect (q, q, getWidth() - 2 * q, nearest (h * verticalFactor * 0.047489f));

    // The frame's lower right corner is cut off diagonally.
    const int e = nearest (0.5f * sideFactor * w);
    const auto o = (float) (q + e);
    const auto r = (float) (getWidth() - e - q);
    const auto b = (float) (getHeight() - e - q);
    juce::Path frame;
    frame.startNewSubPath (o, o);
    frame.lineTo (r, o);
    // The right side runs down only to 0.909 h, then a diagonal meets the bottom edge at 0.973 w.
    frame.lineTo (r, (float) nearest (0.909f * h));
    frame.lineTo ((float) nearest (0.973f * w), b);
    frame.lineTo (o, b);
    frame.closeSubPath();
    g.strokePath (frame, juce::PathStrokeType ((float) nearest (sideFactor * w)));

    // These are the same y and height that layOutHeader uses, so the painted names line up with
    // the header buttons.
    const int headerY = nearest (verticalFactor * 0.018f * h);
    const int headerHeight = nearest (verticalFactor * 0.0264f * h);
    g.setColour (juce::Colours::white);
    // The font is 99% of the header height, truncated to whole pixels.
    g.setFont (juce::Font ("Robot Bold", (float) (int) ((float) headerHeight * 0.99f), juce::Font::bold));
    const int nameWidth = nearest (0.065f * w);
    g.drawFittedText ("ZU-TRIAX", nearest (0.02f * w), headerY, nameWidth, headerHeight,
                      juce::Justification::centredLeft, 1, 0.3f);
    // Right-aligned in a 0.065 w box that starts at 0.916 w, so the text ends near 0.981 w.
    g.drawFittedText ("Zuvane", nearest (0.916f * w), headerY, nameWidth, headerHeight,
                      juce::Justification::centredRight, 1, 0.3f);
}

void ZuTRIAX_GuiMain::resized()
{
    layOutPanels();
    layOutHeader();
    // Set last so anything listening sees the finished layout. A Value only notifies when its
    // content changes, so a resize that keeps the width is silent.
    currentWidth = getWidth();
}

void ZuTRIAX_GuiMain::layOutPanels()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const int m = juce::jmax (2, nearest (0.004f * w));
    const int g = juce::jmax (2, nearest (0.0045f * w));

    // Bands start past the margin, the frame's line width and one gap. For a width of 2000 that is
    // 8 + 20 + 9 = 37.
    const int x0 = m + nearest (sideFactor * w) + g;
    const int y0 = nearest (verticalFactor * 0.061058f * h);
    const int bandWidth = nearest (0.23f * w);
    // The height is one 0.13 h part plus five 0.097 h parts, with a gap after each of the five.
    const int bandHeight = nearest (0.13f * h) + 5 * nearest (0.097f * h) + 5 * g;

    for (int band = 0; band < numBands; ++band)
        bandPanels[(size_t) band]->setBounds (x0 + band * (bandWidth + g), y0, bandWidth, bandHeight);

    // Index 2 is the rightmost band; the master panel starts right of it and the crossover panel
    // spans up to it. At width 2000 bandsRight is 1435 and the master panel begins at 1443.
    const int bandsRight = bandPanels[2]->getRight();
    const int masterX = bandsRight + m;
    // The width runs to the frame's inner edge: 2000 − 16 − 20 − 1443 = 521 at width 2000. The
    // height ends at about 0.82 h (2.16 × 0.38).
    masterPanel->setBounds (masterX, y0,
                            getWidth() - 2 * m - nearest (sideFactor * w) - masterX,
                            nearest (verticalFactor * 0.38f * h) - y0);

    const int crossoverY = y0 + bandHeight + g;
    // The crossover panel spans the band columns and fills from one gap under the bands down to
    // the bottom margin.
    crossoverPanel->setBounds (x0, crossoverY, bandsRight - x0, (getHeight() - m) - crossoverY);
}

void ZuTRIAX_GuiMain::layOutHeader()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const int y = nearest (verticalFactor * 0.018f * h);
    const int height = nearest (verticalFactor * 0.0264f * h);
    const int g1 = juce::jmax (2, nearest (0.007f * w));
    const int g2 = juce::jmax (2, nearest (0.005f * w));

    // Compare and copy sit together on the left of the header, 0.01 w apart and each 0.045 w wide.
    compareButton->setBounds (nearest (0.12f * w), y, nearest (0.045f * w), height);
    copyButton.setBounds (compareButton->getRight() + nearest (0.01f * w), y, nearest (0.045f * w), height);

    versionButton.setBounds (nearest (0.255f * w), y, nearest (0.075f * w), height);
    // The menu button is kept clear of the version button by two gaps plus a 0.07 w space.
    menuButton.setBounds (versionButton.getRight() + 2 * g1 + nearest (0.07f * w), y, nearest (0.07f * w), height);
    presetButton.setBounds (menuButton.getRight() + g1, y, nearest (0.235f * w), height);
    // Same bounds as the preset button, so the click-through label covers it exactly.
    presetNameLabel.setBounds (presetButton.getBounds());
    previousPresetButton.setBounds (presetButton.getRight() + g2, y, nearest (0.021f * w), height);
    nextPresetButton.setBounds (previousPresetButton.getRight() + g2, y, nearest (0.021f * w), height);

    const int undoWidth = (int) (0.035f * w);
    undoButton.setBounds (nextPresetButton.getRight() + nearest (0.03f * w), y, undoWidth, height);
    redoButton.setBounds (undoButton.getRight() + juce::jmax (2, nearest (0.004f * w)), y, undoWidth, height);
}
