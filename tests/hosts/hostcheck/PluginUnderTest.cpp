/*
 * Finds the built plug-in the way a host would, through JUCE's VST3 or LV2 scanner, and accepts
 * the result only if exactly one description is found. The format manager keeps the scanner it was
 * given, so create() can later make any number of instances from the stored description. Each
 * failure returns null and puts a message in `error`.
 */
#include "PluginUnderTest.h"

std::unique_ptr<PluginUnderTest> PluginUnderTest::find (Format format, const juce::File& bundle,
                                                        const juce::String& lv2Uri, juce::String& error)
{
    // The constructor is private, so only find() makes these objects. The format object added
    // below is handed to `formats`.
    std::unique_ptr<PluginUnderTest> plugin (new PluginUnderTest());
    juce::OwnedArray<juce::PluginDescription> found;

    // Both formats need the bundle to be a directory.
    if (! bundle.isDirectory())
    {
        error = "no bundle at " + bundle.getFullPathName();
        return nullptr;
    }

    if (format == Format::vst3)
    {
        auto* vst3 = new juce::VST3PluginFormat();
        plugin->formats.addFormat (vst3);
        // VST3 scans the bundle path itself.
        vst3->findAllTypesForFile (found, bundle.getFullPathName());
    }
    else
    {
        auto* lv2 = new juce::LV2PluginFormat();
        plugin->formats.addFormat (lv2);
        // Loads every bundle in the folder the build put ours in, rather than
        // relying on ~/.lv2 or a system folder holding an older copy.
        const auto uris = lv2->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                                      false, false);
        // The LV2 search yields URIs. The requested one must be among them, and the error message
        // lists every URI that was seen.
        if (! uris.contains (lv2Uri))
        {
            error = "LV2 host does not see " + lv2Uri + " in " + bundle.getParentDirectory().getFullPathName()
                  + " (it sees: " + uris.joinIntoString (", ") + ")";
            return nullptr;
        }
        // For LV2, findAllTypesForFile is given the URI rather than a path.
        lv2->findAllTypesForFile (found, lv2Uri);
    }

    if (found.isEmpty())
    {
        error = "the host finds no plug-in in " + bundle.getFullPathName();
        return nullptr;
    }
    // More than one description is refused, so `description` names one plug-in unambiguously.
    if (found.size() > 1)
    {
        error = "the host finds " + juce::String (found.size()) + " plug-ins in " + bundle.getFullPathName();
        return nullptr;
    }

    plugin->description = *found.getFirst();
    plugin->format = format;
    return plugin;
}

std::unique_ptr<juce::AudioPluginInstance> PluginUnderTest::create (double sampleRate, int blockSize, juce::String& error)
{
    // Each call makes a separate new instance. On failure the result is null and `error` says why.
    return formats.createPluginInstance (description, sampleRate, blockSize, error);
}
