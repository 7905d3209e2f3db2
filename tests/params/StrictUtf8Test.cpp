/*
 * Checks the strict UTF-8 check, first on raw byte cases and then through three loaders. Preset
 * files, host chunks and the settings file must each refuse text that is not well-formed UTF-8 and
 * keep their previous state. A well-formed chunk with multi-byte characters must still restore. A
 * recorded fuzz input for the settings loader is replayed, and its set-aside copy is compared byte
 * for byte.
 */
#include "fuzz/Findings.h"
#include "params/PluginSettingState.h"
#include "params/StateElement.h"
#include "params/StrictUtf8.h"
#include "params/XmlReading.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <string_view>

namespace StrictUtf8TestFile
{
using namespace std::string_view_literals;

namespace
{
// Passes the view's length explicitly, so bytes after an embedded NUL are checked too; the sv
// literals keep those NULs inside the view.
bool isValid (std::string_view bytes) { return StrictUtf8::isValid (bytes.data(), bytes.size()); }

// Byte sequences that are not UTF-8 text, each put into an otherwise valid
// preset name.
const std::string_view malformed[] = {
    "\xC1\xAD"sv,            // overlong 'm'
    "\xE0\x80\xAF"sv,        // overlong '/'
    "\xED\xA0\x80"sv,        // a surrogate
    "\xF4\x90\x80\x80"sv,    // above U+10FFFF
    "\xFF"sv,
    "\xE2\x82"sv,            // cut short
    "x\0y"sv,                // NUL inside the text
};
} // namespace

TEST (StrictUtf8, AcceptsWellFormedTextOnly)
{
    struct Case { std::string_view bytes; bool valid; };
    const Case cases[] = {
        { ""sv, true }, { "plain ASCII\t\r\n"sv, true },
        { "\xC2\x80"sv, true }, { "\xC3\xA9"sv, true }, { "\xDF\xBF"sv, true },                  // two bytes
        { "\xE0\xA0\x80"sv, true }, { "\xE2\x82\xAC"sv, true }, { "\xED\x9F\xBF"sv, true },       // three bytes
        { "\xEE\x80\x80"sv, true }, { "\xEF\xBF\xBF"sv, true },
        { "\xF0\x90\x80\x80"sv, true }, { "\xF0\x9F\x8E\xB5"sv, true }, { "\xF4\x8F\xBF\xBF"sv, true }, // four bytes

        { "\xC0\x80"sv, false }, { "\xC1\xBF"sv, false },                                        // overlong
        { "\xE0\x9F\xBF"sv, false }, { "\xF0\x8F\xBF\xBF"sv, false },
        { "\xED\xA0\x80"sv, false }, { "\xED\xBF\xBF"sv, false },                                // surrogates
        { "\xF4\x90\x80\x80"sv, false }, { "\xF5\x80\x80\x80"sv, false },                        // beyond U+10FFFF
        { "\xF8\x88\x80\x80\x80"sv, false }, { "\xFE"sv, false }, { "\xFF"sv, false },
        { "\x80"sv, false }, { "a\xBF"sv, false }, { "\xC3\xA9\xA9"sv, false },                  // stray continuation
        { "\xC3"sv, false }, { "\xE2\x82"sv, false }, { "\xF0\x9F\x8E"sv, false },               // cut short
        { "\xE2\x82z"sv, false }, { "\xC3 "sv, false },
        { "\0"sv, false }, { "a\0b"sv, false }, { "text\0"sv, false },                           // NUL anywhere
    };
    // On failure the case's bytes are printed in hex, since they are not printable text.
    for (const auto& c : cases)
        EXPECT_EQ (isValid (c.bytes), c.valid) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

// Every loader refuses such text and keeps what it had.
TEST (StrictUtf8, LoadersRefuseMalformedText)
{
    const auto folder = juce::File::createTempFile ("utf8");
    ASSERT_TRUE (folder.createDirectory());

    // The same text, with one malformed sequence inside the preset name, is fed to each loader in
    // turn; each must refuse it without changing anything.
    for (const auto bytes : malformed)
    {
        const auto hex = juce::String::toHexString (bytes.data(), (int) bytes.size());
        juce::MemoryOutputStream text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZUTRIAXFREE presetName=\"";
        text.write (bytes.data(), bytes.size());
        // master_width 0.1 differs from the 0.7 set below, so any partial load would show; the
        // window sizes are there for the settings loader.
        text << "\" master_width=\"0.1\" window_width=\"1179\" window_height=\"340\"/>";

        ProcessorHarness host;
        host.processor->setParameterNormalised (ParamTable::masterWidth, 0.7f);

        const auto preset = folder.getChildFile ("p.zupreset");
        ASSERT_TRUE (preset.replaceWithData (text.getData(), text.getDataSize()));
        // The preset loader reports the refusal through its return value.
        EXPECT_FALSE (host.processor->loadPreset (preset)) << hex;

        // The chunk is built by hand so the exact bytes, invalid ones included, reach
        // setStateInformation. That call returns nothing, so only the unchanged width shows the
        // refusal.
        juce::MemoryOutputStream chunk;
        chunk.writeInt (0x21324356);   // JUCE's XML chunk marker, then the text's length
        chunk.writeInt ((int) text.getDataSize());
        chunk.write (text.getData(), text.getDataSize());
        chunk.writeByte (0);
        host.processor->setStateInformation (chunk.getData(), (int) chunk.getDataSize());
        EXPECT_FLOAT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 0.7f) << hex;

        PluginSettingState settings;
        settings.setSettingsFolderForTesting (folder);
        ASSERT_TRUE (settings.getSettingsFile().replaceWithData (text.getData(), text.getDataSize()));
        settings.load();
        // The settings loader falls back to the default width, and the file it leaves behind
        // parses with XmlReading::parseFile.
        EXPECT_EQ (settings.getWindowWidth(), PluginSettingState::defaultWindowWidth) << hex;
        EXPECT_NE (XmlReading::parseFile (settings.getSettingsFile()), nullptr) << hex;
    }

    // The chunk's closing NUL lies outside its text, and a well-formed chunk still restores.
    ProcessorHarness host;
    juce::XmlElement state (StateElement::tag);
    host.processor->writeState (state);
    // The name uses two- and four-byte sequences taken from the accepted cases above.
    state.setAttribute ("presetName", juce::CharPointer_UTF8 ("Caf\xC3\xA9 \xF0\x9F\x8E\xB5"));
    state.setAttribute ("master_width", 0.1);
    juce::MemoryBlock chunk;
    // This chunk also ends in a NUL after the counted text; if that byte were checked, the NUL
    // rule would refuse a valid chunk.
    juce::AudioProcessor::copyXmlToBinary (state, chunk);
    host.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_FLOAT_EQ (host.processor->getNormalisedValue (ParamTable::masterWidth), 0.1f);
    EXPECT_EQ (host.processor->presetName.toString(), juce::String (juce::CharPointer_UTF8 ("Caf\xC3\xA9 \xF0\x9F\x8E\xB5")));

    folder.deleteRecursively();
}

// The settings-loader fuzzer's input: set aside, and the file written in its
// place reads back through the loader's own check as well as JUCE's reader.
TEST (StrictUtf8, FuzzedSettingsFileIsSetAsideAndItsReplacementReadsBack)
{
    // The input is stored encoded; its size check catches a damaged or changed record before the
    // loader runs.
    const auto input = FuzzFindings::decode (FuzzFindings::overlongSettingsBase64);
    ASSERT_EQ (input.getSize(), 162u);

    const auto folder = juce::File::createTempFile ("utf8-settings");
    ASSERT_TRUE (folder.createDirectory());
    PluginSettingState settings;
    settings.setSettingsFolderForTesting (folder);
    ASSERT_TRUE (settings.getSettingsFile().replaceWithData (input.getData(), input.getSize()));

    // load sets the bad file aside and writes a replacement; setWindowSize then writes it a second
    // time, so both writes must produce text the strict reader accepts.
    settings.load();
    settings.setWindowSize (1000, 288);   // and once more after a change

    // XmlReading::parseFile applies the loader's own check, and juce::XmlDocument::parse below is
    // a second, independent reader.
    const auto reread = XmlReading::parseFile (settings.getSettingsFile());
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->getTagName(), "ZUTRIAXFREE");
    EXPECT_EQ (reread->getIntAttribute ("window_width"), 1000);
    EXPECT_NE (juce::XmlDocument::parse (settings.getSettingsFile()), nullptr);

    juce::MemoryBlock setAside;
    // The set-aside copy takes the settings.bad extension and must hold exactly the input bytes.
    ASSERT_TRUE (settings.getSettingsFile().withFileExtension ("settings.bad").loadFileAsData (setAside));
    EXPECT_EQ (setAside, input);
    folder.deleteRecursively();
}

} // namespace StrictUtf8TestFile
