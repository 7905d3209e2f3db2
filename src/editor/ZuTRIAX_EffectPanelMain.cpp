/*
 * Shows one band's effect slot: a type menu with left and right arrows, an on/off switch, and
 * knobs and buttons whose count, placement, captions, colours and defaults come from
 * EffectTypeTables for the current type. The parts and the parameter tree come from
 * ZuTRIAX_EffectPanel_UiPartsHandler; this class listens to the menu and to the arrows. Every type
 * change, whether picked in the menu or stepped by an arrow, runs through comboBoxChanged into
 * changeType. changeType recolours, repaints and lays out, then writes the type's defaults into
 * the parameters unless a state restore is running. currentType is the menu's selected ID minus
 * one, and no selection counts as type 0.
 */
#include "editor/ZuTRIAX_EffectPanelMain.h"

#include "editor/EditorGeometry.h"
#include "params/ParamTable.h"
#include "params/ZuTRIAX_AudioProcessorStates.h"

using EditorGeometry::nearest;

namespace
{
const juce::Colour typeZeroAccent { 0xFF797979 };
const juce::Colour noEffectMenu { 0xFF757575 };
const juce::Colour noEffectArrows { 0xFF808080 };
const juce::Colour dark { 0xFF121212 };
const juce::Colour noEffectText { 0xFF787878 };

// The arrows cycle through every item index from 0 to numTypes - 1.
constexpr int numArrowTypes = EffectCatalogue::numTypes;
} // namespace

ZuTRIAX_EffectPanelMain::ZuTRIAX_EffectPanelMain (juce::AudioProcessorValueTreeState& tree, int bandIndex,
                                                  juce::Button::Listener* stageMoves)
    : ZuTRIAX_EffectPanel_UiPartsHandler (tree, bandIndex, stageMoves)
{
    // The attachments have already set the menu from the parameter; listening
    // only from here on keeps an opening editor from writing any defaults.
    fxMenu.addListener (this);
    leftArrow.addListener (this);
    rightArrow.addListener (this);

    // The type is read from the menu as the attachment left it, so the panel opens on the stored
    // type without writing anything.
    currentType = juce::jmax (0, fxMenu.getSelectedId() - 1);
    recolour();
    layOutControls();
}

ZuTRIAX_EffectPanelMain::~ZuTRIAX_EffectPanelMain()
{
    fxMenu.removeListener (this);
}

void ZuTRIAX_EffectPanelMain::comboBoxChanged (juce::ComboBox* box)
{
    // Only the type menu reacts; other combo boxes that reach this listener are ignored.
    if (box->getComponentID() == "fxmenu")
        changeType();
}

void ZuTRIAX_EffectPanelMain::buttonClicked (juce::Button* button)
{
    const int selected = fxMenu.getSelectedItemIndex();
    int next = selected;

    // From the first item, left goes to the last one, index numArrowTypes - 1. From the last item,
    // right goes back to 0.
    if (button->getComponentID() == "left")
        next = selected - 1 < 0 ? selected + numArrowTypes - 1 : selected - 1;
    else if (button->getComponentID() == "right")
        next = (selected + 1) % numArrowTypes;
    else
        return;

    // The synchronous notification runs comboBoxChanged and changeType before this call returns,
    // so an arrow step is handled exactly like a menu pick, defaults included.
    fxMenu.setSelectedItemIndex (next, juce::sendNotificationSync);
}

void ZuTRIAX_EffectPanelMain::changeType()
{
    currentType = juce::jmax (0, fxMenu.getSelectedId() - 1);
    recolour();
    repaint();
    layOutControls();
    // The defaults come last, after the other updates.
    applyTypeDefaults();
}

void ZuTRIAX_EffectPanelMain::recolour()
{
    const bool hasEffect = EffectTypeTables::isEffect (currentType);
    const auto typeColour = EffectTypeTables::colourOf (currentType);
    const auto accent = EditorGeometry::brightened (typeColour, 0.4f);

    for (auto& knob : knobs)
        knob.setColour (juce::Slider::thumbColourId, accent);

    // Type 0 gets the fixed grey accent on the switch and on buttons 1 and 4. Other types use the
    // table colour on the switch and its brightened accent on those buttons.
    onOffButton.setColour (juce::TextButton::buttonOnColourId, currentType == 0 ? typeZeroAccent : typeColour);
    for (auto* button : { &fxButtons[0], &fxButtons[3] })
        button->setColour (juce::TextButton::buttonOnColourId, currentType == 0 ? typeZeroAccent : accent);

    // Without an effect, the menu and the arrows turn grey, and the up and down buttons lose their
    // dark fill.
    fxMenu.setColour (juce::ComboBox::backgroundColourId, hasEffect ? typeColour : noEffectMenu);

    for (auto* move : { &upButton, &downButton })
    {
        move->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
        move->setColour (juce::TextButton::buttonColourId, hasEffect ? dark : noEffectArrows);
    }

    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        arrow->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF000000));
        arrow->setColour (juce::TextButton::buttonColourId, hasEffect ? typeColour : noEffectArrows);
        arrow->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFAAAAAA));
        arrow->setColour (juce::TextButton::textColourOffId, hasEffect ? dark : juce::Colour (0xFF000000));
    }

    // The knob look-and-feel prints a knob's name as its caption.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setName (EffectTypeTables::knobLabelOf (currentType, (int) i));
}

void ZuTRIAX_EffectPanelMain::resized()
{
    widthValue = getWidth();
    layOutControls();
}

void ZuTRIAX_EffectPanelMain::layOutControls()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // The top row starts at 4.3 percent of the height, and never at 0, and is 15.5 percent tall.
    // The arrows follow the menu with gaps of at least one pixel.
    const int rowY = juce::jmax (1, nearest (0.043f * h));
    const int rowHeight = nearest (0.155f * h);
    onOffButton.setBounds (nearest (0.095f * w), rowY, nearest (0.12f * w), rowHeight);

    const int menuX = nearest (0.243f * w);
    const int menuWidth = nearest (0.35f * w);
    fxMenu.setBounds (menuX, rowY, menuWidth, rowHeight);

    const int arrowWidth = nearest (0.055f * w);
    leftArrow.setBounds (menuX + juce::jmax (1, nearest (0.018f * w)) + menuWidth, rowY, arrowWidth, rowHeight);
    rightArrow.setBounds (leftArrow.getRight() + juce::jmax (1, nearest (0.013f * w)), rowY, arrowWidth, rowHeight);

    // Everything is hidden first so that parts left from the previous type do not stay on screen;
    // only what this type's layout names is shown again.
    for (auto& knob : knobs)
        knob.setVisible (false);
    for (auto& button : fxButtons)
        button.setVisible (false);

    onOffButton.setVisible (EffectTypeTables::isEffect (currentType));
    fxButtons[0].setButtonText (EffectTypeTables::button1TextOf (currentType));

    const auto layout = EffectTypeTables::layoutOf (currentType);
    const int side = nearest (0.188f * w);
    const int knobStep = side + juce::jmax (1, nearest (0.005f * w));
    const int knobX = nearest (0.0138f * w);
    const int knobY = nearest (0.28f * h);
    // Every knob gets a position, visible or not, so a button can be placed under any of them.
    for (int i = 0; i < numKnobs; ++i)
        knobs[(size_t) i].setBounds (knobX + i * knobStep, knobY, side, side);
    for (int i = 0; i < layout.knobCount; ++i)
        knobs[(size_t) i].setVisible (true);

    const int buttonWidth = (int) (0.13f * w);
    const int buttonHeight = (int) (0.14f * h);
    const int buttonY = (int) (0.82f * h);
    for (size_t b = 0; b < fxButtons.size(); ++b)
    {
        // A negative index means this type does not use the button, so it stays hidden. Otherwise
        // the button is centred under that knob: a 52-pixel button under a knob at x 5 that is 75
        // wide starts at 5 + 37 - 26 = 16.
        const int under = layout.buttonUnderKnob[b];
        if (under < 0)
            continue;

        const auto& knob = knobs[(size_t) under];
        fxButtons[b].setBounds (knob.getX() + knob.getWidth() / 2 - buttonWidth / 2, buttonY, buttonWidth, buttonHeight);
        fxButtons[b].setVisible (true);
    }
}

void ZuTRIAX_EffectPanelMain::applyTypeDefaults()
{
    // A restore writes the type first and then the stored positions; the
    // defaults must not land after them, which they could when the restore
    // ran on another thread and this change arrives late.
    if (restoreInProgress())
        return;

    // The slot only hands knob values to the effect selected at the time, so
    // it must have switched before the defaults arrive, whichever order the
    // menu calls its listeners in. The value is the one the menu's attachment
    // writes, so it finds nothing left to do: a second write would make the
    // slot reset the new effect after its defaults arrived.
    if (auto* typeParameter = parameters.getParameter (ParamTable::idOf (ParamTable::bandIndex (band, ParamTable::bandFxType))))
    {
        // The parameter's normalised value, scaled to the item range, is compared with the menu
        // index. With 5 items, a value of 0.5 maps to 2, so no write is needed when item 2 is
        // selected.
        const int lastIndex = fxMenu.getNumItems() - 1;
        const int selected = fxMenu.getSelectedItemIndex();
        if (juce::roundToInt (typeParameter->getValue() * (float) lastIndex) != selected)
        {
            // The selected index is taken into the parameter's own range and back through
            // convertTo0to1, then written inside one gesture for the host.
            const float typeValue = typeParameter->convertFrom0to1 ((float) selected / (float) lastIndex);
            typeParameter->beginChangeGesture();
            typeParameter->setValueNotifyingHost (typeParameter->convertTo0to1 (typeValue));
            typeParameter->endChangeGesture();
        }
    }

    // The defaults hold one value per knob, then one per button, and a value above zero switches
    // its button on. The synchronous notifications let the attachments write each value into its
    // parameter at once.
    const auto& defaults = EffectTypeTables::defaultsOf (currentType);
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].setValue (defaults[i], juce::sendNotificationSync);
    for (size_t b = 0; b < fxButtons.size(); ++b)
        fxButtons[b].setToggleState (defaults[knobs.size() + b] > 0.0f, juce::sendNotificationSync);
}

bool ZuTRIAX_EffectPanelMain::restoreInProgress() const
{
    // A processor of any other class never reports a restore, so in that case the defaults always
    // apply.
    const auto* states = dynamic_cast<const ZuTRIAX_AudioProcessorStates*> (&parameters.processor);
    return states != nullptr && states->stateBusy.load();
}

void ZuTRIAX_EffectPanelMain::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const auto typeColour = EffectTypeTables::colourOf (currentType);
    const bool hasEffect = EffectTypeTables::isEffect (currentType);

    g.fillAll (typeColour);
    // The header strip is roughly the top 24.2 percent, drawn in the type colour darkened by half.
    const int stripHeight = getHeight() - nearest (0.758f * h);
    g.setColour (EditorGeometry::darkened (typeColour, 0.5f));
    g.fillRect (0, 0, getWidth(), stripHeight);

    if (! hasEffect)
    {
        // Without an effect, the message fills the area below the top 23 percent of the height.
        // Its font is 40 percent of that area's height, and the text is fitted on one line.
        const auto area = getLocalBounds().withTrimmedTop (nearest (0.23f * h));
        g.setColour (noEffectText);
        g.setFont (juce::Font ("Robot Bold", (float) (int) (0.4f * (float) area.getHeight()), juce::Font::bold));
        g.drawFittedText ("Select an effect", area, juce::Justification::centred, 1, 0.3f);
    }

    // The slot badge: every band has one slot, number 1.
    const int badgeSide = nearest (0.155f * h);
    // The badge is a square of 15.5 percent of the height, centred vertically in the strip near
    // the left edge.
    const juce::Rectangle<float> badge ((float) nearest (0.014f * w), (float) stripHeight / 2.0f - (float) badgeSide / 2.0f,
                                        (float) badgeSide, (float) badgeSide);
    // Type 0 draws the badge in grey with dark text; other types draw it in the type colour with
    // near-black text.
    g.setColour (currentType == 0 ? noEffectText : typeColour);
    g.fillRect (badge);
    g.setColour (dark);
    g.drawRect (badge, 1.0f);
    g.setColour (currentType == 0 ? dark : juce::Colour (0xFF040404));
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.9f * (float) badgeSide), juce::Font::bold));
    g.drawText ("1", badge, juce::Justification::centred, false);
}
