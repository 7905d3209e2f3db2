#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look-and-feel of the editor: serves the typefaces compiled
// into the program and draws the value popup of dragged knobs.
class ZuCLAF_Base : public juce::LookAndFeel_V4
{
public:
    ZuCLAF_Base() = default;
};
