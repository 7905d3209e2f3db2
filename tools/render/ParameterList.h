#pragma once

#include <juce_core/juce_core.h>

// --list-params: one row per parameter, in host order:
// index, ID, name, range, default; then, after a blank line, notes on them.
juce::String formatParameterList();
