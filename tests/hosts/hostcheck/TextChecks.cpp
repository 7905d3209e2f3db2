/*
 * Checks how the host presents each table parameter. Effect-type parameters must be discrete with
 * 29 named steps, switches must be two-step toggles, and the rest must be continuous. On VST3 it
 * also compares the display texts and labels with textCases, reads typedCases back as values, and
 * checks the top-level parameter groups. For both formats, the program list must have at least 40
 * entries, including "Mixing: Vocal Plate".
 */
#include "../common/TextCases.h"
#include "HostChecks.h"
#include "HostedProcessing.h"

namespace
{
// Matches by suffix, and the id must be longer than the suffix. For example, "master_bypass"
// matches, but "_bypass" alone does not.
bool isSwitchId (const std::string& id)
{
    // The text checks above cover the VST3 text and typed-value cases.
    for (const char* suffix : { "_limit", "_mute", "_solo", "_bypass", "_slotonoff1", "_fx1button1", "_fx1button2",
                                "_fx1button3", "_fx1button4" })
    {
        const std::string s (suffix);
        if (id.size() > s.size() && id.compare (id.size() - s.size(), s.size(), s) == 0)
            return true;
    }
    return false;
}

// Matches "_fxslot1" anywhere in the id, not only at the end.
bool isTypeId (const std::string& id) { return id.find ("_fxslot1") != std::string::npos; }
} // namespace

void checkTextsStepsGroupsAndPrograms (HostCheckContext& context)
{
    auto instance = context.createInstance (48000.0, 512);
    if (instance == nullptr)
        return;
    const bool isVst3 = context.plugin.getFormat() == PluginUnderTest::Format::vst3;
    const auto parameters = context.tableParameters (*instance);

    // Steps as the host sees them: 29 named types, toggles, the rest continuous.
    int stepMismatches = 0;
    juce::String typeNames;
    for (const auto& expected : context.reference)
    {
        auto* parameter = parameters[(size_t) expected.index];
        // A parameter the host does not show is skipped here; checkParameters counts it.
        if (parameter == nullptr)
            continue;
        const auto where = juce::String (expected.id) + ": ";
        bool ok = true;
        if (isTypeId (expected.id))
        {
            // Named by the text of each step (JUCE's VST3 host lists no value strings).
            juce::StringArray names;
            // Runs only for discrete parameters. Step k is read at k / (steps - 1); with 29 steps,
            // step 5 is read at 5/28, about 0.179.
            for (int step = 0; parameter->isDiscrete() && step < parameter->getNumSteps(); ++step)
                names.add (parameter->getText ((float) step / (float) (parameter->getNumSteps() - 1), 1024));
            // Requires exactly 29 steps, plus spot checks of the names at steps 0, 5 and 20.
            ok = parameter->isDiscrete() && ! parameter->isBoolean() && parameter->getNumSteps() == 29
              && names.size() == 29 && names[0] == "None" && names[5] == "Chorus" && names[20] == "Gate";
            // Keeps the names of the first type parameter for the summary.
            if (typeNames.isEmpty())
                typeNames = names.joinIntoString (", ");
            context.log.expect (ok, where + juce::String (parameter->getNumSteps()) + " steps, names " + names.joinIntoString (", "));
        }
        else if (isSwitchId (expected.id))
        {
            // A VST3 toggle is a parameter of two steps; JUCE's VST3 host has no boolean flag.
            ok = parameter->isDiscrete() && parameter->getNumSteps() == 2 && (isVst3 || parameter->isBoolean());
            context.log.expect (ok, where + "not a toggle");
        }
        else
        {
            // Anything that is neither a type nor a switch must be continuous.
            ok = ! parameter->isDiscrete();
            context.log.expect (ok, where + "shown as discrete");
        }
        stepMismatches += ok ? 0 : 1;
    }

    // Texts (VST3 asks the plug-in; an LV2 host only has the description's
    // scale points, so there the named steps above are what it can show).
    int textMismatches = 0, typedMismatches = 0;
    if (isVst3)
    {
        for (const auto& c : textCases())
        {
            auto* parameter = parameters[(size_t) RendererReference::indexOf (context.reference, c.id)];
            // Compares the text shown at the case's normalised value with the expected UTF-8 text.
            const auto shown = parameter->getText (c.normalised, 1024);
            if (! context.log.expect (shown == juce::String::fromUTF8 (c.text.c_str()),
                                      juce::String (c.id) + " at " + juce::String (c.normalised) + " shows '" + shown
                                          + "', expected '" + juce::String::fromUTF8 (c.text.c_str()) + "'"))
                ++textMismatches;
            // Each text case's parameter must also report an empty label, and a failure counts as
            // a text mismatch.
            if (! context.log.expect (parameter->getLabel().isEmpty(), juce::String (c.id) + ": label '" + parameter->getLabel() + "'"))
                ++textMismatches;
        }
        for (const auto& c : typedCases())
        {
            auto* parameter = parameters[(size_t) RendererReference::indexOf (context.reference, c.id)];
            // Starts from 0.5, and a case with a negative normalised value expects exactly that
            // 0.5 back from getValueForText.
            parameter->setValue (0.5f);
            const float value = parameter->getValueForText (juce::String (c.typed));
            const float expected = c.normalised < 0.0f ? 0.5f : c.normalised;
            if (! context.log.expect (std::abs (value - expected) <= 1.0e-5f,
                                      juce::String (c.id) + ": '" + c.typed + "' reads as " + juce::String (value)
                                          + ", expected " + juce::String (expected)))
                ++typedMismatches;
        }
    }

    // Groups: each band with its effect slot, the master, the crossover.
    juce::StringArray groupNames;
    // Lists top-level subgroups only (false means not recursive), each with the number of
    // parameters anywhere below it.
    for (auto* group : instance->getParameterTree().getSubgroups (false))
        groupNames.add (group->getName() + " (" + juce::String (group->getParameters (true).size()) + ")");
    const juce::StringArray expectedGroups { "Low band (19)", "Mid band (19)", "High band (19)", "Master (6)", "Crossover (2)" };
    // Group layout is enforced only on VST3, but the summary lists the groups for both formats.
    if (isVst3)
        context.log.expect (groupNames == expectedGroups, "groups: " + groupNames.joinIntoString (", "));

    // Programs: the factory bank by category and name.
    const int programs = instance->getNumPrograms();
    juce::StringArray programNames;
    for (int i = 0; i < programs; ++i)
        programNames.add (instance->getProgramName (i));
    // Counts and names are checked for both formats.
    context.log.expect (programs >= 40, "the host lists " + juce::String (programs) + " programs");
    context.log.expect (programNames.contains ("Mixing: Vocal Plate"), "no program 'Mixing: Vocal Plate' among "
                                                                        + programNames.joinIntoString (", ").substring (0, 200));

    // The first two program names go into the summary.
    context.log.summary ("texts and steps: 3 effect types with 29 names (" + typeNames.substring (0, 60) + "...), switches as toggles, "
                         + juce::String (stepMismatches) + " step mismatches; "
                         + (isVst3 ? juce::String ((int) textCases().size()) + " texts and " + juce::String ((int) typedCases().size())
                                         + " typed values, " + juce::String (textMismatches) + " and "
                                         + juce::String (typedMismatches) + " mismatches; "
                                   : juce::String ("texts not shown by this host; "))
                         + "groups: " + (groupNames.isEmpty() ? juce::String ("none") : groupNames.joinIntoString (", "))
                         + "; " + juce::String (programs) + " programs (" + programNames[0] + ", " + programNames[1] + ", ...)");
}
