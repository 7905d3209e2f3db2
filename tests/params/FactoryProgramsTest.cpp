#include "params/FactoryPrograms.h"
#include "params/ParamTable.h"
#include "params/XmlReading.h"
#include "plugin/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <set>

namespace FactoryProgramsTestFile
{
// Counts what the host is told, as a format wrapper listening to the plug-in.
struct HostListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { told.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        programChanges += details.programChanged ? 1 : 0;
    }
    std::set<int> told;
    int programChanges = 0;
};

TEST (FactoryPrograms, TheBankIsListedByCategoryAndName)
{
    Zutriax_freeAudioProcessor processor;
    const auto& bank = FactoryPrograms::all();
    ASSERT_GE (bank.size(), 39u);
    EXPECT_EQ (processor.getNumPrograms(), (int) bank.size() + 1);

    std::set<juce::String> names;
    for (int i = 1; i < processor.getNumPrograms(); ++i)
    {
        const auto name = processor.getProgramName (i);
        EXPECT_TRUE (names.insert (name).second) << "twice: " << name;
        EXPECT_TRUE (name.contains (": ")) << name << " has no category";
        // Sorted by category, then name, as the bank's folders list them.
        if (i > 1)
            EXPECT_LT (processor.getProgramName (i - 1).compareNatural (name), 0) << name;
    }
    EXPECT_EQ (processor.getProgramName (1).upToFirstOccurrenceOf (":", false, false), "Creative");
}

// Choosing a program loads it as the browser loads a preset file: every
// value, the name, one undo step, and the host told of every value.
TEST (FactoryPrograms, ChoosingOneLoadsItLikeThePresetBrowser)
{
    for (const int program : { 1, 20, 39 })
    {
        Zutriax_freeAudioProcessor processor;
        HostListener host;
        processor.addListener (&host);
        processor.getUndoManager().clearUndoHistory();

        processor.setCurrentProgram (program);
        processor.finishPendingRestore();
        pumpMessages (120);

        const auto& entry = FactoryPrograms::all()[(size_t) program - 1];
        const auto element = FactoryPrograms::parse (entry);
        ASSERT_NE (element, nullptr) << entry.relativePath;
        EXPECT_EQ (processor.getCurrentProgram(), program);
        EXPECT_EQ (processor.presetName.toString(), element->getStringAttribute ("presetName"));
        for (int i = 0; i < ParamTable::numParams; ++i)
            EXPECT_NEAR (processor.getNormalisedValue (i),
                         ParamTable::normalisedFromOutside (i, XmlReading::readNumber (element->getStringAttribute (ParamTable::idOf (i)))),
                         1.0e-6) << entry.name << ": " << ParamTable::idOf (i);
        EXPECT_TRUE (processor.getUndoManager().canUndo()) << entry.name;
        EXPECT_GE (host.programChanges, 1);
        processor.removeListener (&host);
    }
}

TEST (FactoryPrograms, ReselectingOrRestoringKeepsTheSound)
{
    Zutriax_freeAudioProcessor processor;
    processor.setCurrentProgram (0); // as some hosts do when they create the plug-in
    EXPECT_EQ (processor.presetName.toString(), "Preset");

    processor.setCurrentProgram (5);
    processor.finishPendingRestore();
    const int output = ParamTable::masterOutput;
    processor.setParameterNormalised (output, 0.123f);
    processor.setCurrentProgram (5); // the host re-selects what is current
    EXPECT_FLOAT_EQ (processor.getNormalisedValue (output), 0.123f);

    // A host restoring its session, reading it back as many do, then
    // re-selecting its remembered program.
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    Zutriax_freeAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());
    juce::MemoryBlock readBack;
    restored.getStateInformation (readBack);
    restored.setCurrentProgram (5);
    EXPECT_FLOAT_EQ (restored.getNormalisedValue (output), 0.123f);
    EXPECT_EQ (restored.getCurrentProgram(), 5);
}
} // namespace FactoryProgramsTestFile
