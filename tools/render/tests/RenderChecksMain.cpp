/*
 * Entry point for the render checks, plus the CheckContext helpers they share. main picks one
 * group by name, empties and recreates the work folder, runs the group and prints a one-line
 * result. expect counts and prints each failure. The exit code is 0 when all checks pass, 1 when
 * any fail, and 2 for a usage or folder problem.
 */
#include "CheckContext.h"

#include <iostream>
#include <map>

void CheckContext::expect (bool condition, const juce::String& what)
{
    if (condition)
        return;
    // A failure is only counted, so the rest of the group still runs; the count decides the exit
    // code at the end.
    ++failures;
    std::cerr << "FAILED: " << what << std::endl;
}

juce::StringArray CheckContext::listing() const
{
    juce::StringArray names;
    // Not recursive: only top-level names appear, so files inside subfolders are not seen.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (entry.getFileName());
    // Sorted, so two listings compare equal with == whatever order the file system returns entries
    // in.
    names.sort (false);
    return names;
}

// zutriax-render-checks GROUP TOOL FOLDER
int main (int argc, char* argv[])
{
    const std::map<juce::String, void (*) (CheckContext&)> groups {
        { "errors", checkErrors },
        { "listings", checkListings },
        { "output-gain", checkOutputGain },
        { "bypass-identical", checkBypassIdentical },
        { "limiters-line-up", checkLimitersLineUp },
        { "mono-input", checkMonoInput },
        { "extra-channels", checkExtraChannels },
        { "progress", checkProgress },
        { "keeps-output-on-failure", checkKeepsOutputOnFailure },
        { "demo", checkDemo },
        { "presets", checkPresets },
        { "full-level-from-start", checkFullLevelFromStart },
        { "type-defaults", checkTypeDefaults },
        { "tempo", checkTempo },
        { "no-wait", checkNoWait },
    };

    // Exactly three arguments are needed (group, tool, folder); any other count, or an unknown
    // group, prints the usage.
    const auto group = argc == 4 ? groups.find (argv[1]) : groups.end();
    if (group == groups.end())
    {
        std::cerr << "usage: zutriax-render-checks GROUP TOOL FOLDER" << std::endl;
        return 2;
    }

    CheckContext context;
    context.tool = juce::File (juce::String::fromUTF8 (argv[2]));
    context.folder = juce::File (juce::String::fromUTF8 (argv[3]));
    // Removes files from earlier runs so that listings start from an empty folder.
    context.folder.deleteRecursively();
    // Checks run in parallel and may race to create the shared parent folder.
    for (int attempt = 0; attempt < 5 && ! context.folder.isDirectory(); ++attempt)
        context.folder.createDirectory();
    if (! context.folder.isDirectory())
    {
        std::cerr << "cannot create " << context.folder.getFullPathName() << std::endl;
        return 2;
    }

    group->second (context);
    std::cout << argv[1] << ": " << (context.failures == 0 ? "passed" : juce::String (context.failures) + " failed")
              << std::endl;
    return context.failures == 0 ? 0 : 1;
}
