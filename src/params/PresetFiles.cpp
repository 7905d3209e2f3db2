#include "params/PresetFiles.h"
#include "params/XmlReading.h"

namespace PresetFiles
{
bool write (const juce::File& file, const juce::XmlElement& state)
{
    // JUCE's replace would remove a folder standing at the target, with its content.
    if (file.isDirectory() || ! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    if (! state.writeTo (temporary.getFile(), format))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    return XmlReading::parseFile (file);
}

namespace
{
// By name, as a person would sort them ("Preset 2" before "Preset 10"): the
// file system's own order is arbitrary on most Linux file systems, which
// scatters a bank like the factory presets across the menu.
juce::Array<juce::File> sortedChildren (const juce::File& directory, int whatToFind, const juce::String& pattern)
{
    juce::Array<juce::File> children;
    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, pattern, whatToFind))
        children.add (entry.getFile());

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compareNatural (b.getFileName());
        }
    } byName;
    children.sort (byName, true);
    return children;
}

void addFolder (const juce::File& directory, PresetList& list, std::vector<Folder>& into)
{
    Folder folder;
    folder.name = directory.getFileName();

    for (const auto& file : sortedChildren (directory, juce::File::findFiles, "*" + extension))
    {
        list.paths.add (file.getFullPathName());
        folder.presetNumbers.add (list.paths.size());
    }

    for (const auto& subFolder : sortedChildren (directory, juce::File::findDirectories, "*"))
        addFolder (subFolder, list, folder.subFolders);

    into.push_back (std::move (folder));
}
} // namespace

PresetList buildPresetList (const juce::File& presetFolder)
{
    PresetList list;
    if (! presetFolder.isDirectory())
        return list;

    for (const auto& subFolder : sortedChildren (presetFolder, juce::File::findDirectories, "*"))
        addFolder (subFolder, list, list.folders);
    return list;
}

int Stepper::step (bool next, const juce::String& currentPath, const juce::File& presetFolder, const Loader& load)
{
    if (currentPath.isEmpty())
        return 0;

    const auto list = buildPresetList (presetFolder);
    const int size = list.paths.size();
    if (size == 0)
        return 0;

    // A position remembered from a longer list counts as just past its end.
    const int found = list.paths.indexOf (currentPath);
    int position = found >= 0 ? found : juce::jlimit (-1, size, lastPosition);

    for (int tries = 0; tries < size; ++tries)
    {
        if (next)
            position = position + 1 >= size ? 0 : position + 1;
        else
            position = position - 1 < 0 ? size - 1 : position - 1;

        if (load (juce::File (list.paths[position])))
        {
            lastPosition = position;
            return position + 1;
        }
    }
    return 0;
}
}
