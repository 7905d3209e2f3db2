/*
 * Builds every control of a band's effect slot, then binds each one to that band's parameters,
 * then hands the two stage move buttons to the caller's listener. Steps run in that order, so each
 * attachment finds its control fully styled and the type menu already filled. Colours that change
 * with the effect type, and the choice of which knobs and buttons show, are left to the derived
 * panel. Knobs and type buttons start hidden, while the menu, its arrows and the move buttons
 * start visible.
 */
#include "editor/ZuTRIAX_EffectPanel_UiPartsHandler.h"

#include "params/ParamTable.h"

ZuTRIAX_EffectPanel_UiPartsHandler::ZuTRIAX_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& tree,
                                                                        int bandIndex,
                                                                        juce::Button::Listener* stageMoves)
    : parameters (tree), band (bandIndex)
{
    setUpControls();
    attachToParameters();

    // With a null listener the move buttons still exist and show, but their clicks reach nobody.
    if (stageMoves != nullptr)
    {
        upButton.addListener (stageMoves);
        downButton.addListener (stageMoves);
    }
}

ZuTRIAX_EffectPanel_UiPartsHandler::~ZuTRIAX_EffectPanel_UiPartsHandler() = default;

void ZuTRIAX_EffectPanel_UiPartsHandler::setUpControls()
{
    // Knobs are named from 1, so knobs[0] is "Knob1".
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        auto& knob = knobs[i];
        knob.setName ("Knob" + juce::String ((int) i + 1));
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The arc runs clockwise from 1.3π to 2.7π, a 1.4π (252°) sweep that leaves a 108° gap
        // centred at the bottom; stopAtEnd keeps a drag from jumping across that gap.
        knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        // 0.5 is a value in the slider's own range, and the attachment made later sets that range
        // from the parameter. It is therefore a parameter value, not a normalised position.
        knob.setDoubleClickReturnValue (true, 0.5);
        knob.setLookAndFeel (&fxKnobLaf);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF121212));
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFEEEEEE));
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xFF121212));
        // Added hidden; a knob appears only once something makes it visible.
        addChildComponent (knob);
    }

    onOffButton.setClickingTogglesState (true);
    onOffButton.setLookAndFeel (&fxOnOffButtonLaf);
    onOffButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF121212));
    onOffButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF101010));
    onOffButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFAAAAAA));
    addChildComponent (onOffButton);

    fxMenu.setComponentID ("fxmenu");
    fxMenu.setEditableText (false);
    fxMenu.setJustificationType (juce::Justification::centredLeft);
    fxMenu.setLookAndFeel (&flatMenuLaf);
    // Item IDs are type + 1 because a ComboBox treats ID 0 as "nothing selected". The attachment
    // works by item index, so menu index 0 still means type 0.
    for (int type = 0; type < EffectTypeTables::numEntries; ++type)
        fxMenu.addItem (EffectTypeTables::menuTextOf (type), type + 1);
    fxMenu.setColour (juce::ComboBox::textColourId, juce::Colour (0xFF121212).withAlpha (0.9f));
    // This panel's own menu look-and-feel, so the other panels keep theirs.
    flatMenuLaf.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF121212));
    // The base constructor has already run and set this look-and-feel's colours. These three calls
    // override its text, highlighted text and highlighted background, while the background and
    // header colours keep the base values.
    flatMenuLaf.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFEEEEEE));
    flatMenuLaf.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF121212));
    addAndMakeVisible (fxMenu);

    leftArrow.setComponentID ("left");
    rightArrow.setComponentID ("right");
    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        arrow->setLookAndFeel (&arrowButtonLaf);
        addAndMakeVisible (*arrow);
    }

    // The type buttons get no caption and toggle on click; they start hidden like the knobs.
    for (size_t i = 0; i < fxButtons.size(); ++i)
    {
        auto& button = fxButtons[i];
        button.setName ("FX Button" + juce::String ((int) i + 1));
        button.setButtonText ({});
        button.setClickingTogglesState (true);
        addChildComponent (button);
    }

    // Indexes 0 to 3 are used directly from here on, so numButtons must be at least four. Button 1
    // gets the plain FX look, buttons 2 and 3 the plus/minus look, and button 4 the function
    // on/off look.
    auto& button1 = fxButtons[0];
    button1.setLookAndFeel (&fxButtonLaf);
    button1.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF121212));
    button1.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    button1.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFBBBBBB));

    for (auto* plusMinus : { &fxButtons[1], &fxButtons[2] })
    {
        plusMinus->setLookAndFeel (&plusMinusButtonLaf);
        plusMinus->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFCCCCCC));
        plusMinus->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF121212));
        plusMinus->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFDDDDDD));
        plusMinus->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF585858));
    }

    auto& button4 = fxButtons[3];
    button4.setLookAndFeel (&fxFuncOnOffButtonLaf);
    button4.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF121212));
    button4.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    button4.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFBBBBBB));

    // The stage move buttons exist for the band panel's order logic; with one
    // slot per band the layout gives them no room.
    upButton.setComponentID ("Up0");
    downButton.setComponentID ("Down0");
    for (auto* move : { &upButton, &downButton })
    {
        move->setLookAndFeel (&upDownButtonLaf);
        addAndMakeVisible (*move);
    }
}

// Every control is bound to one of this band's parameters. Band-relative parameter numbers go
// through bandIndex and then idOf to become parameter IDs.
void ZuTRIAX_EffectPanel_UiPartsHandler::attachToParameters()
{
    using namespace ParamTable;
    using Tree = juce::AudioProcessorValueTreeState;
    // Captures this, so it is only used while the panel is being constructed.
    auto idOfControl = [this] (int bandParam) { return idOf (bandIndex (band, bandParam)); };

    // Knob i binds to bandKnob1 + i, for example knobs[2] to bandKnob1 + 2. The knob parameters
    // must therefore be consecutive from bandKnob1, and the type buttons likewise from
    // bandButton1.
    for (size_t i = 0; i < knobs.size(); ++i)
        knobAttachments[i] = std::make_unique<Tree::SliderAttachment> (parameters, idOfControl (bandKnob1 + (int) i), knobs[i]);

    onOffAttachment = std::make_unique<Tree::ButtonAttachment> (parameters, idOfControl (bandSlotOnOff), onOffButton);
    // Created after fxMenu holds its items, so the attachment can select the entry that matches
    // the parameter's current value.
    typeAttachment = std::make_unique<Tree::ComboBoxAttachment> (parameters, idOfControl (bandFxType), fxMenu);

    for (size_t i = 0; i < fxButtons.size(); ++i)
        buttonAttachments[i] = std::make_unique<Tree::ButtonAttachment> (parameters, idOfControl (bandButton1 + (int) i), fxButtons[i]);
}
