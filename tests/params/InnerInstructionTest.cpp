#include "params/PluginSettingState.h"
#include "params/XmlReading.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <future>

namespace InnerInstructionTestFile
{
// Text after a processing instruction inside an element sent JUCE's XML
// reader into an endless loop; the fuzzer found it through all three
// loaders. Each must now refuse such a document promptly and keep what it had.
namespace
{
const char* const hangingState = R"(<?xml version="1.0" encoding="UTF-8"?>
<ZUTRIAXFREE presetName="hang" master_width="0.1"><?x?>text</ZUTRIAXFREE>)";

// Runs a load that used to hang; a hang ends the whole run rather than the
// test binary waiting forever.
template <typename Load>
auto withinSeconds (Load&& load)
{
    auto result = std::async (std::launch::async, std::forward<Load> (load));
    if (result.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the loader hangs";
        std::_Exit (1);
    }
    return result.get();
}
} // namespace

TEST (InnerInstruction, OnlyTheLeadingDeclarationIsAllowed)
{
    struct Case { const char* text; bool accepted; };
    const Case cases[] = {
        { "<?xml version=\"1.0\"?><a b=\"1\"/>", true },
        { "\xEF\xBB\xBF  \n<?xml version=\"1.0\"?>\n<a/>", true },
        { "<a>&lt;?</a>", true },
        { "<a><?x?>b</a>", false },
        { "<?xml version=\"1.0\"?><a/><?x?>", false },
        { "<?xml version=\"1.0\"", true },   // unterminated: the reader rejects it by itself
        { "<?", true },
        { "<a>\xC3\xA9</a>", true },
        { "<a><![CDATA[\xF0", false },   // breaks off inside a UTF-8 sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlReading::isSafeToParse (c.text, std::strlen (c.text)), c.accepted) << c.text;
}

TEST (InnerInstruction, HostChunkIsRefusedAndTheSoundKept)
{
    ProcessorHarness host;
    host.processor->setParameterNormalised (ParamTable::masterWidth, 0.7f);

    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.writeInt (0x21324356);   // JUCE's XML chunk marker
    out.writeInt ((int) std::strlen (hangingState));
    out.writeString (hangingState);
    out.flush();

    withinSeconds ([&] { host.processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); return 0; });
    EXPECT_FLOAT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 0.7f);
}

TEST (InnerInstruction, PresetFileIsRefused)
{
    ProcessorHarness host;
    host.processor->setParameterNormalised (ParamTable::masterWidth, 0.7f);
    const juce::TemporaryFile preset (".zupreset");
    ASSERT_TRUE (preset.getFile().replaceWithText (hangingState));

    EXPECT_FALSE (withinSeconds ([&] { return host.processor->loadPreset (preset.getFile()); }));
    EXPECT_FLOAT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 0.7f);
}

TEST (InnerInstruction, SettingsFileIsSetAsideAndTheDefaultsWritten)
{
    const auto folder = juce::File::createTempFile ("settings");
    PluginSettingState settings;
    settings.setSettingsFolderForTesting (folder);
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (settings.getSettingsFile().replaceWithText (R"(<ZUTRIAXFREE window_width="1179"><?x?>text</ZUTRIAXFREE>)"));

    withinSeconds ([&] { settings.load(); return 0; });
    EXPECT_EQ (settings.getWindowWidth(), PluginSettingState::defaultWindowWidth);
    EXPECT_TRUE (settings.getSettingsFile().withFileExtension ("settings.bad").existsAsFile());
    EXPECT_NE (juce::XmlDocument::parse (settings.getSettingsFile()), nullptr);
    folder.deleteRecursively();
}

} // namespace InnerInstructionTestFile
