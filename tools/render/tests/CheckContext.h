#pragma once

#include "ToolRun.h"

// What every group of checks works with: the tool, a folder of its own that
// starts empty, and a tally of failed expectations (each printed as it fails).
struct CheckContext
{
    juce::File tool, folder;
    int failures = 0;

    void expect (bool condition, const juce::String& what);

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    ToolRun render (const juce::StringArray& arguments,
                    ToolRun::Capture capture = ToolRun::Capture::standardError) const
    {
        return ToolRun::run (tool, arguments, capture);
    }

    // Names of everything in the folder, to see that a run left nothing behind.
    juce::StringArray listing() const;
};

void checkErrors (CheckContext&);
void checkListings (CheckContext&);
void checkOutputGain (CheckContext&);
void checkBypassIdentical (CheckContext&);
void checkLimitersLineUp (CheckContext&);
void checkMonoInput (CheckContext&);
void checkExtraChannels (CheckContext&);
void checkProgress (CheckContext&);
void checkKeepsOutputOnFailure (CheckContext&);
void checkDemo (CheckContext&);
void checkPresets (CheckContext&);
void checkFullLevelFromStart (CheckContext&);
void checkTypeDefaults (CheckContext&);
void checkTempo (CheckContext&);
void checkNoWait (CheckContext&);
