#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>
#include <string>

// How the editor tests reach a panel's controls: depth first through the
// children, by predicate, component ID or name. A missing control throws so
// the test fails at the lookup rather than on a null pointer later.
namespace ComponentSearch
{
inline juce::Component* findChild (juce::Component& root, const std::function<bool (juce::Component&)>& matches)
{
    for (auto* child : root.getChildren())
    {
        if (matches (*child))
            return child;
        if (auto* found = findChild (*child, matches))
            return found;
    }
    return nullptr;
}

template <typename ComponentType = juce::Component>
ComponentType& findOrThrow (juce::Component& root, const std::function<bool (juce::Component&)>& matches,
                            const std::string& what)
{
    auto* found = findChild (root, [&] (juce::Component& c) { return dynamic_cast<ComponentType*> (&c) != nullptr && matches (c); });
    if (found == nullptr)
        throw std::runtime_error ("no component " + what);
    return dynamic_cast<ComponentType&> (*found);
}

template <typename ComponentType = juce::Component>
ComponentType& byId (juce::Component& root, const juce::String& id)
{
    return findOrThrow<ComponentType> (root, [&] (juce::Component& c) { return c.getComponentID() == id; },
                                       "with ID " + id.toStdString());
}

template <typename ComponentType = juce::Component>
ComponentType& byName (juce::Component& root, const juce::String& name)
{
    return findOrThrow<ComponentType> (root, [&] (juce::Component& c) { return c.getName() == name; },
                                       "named " + name.toStdString());
}
template <typename ComponentType>
ComponentType& firstOfType (juce::Component& root)
{
    return findOrThrow<ComponentType> (root, [] (juce::Component&) { return true; }, "of the type asked for");
}
} // namespace ComponentSearch
