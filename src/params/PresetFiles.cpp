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
void addFolder (const juce::File& directory, PresetList& list, std::vector<Folder>& into)
{
    Folder folder;
    folder.name = directory.getFileName();

    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*" + extension, juce::File::findFiles))
    {
        list.paths.add (entry.getFile().getFullPathName());
        folder.presetNumbers.add (list.paths.size());
    }

    for (const auto& entry : juce::RangedDirectoryIterator (directory, false, "*", juce::File::findDirectories))
        addFolder (entry.getFile(), list, folder.subFolders);

    into.push_back (std::move (folder));
}
} // namespace

PresetList buildPresetList (const juce::File& presetFolder)
{
    PresetList list;
    if (! presetFolder.isDirectory())
        return list;

    for (const auto& entry : juce::RangedDirectoryIterator (presetFolder, false, "*", juce::File::findDirectories))
        addFolder (entry.getFile(), list, list.folders);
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
