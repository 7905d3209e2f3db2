#pragma once

#include "editor/lookandfeel/ZuCLAF_Base.h"

// Every button look-and-feel draws from the colours its panel sets on the
// button (button, button on, text on, text off) unless its comment says so.
// Pressed and hovered are the down and highlighted flags JUCE passes in.

// Band M/S/B/Limit and master Limit/Bypass: text only, in fixed colours.
class ZuTRIAX_CLAF_FlatOutlinedButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Effect slot on/off: always reads "ON" or "OFF".
class ZuTRIAX_FxPanel_OnOffButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Effect Button4: "ON" or "OFF" too, a little smaller.
class ZuCLAF_FxFuncOnOffButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Effect Button1: its own text on the on/off background.
class ZuTRIAX_CLAF_FxPanel_Button : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Effect Button2/3: "+" left, "-" right, the chosen side outlined. The text
// pass draws the whole button.
class ZuTRIAX_CLAF_PlusMinusButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Effect type "<" / ">": a triangle, no text.
class ZuCLAF_ArrowButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Slot order buttons named "Up" and "Down": a triangle, no text.
class ZuCLAF_UpDownButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Header text buttons; "<" and ">" are drawn as triangles.
class ZuTRIAX_CLAF_MenuButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Header Undo and Redo: the arrow icon in place of the text, mirrored for
// the button whose component ID is "undo".
class ZuCLAF_UndoRedoButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Header compare switch: "A" and "B" halves, the active snapshot lit. The
// text pass draws the whole button.
class ZuCLAF_AB_CompareButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};

// Header "A > B" / "B > A" copy button.
class ZuCLAF_CompareCopyPasteButton : public ZuCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
};
