#pragma once

#include <juce_core/juce_core.h>
#include <functional>

// Preset files on disk ("*.zupreset": a UTF-8 XML document whose root is the
// state element) and the list the browser and the "<" / ">" buttons step
// through.
namespace PresetFiles
{
inline const juce::String extension { ".zupreset" };

// Writes beside the target and renames over it, so an interrupted save never
// loses the preset that was there. Creates missing folders.
bool write (const juce::File& file, const juce::XmlElement& state);

// The parsed root element, or nullptr when the file does not parse.
std::unique_ptr<juce::XmlElement> read (const juce::File& file);

// A folder of the browser: its presets (1-based numbers into the flat list)
// and its sub-folders, each sorted by name.
struct Folder
{
    juce::String name;
    juce::Array<int> presetNumbers;
    std::vector<Folder> subFolders;
};

struct PresetList
{
    juce::StringArray paths;      // the flat list, in browser order
    std::vector<Folder> folders;  // the menu structure
};

// Presets in the sub-folders of the preset folder, recursively; files that
// lie directly in the preset folder are not listed.
PresetList buildPresetList (const juce::File& presetFolder);

// Steps through the list with wrap-around, loading as it goes: a preset that
// does not load is passed over for the next one in the same direction, once
// round the list at most. Returns the 1-based number of the preset that
// loaded, or 0 when nothing is loaded, the list is empty or no entry loads;
// then nothing has changed.
class Stepper
{
public:
    using Loader = std::function<bool (const juce::File&)>;

    int step (bool next, const juce::String& currentPath, const juce::File& presetFolder, const Loader& load);

private:
    int lastPosition = -1;
};
}
