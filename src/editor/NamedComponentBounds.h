#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>
#include <vector>

// Where every named component of a window sits, for tests and the snapshot
// tool: the key is the component ID when one is set (the header buttons'
// dispatch keys), else the component name. Bounds are in the root's
// coordinates, after any transforms on the way (the band meters are rotated).
namespace NamedComponentBounds
{
struct Entry
{
    juce::String key;
    juce::Rectangle<int> bounds;
};

// Depth first, parents before children, in child order. Keys may repeat
// (every band has an "Input" knob); the root itself is not listed.
std::vector<Entry> collect (const juce::Component& root);

// The first entry with the key.
std::optional<juce::Rectangle<int>> find (const std::vector<Entry>& entries, const juce::String& key);

// One line per entry: "key: x y width height".
juce::String format (const std::vector<Entry>& entries);
}
