// zutriax-snapshot: draws the plug-in's editor into a PNG without a display,
// for documentation and for checking the layout on machines without X.

#include "editor/EditorGeometry.h"
#include "editor/NamedComponentBounds.h"
#include "editor/PluginEditor.h"
#include "params/StateElement.h"
#include "params/XmlReading.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <cmath>
#include <iostream>
#include <optional>

namespace juce
{
// JUCE's own dispatch step (not in its public headers): JUCE is built without
// modal loops here, so this is how the editor's timers get served.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
enum ExitCode { success = 0, usageError = 1, failure = 2 };

const char* const usage =
    "usage: zutriax-snapshot [--width W] [--state FILE] [--bounds] OUT.png\n"
    "  --width W     editor width in pixels, 471 to 9432 (default 1179); the height\n"
    "                follows from the 1179:340 ratio\n"
    "  --state FILE  a preset (.zupreset) or a saved host chunk to show\n"
    "  --bounds      print every named component's bounds (x y width height)\n"
    "  --signal S    play S seconds (up to 10) of a test tone through the plug-in\n"
    "                first, so the picture shows the meters moving\n";

struct Options
{
    int width = 1179;
    juce::File state;
    bool printBounds = false;
    double signalSeconds = 0.0;
    juce::File output;
};

std::optional<Options> parse (const juce::StringArray& arguments, juce::String& error)
{
    Options options;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--width" && hasValue)
        {
            const auto text = arguments[++i];
            options.width = text.getIntValue();
            if (! text.containsOnly ("0123456789") || options.width < 471 || options.width > 9432)
            {
                error = "width must be a whole number from 471 to 9432, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (argument == "--state" && hasValue)
            options.state = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        else if (argument == "--signal" && hasValue)
        {
            const auto text = arguments[++i];
            options.signalSeconds = text.getDoubleValue();
            if (! text.containsOnly ("0123456789.") || options.signalSeconds <= 0.0 || options.signalSeconds > 10.0)
            {
                error = "signal length must be a number of seconds above 0 and up to 10, not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (argument == "--bounds")
            options.printBounds = true;
        else if (argument.startsWith ("--") || options.output != juce::File())
        {
            error = "unexpected argument \"" + argument + "\"";
            return std::nullopt;
        }
        else
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    if (options.output == juce::File())
    {
        error = "no output file given";
        return std::nullopt;
    }
    return options;
}

void serveMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// A preset file is the state element as XML; a host chunk is JUCE's binary
// form of the same element.
bool restoreStateFrom (const juce::File& file, Zutriax_freeAudioProcessor& processor, juce::String& error)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }

    // Outside files go through the guarded reader: JUCE's own can hang or
    // read past the end on some malformed text.
    if (auto element = XmlReading::parseFile (file); element != nullptr && element->hasTagName (StateElement::tag))
    {
        processor.restoreState (*element);
        return true;
    }
    if (XmlReading::isSafeChunkToParse (data.getData(), data.getSize()))
    {
        if (auto element = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
            element != nullptr && element->hasTagName (StateElement::tag))
        {
            processor.setStateInformation (data.getData(), (int) data.getSize());
            return true;
        }
    }

    error = file.getFullPathName() + " is neither a preset nor a saved state";
    return false;
}

// Plays a tone with one partial in each band (110 Hz, 1 kHz, 6 kHz) at about
// -6 dBFS, a block at a time at roughly the real pace, so the editor's meter
// timers and meter threads see the levels rise as they would in a host.
void playTestSignal (Zutriax_freeAudioProcessor& processor, double seconds)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const int blocks = (int) (seconds * rate / blockSize);
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const double t = (double) (block * blockSize + i) / rate;
            const auto sample = (float) (0.17 * (std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)
                                                 + std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t)
                                                 + std::sin (juce::MathConstants<double>::twoPi * 6000.0 * t)));
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, 0.5f * sample);   // right quieter, so the two bars differ
        }
        processor.processBlock (buffer, midi);
        serveMessagesFor ((int) (1000.0 * blockSize / rate));
    }
}

struct ScratchFolder
{
    ~ScratchFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("zutriax-snapshot");
};

int takeSnapshot (const Options& options)
{
    Zutriax_freeAudioProcessor processor;
    // The editor remembers its size in the settings; a snapshot must not
    // change the user's window size.
    const ScratchFolder scratchSettings;
    processor.setSettingsFolderForTesting (scratchSettings.folder);
    processor.load();

    juce::String error;
    if (options.state != juce::File() && ! restoreStateFrom (options.state, processor, error))
    {
        std::cerr << "zutriax-snapshot: " << error << std::endl;
        return failure;
    }

    Zutriax_freeAudioProcessorEditor editor (processor);
    const auto height = EditorGeometry::nearest ((float) options.width * Zutriax_freeAudioProcessorEditor::designHeight
                                                 / Zutriax_freeAudioProcessorEditor::designWidth);
    editor.setSize (options.width, height);

    // Long enough for the restore's re-send, the slot order hand-over and the
    // label bindings, which all arrive through the message loop.
    serveMessagesFor (250);
    if (options.signalSeconds > 0.0)
        playTestSignal (processor, options.signalSeconds);

    if (options.printBounds)
        std::cout << NamedComponentBounds::format (NamedComponentBounds::collect (editor));

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    options.output.deleteFile();
    juce::FileOutputStream stream (options.output);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "zutriax-snapshot: cannot write " << options.output.getFullPathName() << std::endl;
        return failure;
    }
    return success;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << usage;
        return success;
    }

    juce::String error;
    const auto options = parse (arguments, error);
    if (! options)
    {
        std::cerr << "zutriax-snapshot: " << error << "\n" << usage;
        return usageError;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return takeSnapshot (*options);
}
