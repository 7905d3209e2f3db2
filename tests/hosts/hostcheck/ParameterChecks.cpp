/*
 * Compares each parameter a hosted instance shows against the reference table, looked up by table
 * index. For each entry it checks that the parameter is present, that its name matches exactly,
 * and that both its default and its initial value equal the table's normalised default. The number
 * of each kind of mismatch and the largest default error go into the summary. For VST3 it also
 * checks that the host adds at most one "Program" parameter, and that the host's bypass switch is
 * the table's master_bypass entry. describeExtras names whatever the host shows beyond the table,
 * for that count check and for the summary.
 */
#include "HostChecks.h"

namespace
{
// Absolute tolerance on normalised 0..1 values, applied to the larger of the default error and the
// initial-value error.
constexpr float defaultTolerance = 1.0e-6f;

// What the format wrapper adds beyond the table, for the record.
juce::String describeExtras (const juce::Array<juce::AudioProcessorParameter*>& all,
                             const std::vector<juce::AudioProcessorParameter*>& fromTable)
{
    // Collects every parameter in `all` that is not in `fromTable`. Names starting with "MIDI CC "
    // collapse into one counted entry, and any other name is listed in quotes.
    juce::StringArray extras;
    int midiControllers = 0;
    for (auto* parameter : all)
    {
        // Matches by pointer identity with a linear search, so the cost is the size of `all` times
        // the size of `fromTable`.
        if (std::find (fromTable.begin(), fromTable.end(), parameter) != fromTable.end())
            continue;
        // A 64-character name is enough for the prefix test and for the listing.
        const auto name = parameter->getName (64);
        if (name.startsWith ("MIDI CC "))
            ++midiControllers;
        else
            extras.add ("'" + name + "'");
    }
    if (midiControllers > 0)
        extras.add (juce::String (midiControllers) + " 'MIDI CC' stand-ins");
    // Gives "none" when the host adds nothing, so the messages never end on an empty list.
    return extras.isEmpty() ? juce::String ("none") : extras.joinIntoString (", ");
}
} // namespace

void checkParameters (HostCheckContext& context)
{
    // One instance at 48 kHz and 512 samples; if createInstance returns null, the check ends
    // without a summary.
    auto instance = context.createInstance (48000.0, 512);
    if (instance == nullptr)
        return;

    // The result is indexed by table index, and an entry is null where the host does not show that
    // parameter.
    const auto parameters = context.tableParameters (*instance);
    int missing = 0, nameMismatches = 0, defaultMismatches = 0;
    float largestDefaultError = 0.0f;
    for (const auto& expected : context.reference)
    {
        auto* parameter = parameters[(size_t) expected.index];
        const auto where = "parameter " + juce::String (expected.index) + " (" + expected.id + ")";
        // A missing parameter is counted and skips the name and default checks, which would
        // dereference it.
        if (! context.log.expect (parameter != nullptr, where + ": the host does not show it"))
        {
            ++missing;
            continue;
        }

        const auto name = parameter->getName (1024);
        if (! context.log.expect (name == juce::String (expected.name),
                                  where + ": host shows the name '" + name + "', the table says '" + expected.name + "'"))
            ++nameMismatches;

        // Hosts reset to getDefaultValue() and start from getValue(); both must be the table's default.
        const auto expectedDefault = (float) expected.normalisedDefault();
        // One number covers both the reset value and the start value. For example, an exact
        // default of 0.5 with an initial value of 0.5001 gives an error of 1e-4, so the check
        // fails.
        const float defaultError = std::max (std::abs (parameter->getDefaultValue() - expectedDefault),
                                             std::abs (parameter->getValue() - expectedDefault));
        // Tracks the largest error over every present parameter, including the ones that fail.
        largestDefaultError = std::max (largestDefaultError, defaultError);
        if (! context.log.expect (defaultError <= defaultTolerance,
                                  where + ": host shows default " + juce::String (parameter->getDefaultValue(), 7)
                                      + " and initial value " + juce::String (parameter->getValue(), 7)
                                      + ", the table says " + juce::String (expectedDefault, 7)
                                      + " (" + juce::String (expected.defaultValue) + " of 0.."
                                      + juce::String (expected.end) + ")"))
            ++defaultMismatches;
    }

    // VST3 keeps the table's order, so the checks above also cover it; the
    // host's bypass switch is the table's Master Bypass, not one more, and the
    // only parameter added is the program list's.
    if (context.plugin.getFormat() == PluginUnderTest::Format::vst3)
    {
        // JUCE's VST3 wrapper adds one parameter of its own to choose the program.
        int programChoosers = 0;
        // Counts parameters named exactly "Program". Capping the allowance at one below means that
        // two such parameters make the count check fail.
        for (auto* parameter : instance->getParameters())
            programChoosers += parameter->getName (64) == "Program" ? 1 : 0;
        context.log.expect (instance->getParameters().size() == (int) context.reference.size() + std::min (programChoosers, 1),
                            "the VST3 host shows " + juce::String (instance->getParameters().size())
                                + " parameters, the table has " + juce::String ((int) context.reference.size())
                                + "; added by the format: " + describeExtras (instance->getParameters(), parameters));
        // indexOf is negative when the id is absent. The `>= 0` test short-circuits, so the lookup
        // never runs with a negative index, and the bypass check fails instead.
        const auto masterBypass = RendererReference::indexOf (context.reference, "master_bypass");
        context.log.expect (masterBypass >= 0 && instance->getBypassParameter() == parameters[(size_t) masterBypass],
                            "the VST3 host's bypass switch is not Master Bypass");
    }

    // Written whether or not the checks above passed, so the counts show how far off the host is.
    context.log.summary ("parameters: " + juce::String ((int) context.reference.size()) + " from the table compared by name"
                         + " and default (" + juce::String (missing) + " missing, " + juce::String (nameMismatches)
                         + " name and " + juce::String (defaultMismatches) + " default mismatches, largest default error "
                         + juce::String (largestDefaultError) + "); host shows " + juce::String (instance->getParameters().size())
                         + " in all, added by the format: " + describeExtras (instance->getParameters(), parameters));
}
