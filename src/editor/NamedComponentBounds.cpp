/*
 * Walks a component tree and records where each keyed descendant sits relative to the root, then
 * looks up or prints those records. collect fills the list through a recursive helper; find and
 * format only read it.
 */
#include "editor/NamedComponentBounds.h"

namespace NamedComponentBounds
{
namespace
{
void collectChildren (const juce::Component& root, const juce::Component& parent, std::vector<Entry>& into)
{
    for (auto* child : parent.getChildren())
    {
        auto key = child->getComponentID();
        if (key.isEmpty())
            key = child->getName();
        if (key.isNotEmpty())
            into.push_back ({ key, root.getLocalArea (child, child->getLocalBounds()) });
        // Unkeyed children are still descended into, so their keyed children are listed.
        collectChildren (root, *child, into);
    }
}
} // namespace

std::vector<Entry> collect (const juce::Component& root)
{
    std::vector<Entry> entries;
    collectChildren (root, root, entries);
    return entries;
}

std::optional<juce::Rectangle<int>> find (const std::vector<Entry>& entries, const juce::String& key)
{
    for (const auto& entry : entries)
        if (entry.key == key)
            return entry.bounds;
    return std::nullopt;
}

juce::String format (const std::vector<Entry>& entries)
{
    juce::String text;
    for (const auto& entry : entries)
        text << entry.key << ": " << entry.bounds.getX() << ' ' << entry.bounds.getY() << ' '
             << entry.bounds.getWidth() << ' ' << entry.bounds.getHeight() << '\n';
    return text;
}
}
