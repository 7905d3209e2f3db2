#pragma once

#include "editor/lookandfeel/ButtonLookAndFeels.h"
#include "editor/lookandfeel/KnobLookAndFeels.h"
#include "editor/lookandfeel/LabelLookAndFeels.h"
#include "editor/lookandfeel/MenuLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every panel. Each panel owns its own set of look-and-feels, so
// colours one panel sets on them stay local to it; being base members they
// are built before the panel's controls and destroyed after them.
class ZuTRIAX_GuiCommon : public juce::Component
{
public:
    ZuTRIAX_GuiCommon();
    ~ZuTRIAX_GuiCommon() override = default;

    // The panels' shared palette.
    struct Palette
    {
        static constexpr juce::uint32 panelBackground = 0xFF3F3F3F;
        static constexpr juce::uint32 titleStrip = 0xFF1D1D1D;   // also the meter bed
        static constexpr juce::uint32 titleText = 0xFFEEEEEE;
        static constexpr juce::uint32 crossoverBackground = 0xFF121212;
        static constexpr juce::uint32 crossoverLines = 0xFF959595;
    };

protected:
    // Band and master panels: the panel background, a dark title strip across
    // the top and the title centred in the strip's left part.
    void paintTitledPanel (juce::Graphics& g, int stripHeight, const juce::String& title,
                           float titleHeight, int titleAreaWidth) const;

    // The level meters are built upright and laid on their side: the left
    // channel ends up on top with the level growing to the right.
    static void placeQuarterTurned (juce::Component& meter, juce::Rectangle<int> uprightBounds,
                                    juce::Point<int> offset);

    // Band and master on/off switches (M, S, B, Limit, Bypass): toggling
    // text buttons in the flat-outlined look, added to this panel.
    void addFlatSwitch (juce::TextButton& button, const juce::String& name, const juce::String& text);

    ZuTRIAX_CLAF_BipolarKnob bipolarKnobLaf;
    ZuTRIAX_CLAF_FxPanel_UnipolarKnob fxKnobLaf;
    ZuCLAF_CrossFreqKnob crossFreqKnobLaf;
    ZuCLAF_CrossFreqLabel crossFreqLabelLaf;
    ZuTRIAX_CLAF_FlatOutlinedButton flatOutlinedButtonLaf;
    ZuTRIAX_FxPanel_OnOffButton fxOnOffButtonLaf;
    ZuCLAF_FxFuncOnOffButton fxFuncOnOffButtonLaf;
    ZuTRIAX_CLAF_FxPanel_Button fxButtonLaf;
    ZuTRIAX_CLAF_PlusMinusButton plusMinusButtonLaf;
    ZuCLAF_ArrowButton arrowButtonLaf;
    ZuCLAF_UpDownButton upDownButtonLaf;
    ZuTRIAX_CLAF_FxPanel_FlatMenu flatMenuLaf;
    ZuTRIAX_CLAF_MenuButton menuButtonLaf;
    ZuCLAF_PresetNameLabel presetNameLabelLaf;
    ZuCLAF_UndoRedoButton undoRedoButtonLaf;
    ZuCLAF_AB_CompareButton abCompareButtonLaf;
    ZuCLAF_CompareCopyPasteButton compareCopyButtonLaf;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTRIAX_GuiCommon)
};
