// Checks of the built zutriax-snapshot, run with no display: it must draw the
// editor at any width with the header where the layout puts it, and show a
// restored preset or host chunk.

#include "editor/EditorGeometry.h"
#include "params/StateElement.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>
#include <iostream>

namespace
{
using EditorGeometry::nearest;

// Counted across every check so main can turn any failure into exit status 1.
int failures = 0;

// Records the failure and carries on, so one run reports every broken check instead of stopping at
// the first.
void check (bool condition, const juce::String& what)
{
    if (! condition)
    {
        ++failures;
        std::cerr << "FAILED: " << what << std::endl;
    }
}

struct Run
{
    int exitCode = -1;
    juce::String output;
};

// Both streams are read together, so the tool's error messages end up in output and can be matched
// by the refusal checks.
Run runTool (const juce::File& tool, const juce::StringArray& arguments)
{
    juce::StringArray command { tool.getFullPathName() };
    command.addArray (arguments);
    juce::ChildProcess process;
    Run run;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;
    run.output = process.readAllProcessOutput();
    // The wait is capped at 60 seconds. A hung tool is killed and keeps exitCode -1, which fails
    // every exit-code check.
    if (process.waitForProcessToFinish (60000))
        run.exitCode = (int) process.getExitCode();
    else
        process.kill();
    return run;
}

// Passing true includes the alpha byte, so the text lines up with the 0xAARRGGBB constants being
// compared.
juce::String hex (juce::Colour colour) { return "0x" + colour.toDisplayString (true); }

// The header strip is 0xFF121212 from the frame's margin down to its
// height; below it, before the panels start, the window is white.
void checkHeader (const juce::Image& image, int width)
{
    // At 1179 x 340 the raw values are margin 4.716 (raised to at least 2), strip height 34.88,
    // controlsTop 13.22 and panelsTop 44.84. The rows checked as header colour stop at
    // controlsTop, not at stripBottom.
    const float w = (float) width, h = (float) image.getHeight();
    const int margin = std::max (2, nearest (0.004f * w));
    const int stripBottom = margin + nearest (h * 2.16f * 0.047489f);
    const int controlsTop = nearest (2.16f * 0.018f * h);
    const int panelsTop = nearest (2.16f * 0.061058f * h);

    // Samples three columns at a quarter, half and three quarters of the width, instead of the
    // whole strip.
    for (const float across : { 0.25f, 0.5f, 0.75f })
    {
        const int x = (int) (across * w);
        for (int y = margin; y < controlsTop; ++y)
            check (image.getPixelAt (x, y).getARGB() == 0xFF121212,
                   "header strip pixel (" + juce::String (x) + ", " + juce::String (y) + ") at width "
                       + juce::String (width) + " is " + hex (image.getPixelAt (x, y)));
        // The midpoint between the strip's bottom and the panels' top is the one row expected to
        // be white.
        const int below = (stripBottom + panelsTop) / 2;
        check (image.getPixelAt (x, below).getARGB() == 0xFFFFFFFF,
               "white below the header at (" + juce::String (x) + ", " + juce::String (below) + ") at width "
                   + juce::String (width) + " is " + hex (image.getPixelAt (x, below)));
    }
}

void checkSizes (const juce::File& tool, const juce::File& folder)
{
    // The widths cover a size below the 1179 design width, the design width itself, and exactly
    // twice it.
    for (const int width : { 943, 1179, 2358 })
    {
        const auto png = folder.getChildFile ("editor-" + juce::String (width) + ".png");
        const auto run = runTool (tool, { "--width", juce::String (width), png.getFullPathName() });
        check (run.exitCode == 0, "exit code " + juce::String (run.exitCode) + " at width " + juce::String (width) + ": " + run.output);

        const auto image = juce::ImageFileFormat::loadFrom (png);
        check (image.isValid(), png.getFullPathName() + " is a readable PNG");
        // An unreadable image has already been counted as a failure, so its size and pixels are
        // not checked.
        if (! image.isValid())
            continue;
        // 1179 gives 340, 2358 gives 680, and 943 gives 271.94 before rounding.
        const int expectedHeight = nearest ((float) width * 340.0f / 1179.0f);
        check (image.getWidth() == width && image.getHeight() == expectedHeight,
               "size " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight()) + " for width "
                   + juce::String (width) + ", expected height " + juce::String (expectedHeight));
        checkHeader (image, width);
    }
}

// The preset name sits in the header, so a restored state shows there.
void checkRestoredState (const juce::File& tool, const juce::File& folder)
{
    // One processor state with a known preset name is saved in both forms the tool accepts: the
    // state element as XML and the binary host chunk.
    Zutriax_freeAudioProcessor processor;
    processor.presetName = "Snapshot Check";
    juce::XmlElement element (StateElement::tag);
    processor.writeState (element);
    const auto preset = folder.getChildFile ("check.zupreset");
    element.writeTo (preset);

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto chunkFile = folder.getChildFile ("check.chunk");
    chunkFile.replaceWithData (chunk.getData(), chunk.getSize());

    const auto plain = folder.getChildFile ("plain.png");
    const auto run = runTool (tool, { "--bounds", plain.getFullPathName() });
    check (run.exitCode == 0, "plain snapshot: " + run.output);
    // The exact bounds text ties the listing to the 1179 x 340 layout that the tool draws when no
    // width is given.
    check (run.output.contains ("comparebutton: 141 13 53 19"), "--bounds lists the compare button: " + run.output);

    // Pixels inside this rectangle are compared between the plain snapshot and each restored one.
    const auto area = juce::Rectangle<int> (579, 13, 277, 19);   // the preset name at 1179 x 340
    const auto plainImage = juce::ImageFileFormat::loadFrom (plain);
    for (const auto& state : { preset, chunkFile })
    {
        const auto png = folder.getChildFile (state.getFileName() + ".png");
        const auto restored = runTool (tool, { "--state", state.getFullPathName(), png.getFullPathName() });
        check (restored.exitCode == 0, "snapshot of " + state.getFileName() + ": " + restored.output);
        const auto image = juce::ImageFileFormat::loadFrom (png);
        bool differs = false;
        // If either image is unreadable, the loop never runs and differs stays false, so the check
        // fails.
        for (int y = area.getY(); y < area.getBottom() && image.isValid() && plainImage.isValid(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                differs = differs || image.getPixelAt (x, y) != plainImage.getPixelAt (x, y);
        check (differs, "the preset name of " + state.getFileName() + " shows in the header");
    }
}

// The master meter's bar (x 880 to 1126, y 233 to 264 at 1179 x 340) shows
// lit green segments after a test tone, and none in silence.
void checkMetersMove (const juce::File& tool, const juce::File& folder)
{
    // Only pixels exactly equal to this colour are counted, so any change in the brightening
    // factor or the base green makes the count zero.
    const auto litGreen = EditorGeometry::brightened (juce::Colour (0xFF008000), 0.8f);
    auto litPixels = [&] (const juce::StringArray& extra)
    {
        // Each call overwrites the same file, so the silent and tone runs are counted one after
        // the other.
        const auto png = folder.getChildFile ("meters.png");
        auto arguments = extra;
        arguments.add (png.getFullPathName());
        const auto run = runTool (tool, arguments);
        check (run.exitCode == 0, "snapshot with " + extra.joinIntoString (" ") + ": " + run.output);
        const auto image = juce::ImageFileFormat::loadFrom (png);
        int count = 0;
        if (image.isValid())
            for (int y = 233; y < 264; ++y)
                for (int x = 880; x < 1126; ++x)
                    count += image.getPixelAt (x, y) == litGreen ? 1 : 0;
        return count;
    };

    // With no extra arguments the tool plays no tone.
    check (litPixels ({}) == 0, "the master meter is dark without a signal");
    const int lit = litPixels ({ "--signal", "1" });
    // The bar spans 246 x 31 = 7626 pixels, so at least 501 lit pixels must match the exact green.
    check (lit > 500, "the master meter lights after a test tone (" + juce::String (lit) + " lit pixels)");
}

void checkRefusals (const juce::File& tool, const juce::File& folder)
{
    const auto png = folder.getChildFile ("refused.png");
    const auto notAState = folder.getChildFile ("not-a-state.txt");
    notAState.replaceWithText ("<something/>");

    // The cases are a width below the 471 minimum, a width that is not a number, a zero signal
    // length, a signal over the 10 second limit, a state file that is not there, an XML file whose
    // tag is not the state tag, and no arguments at all.
    const juce::StringArray cases[] = {
        { "--width", "470", png.getFullPathName() },
        { "--width", "wide", png.getFullPathName() },
        { "--signal", "0", png.getFullPathName() },
        { "--signal", "11", png.getFullPathName() },
        { "--state", folder.getChildFile ("missing.zupreset").getFullPathName(), png.getFullPathName() },
        { "--state", notAState.getFullPathName(), png.getFullPathName() },
        {},
    };
    for (const auto& arguments : cases)
    {
        const auto run = runTool (tool, arguments);
        check (run.exitCode != 0 && run.output.contains ("zutriax-snapshot:"),
               "refuses " + arguments.joinIntoString (" ") + " (exit " + juce::String (run.exitCode) + ")");
        // This only proves something because main cleared the folder and no earlier check writes
        // refused.png. A file left by one case would also fail every later case.
        check (! png.exists(), "writes nothing for " + arguments.joinIntoString (" "));
    }
}
} // namespace

int main (int argc, char* argv[])
{
    // Needs exactly two arguments: the built tool and a work folder.
    if (argc != 3)
    {
        std::cerr << "usage: zutriax-snapshot-checks TOOL WORK_FOLDER" << std::endl;
        return 2;
    }
    // Without this the check would not show that no display is needed.
    if (std::getenv ("DISPLAY") != nullptr)
    {
        std::cerr << "run with DISPLAY unset" << std::endl;
        return 2;
    }

    // Needed because the checks load PNGs through JUCE's image classes.
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File tool (juce::String::fromUTF8 (argv[1]));
    const juce::File folder (juce::String::fromUTF8 (argv[2]));
    // Clears files left by an earlier run, so the existence and pixel checks only see this run's
    // output.
    folder.deleteRecursively();
    folder.getChildFile ("home").createDirectory();

    // The checks run in this order and share the folder. Each writes its own files, except
    // checkRefusals, which must find refused.png absent.
    checkSizes (tool, folder);
    checkRestoredState (tool, folder);
    checkMetersMove (tool, folder);
    checkRefusals (tool, folder);

    if (failures == 0)
        std::cout << "all snapshot checks passed" << std::endl;
    // Exit status 1 means at least one check failed, and 2 means wrong usage or DISPLAY was set.
    return failures == 0 ? 0 : 1;
}
