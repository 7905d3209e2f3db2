/*
 * Copies each preset file found at any depth under the bank into presetFolder/Factory at the same
 * relative path. It skips targets that already exist and counts the copied, kept and failed files.
 */
#include "params/FactoryPresets.h"
#include "params/PresetFiles.h"

namespace FactoryPresets
{
InstallResult installMissing (const juce::File& bank, const juce::File& presetFolder)
{
    InstallResult result;
    const auto factory = presetFolder.getChildFile (folderName);

    for (const auto& entry : juce::RangedDirectoryIterator (bank, true, "*" + PresetFiles::extension, juce::File::findFiles))
    {
        const auto source = entry.getFile();
        const auto target = factory.getChildFile (source.getRelativePathFrom (bank));

        // A dangling link does not "exist", but copying onto it would write wherever it points.
        if (target.exists() || target.isSymbolicLink())
        {
            ++result.kept;
            continue;
        }

        // createDirectory also makes any missing parent folders. If it or the copy fails, the
        // target's path is listed and the loop moves on to the next file.
        if (target.getParentDirectory().createDirectory().wasOk() && source.copyFileTo (target))
            ++result.copied;
        else
            result.failures.add (target.getFullPathName());
    }
    return result;
}
} // namespace FactoryPresets
