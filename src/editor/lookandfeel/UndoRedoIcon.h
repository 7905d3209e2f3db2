#pragma once

#include <juce_graphics/juce_graphics.h>

// The redo arrow: a clockwise curved arrow with its head at the lower right,
// in a design space 512 units wide. Undo draws it mirrored.
juce::Path redoArrowIcon();
