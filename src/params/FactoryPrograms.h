#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

// The factory bank as compiled into the plug-in, in the order hosts list it
// as programs: by category (the bank's folders), then by name.
namespace FactoryPrograms
{
struct Program
{
    juce::String category, name;
    juce::String relativePath; // "Mixing/Vocal Plate.zupreset", as in the bank and the installed copy
    const char* data = nullptr;
    int size = 0;
};

const std::vector<Program>& all();

// "Category: Name", the text hosts show in their program lists.
juce::String displayName (const Program& program);

// The preset's state element, or nothing if it does not parse.
std::unique_ptr<juce::XmlElement> parse (const Program& program);
}
