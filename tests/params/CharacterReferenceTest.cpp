#include "fuzz/Findings.h"
#include "params/PluginSettingState.h"
#include "params/XmlReading.h"

#include <gtest/gtest.h>
#include <cstring>

namespace CharacterReferenceTestFile
{
// JUCE's reader steps one past whatever ends a hex character reference, so a
// text cut off inside one ("...&#x4") made it read beyond the text; the
// settings-loader fuzzer found it. Unclosed references are refused, and
// every reference the plug-in writes itself still passes.
TEST (CharacterReference, UnclosedReferencesAreRefused)
{
    struct Case { const char* text; bool accepted; };
    const Case cases[] = {
        { "<a b=\"x&#10;y\">&#x41;&#X4f;&#65;&amp;&lt;</a>", true },
        { "<a>&amp</a>", true },   // a named entity JUCE's reader ends by itself
        { "<a>&#x", false },
        { "<a>&#x4", false },
        { "<a>&#", false },
        { "<a>&#12", false },
        { "<a>&#x41 </a>", false },
        { "<a>&#;</a>", false },
        { "<a>&#x;</a>", false },
        { "<a>&#xG;</a>", false },
        { "<a b=\"&#x4", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XmlReading::isSafeToParse (c.text, std::strlen (c.text)), c.accepted) << c.text;
}

// The fuzzer's input, through the settings loader (under AddressSanitizer
// this read beyond the text): set aside, and defaults written in its place.
TEST (CharacterReference, FuzzedSettingsFileIsSetAside)
{
    const auto input = FuzzFindings::decode (FuzzFindings::unclosedReferenceSettingsBase64);
    ASSERT_EQ (input.getSize(), 179u);

    const auto folder = juce::File::createTempFile ("reference-settings");
    ASSERT_TRUE (folder.createDirectory());
    PluginSettingState settings;
    settings.setSettingsFolderForTesting (folder);
    ASSERT_TRUE (settings.getSettingsFile().replaceWithData (input.getData(), input.getSize()));

    settings.load();

    juce::MemoryBlock setAside;
    ASSERT_TRUE (settings.getSettingsFile().withFileExtension ("settings.bad").loadFileAsData (setAside));
    EXPECT_EQ (setAside, input);
    EXPECT_NE (XmlReading::parseFile (settings.getSettingsFile()), nullptr);
    folder.deleteRecursively();
}

} // namespace CharacterReferenceTestFile
