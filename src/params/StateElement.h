#pragma once

#include "params/ZuParamBase.h"

#include <juce_core/juce_core.h>

// The whole sound as one XML element: the host chunk's content and a preset
// file's root. Attributes in a fixed order (version, preset name, the 65
// normalised parameter values in table order, the slot order codes, the
// snapshot index), then the A/B snapshot tree as the only child.
namespace StateElement
{
inline const juce::String tag { "ZUTRIAXFREE" };

void write (juce::XmlElement& element, const ZuParamBase& parameters, const juce::String& presetName);

// Applies an element with the right tag and returns true; any other element
// changes nothing. Parameters missing from the element go to 0 and missing
// slot order codes to 12345; values beyond a parameter's range land at the
// nearer end, NaN at the default, and a slot order code that is no order of
// the digits 1 to 5 reads as 12345. The preset name read is stored in
// presetName.
bool restore (const juce::XmlElement& element, ZuParamBase& parameters, juce::String& presetName);

const juce::Identifier& slotOrderAttribute (int band);
}
