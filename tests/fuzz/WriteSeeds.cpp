// Writes the starting corpus of the fuzz targets, made by the plug-in itself
// so it always matches the current format: host chunks, preset files and
// settings files (the default ones and a few variants), plus a dictionary of
// the names the loaders look for.
//
// Usage: zutriax-fuzz-seeds <folder>   (writes chunk/, preset/, settings/, loaders.dict)

#include "Findings.h"
#include "params/ParamTable.h"
#include "params/PluginSettingState.h"
#include "params/PresetFiles.h"
#include "params/StateElement.h"
#include "plugin/PluginProcessor.h"

#include <cstdio>
#include <utility>

namespace
{
using namespace ParamTable;

void setType (Zutriax_freeAudioProcessor& processor, int band, int type)
{
    processor.setParameterNormalised (bandIndex (band, bandFxType), (float) type / endOf (bandFxType));
}

// The sounds every loader starts from: the defaults, effects in every band
// with knobs away from their defaults, B live with its own sound, and
// everything at its extremes.
void writeSounds (Zutriax_freeAudioProcessor& processor, const juce::File& chunks, const juce::File& presets)
{
    int number = 0;
    auto keep = [&]
    {
        ++number;
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        chunks.getChildFile ("sound" + juce::String (number)).replaceWithData (chunk.getData(), chunk.getSize());
        processor.savePresetAs (presets.getChildFile ("sound" + juce::String (number)));
    };

    keep();

    juce::Random random (5);
    for (int first = 1; first < 28; first += 9)
    {
        for (int band = 0; band < numBands; ++band)
        {
            setType (processor, band, first + 3 * band);
            for (int control = bandKnob1; control <= bandButton4; ++control)
                processor.setParameterNormalised (bandIndex (band, control), random.nextFloat());
        }
        processor.slotOrder[1] = 54321;
        keep();
    }

    processor.compareSwitch (true);
    setType (processor, 0, 14);
    processor.setParameterNormalised (masterWidth, 0.9f);
    keep();

    for (int i = 0; i < numParams; ++i)
        processor.setParameterNormalised (i, 1.0f);
    processor.setParameterNormalised (masterBypass, 0.0f);
    keep();
}

void writeSettings (const juce::File& into, const juce::File& scratch)
{
    PluginSettingState settings;
    settings.setSettingsFolderForTesting (scratch);

    settings.load();   // no file yet: writes the default one
    settings.getSettingsFile().copyFileTo (into.getChildFile ("default"));

    settings.setWindowSize (1179, 340);
    settings.setPresetFolderLocation (scratch.getChildFile ("My Presets").getFullPathName());
    settings.getSettingsFile().copyFileTo (into.getChildFile ("changed"));

    // Attributes a later version may add must survive.
    auto element = juce::XmlDocument::parse (settings.getSettingsFile());
    element->setAttribute ("theme", "dark");
    element->setAttribute ("window_width", 0);
    element->writeTo (into.getChildFile ("unknown-attribute"));
}

// What earlier runs found, given to every loader: as a file as it is, and
// to the chunk loader inside JUCE's chunk header.
void writeFindings (const juce::File& chunks, const juce::File& presets, const juce::File& settings)
{
    const std::pair<const char*, const char*> findings[] = {
        { "finding-overlong", FuzzFindings::overlongSettingsBase64 },
        { "finding-unclosed-reference", FuzzFindings::unclosedReferenceSettingsBase64 },
    };
    for (const auto& [name, base64] : findings)
    {
        const auto input = FuzzFindings::decode (base64);
        for (const auto& folder : { presets, settings })
            folder.getChildFile (name).replaceWithData (input.getData(), input.getSize());

        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);   // JUCE's XML chunk marker, then the text's length
        chunk.writeInt ((int) input.getSize());
        chunk.write (input.getData(), input.getSize());
        chunk.writeByte (0);
        chunks.getChildFile (name).replaceWithData (chunk.getData(), chunk.getDataSize());
    }
}

void addToken (juce::String& dictionary, const juce::String& token)
{
    dictionary << "\"" << token.replace ("\\", "\\\\").replace ("\"", "\\\"") << "\"\n";
}

void writeDictionary (const juce::File& file)
{
    juce::String dictionary;
    for (int i = 0; i < numParams; ++i)
        addToken (dictionary, idOf (i));
    for (int band = 0; band < numBands; ++band)
        addToken (dictionary, StateElement::slotOrderAttribute (band).toString());
    for (const auto* token : { "pluginVersion", "presetName", "snapshot_index", "snapshot", "snap_a", "snap_b",
                               "presetLocation", "window_width", "window_height", "12345", "28", "1e308", "nan",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!DOCTYPE", "<![CDATA[", "]]>",
                               "<!--", "-->", "&amp;", "&#x", "=\"", "\"/>", "</", "VC2!" })
        addToken (dictionary, token);
    addToken (dictionary, StateElement::tag);
    file.replaceWithText (dictionary);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: zutriax-fuzz-seeds <folder>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto chunks = root.getChildFile ("chunk"), presets = root.getChildFile ("preset"),
               settings = root.getChildFile ("settings"), scratch = root.getChildFile ("scratch");
    for (const auto& folder : { chunks, presets, settings })
        if (! folder.createDirectory())
            return 1;

    {
        Zutriax_freeAudioProcessor processor;
        writeSounds (processor, chunks, presets);
    }
    writeSettings (settings, scratch);
    writeFindings (chunks, presets, settings);
    scratch.deleteRecursively();
    writeDictionary (root.getChildFile ("loaders.dict"));

    std::printf ("seeds: %d chunks, %d presets, %d settings files in %s\n",
                 chunks.getNumberOfChildFiles (juce::File::findFiles),
                 presets.getNumberOfChildFiles (juce::File::findFiles),
                 settings.getNumberOfChildFiles (juce::File::findFiles),
                 root.getFullPathName().toRawUTF8());
    return 0;
}
