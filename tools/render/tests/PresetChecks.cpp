/*
 * Checks that a preset written by --save-preset renders exactly like the --set values it was made
 * from. It also checks that --set given after --preset takes effect, and that --save-preset during
 * a render stores the final values. The preset is first saved with no input or output. The run
 * lambda then renders the same noise input to a named 32-bit float file for each variant, and the
 * results are compared channel by channel, bit for bit.
 */
#include "CheckContext.h"
#include "TestAudio.h"

// A preset made with --save-preset renders the same as the settings it was
// made from, and --set values apply on top of a loaded preset.
void checkPresets (CheckContext& context)
{
    constexpr double rate = 48000.0;
    // 24000 samples is 0.5 s at 48 kHz; the fixed seed 3 makes the input the same on every run.
    const auto input = TestAudio::noise (2, 24000, 0.3f, 3);
    TestAudio::write (context.file ("in.wav"), input, rate, TestAudio::float32);
    const juce::StringArray settings { "--set", "master_output=0.8", "--set", "lowband_pan=0.2", "--set", "highband_mute=1" };

    // The immediately invoked lambda builds "--save-preset NAME" followed by the settings; "made"
    // has no extension, which the next check relies on.
    auto made = context.render ([&] { juce::StringArray a { "--save-preset", context.path ("made") }; a.addArray (settings); return a; }());
    context.expect (made.exitCode == 0, "--save-preset alone failed: " + made.printed);
    const auto preset = context.file ("made.zupreset");
    context.expect (preset.existsAsFile(), "--save-preset did not add the .zupreset extension");
    const auto element = juce::XmlDocument::parse (preset);
    // The root tag must be ZUTRIAXFREE and presetName must be the name given, without the added
    // extension.
    context.expect (element != nullptr && element->hasTagName ("ZUTRIAXFREE")
                        && element->getStringAttribute ("presetName") == "made",
                    "the saved preset is not a named ZUTRIAXFREE document");

    // Takes options by value, so inserting the input and output at positions 0 and 1 leaves the
    // caller's list untouched; 32-bit float output keeps the comparison exact.
    auto run = [&] (const juce::String& output, juce::StringArray options)
    {
        options.insert (0, context.path ("in.wav"));
        options.insert (1, context.path (output));
        options.addArray ({ "--bits", "32f", "--quiet" });
        const auto result = context.render (options);
        context.expect (result.exitCode == 0, output + " failed: " + result.printed);
        return TestAudio::read (context.file (output));
    };

    const auto direct = run ("direct.wav", settings);
    const auto viaPreset = run ("preset.wav", { "--preset", preset.getFullPathName() });
    for (int channel = 0; channel < 2; ++channel)
        context.expect (TestAudio::sameSamples (direct.samples, channel, viaPreset.samples, channel, input.getNumSamples()),
                        "the preset does not render like the settings it was made from");

    // --set after --preset wins, and writing a preset during a render works too.
    const auto overridden = run ("override.wav", { "--preset", preset.getFullPathName(), "--set", "master_output=0.5",
                                                   "--save-preset", context.path ("second.zupreset") });
    // master_output is left unset here, so this comparison holds only if the default master_output
    // equals the 0.5 given as the override.
    const auto defaults = run ("defaults.wav", { "--set", "lowband_pan=0.2", "--set", "highband_mute=1" });
    for (int channel = 0; channel < 2; ++channel)
        context.expect (TestAudio::sameSamples (overridden.samples, channel, defaults.samples, channel, input.getNumSamples()),
                        "--set did not apply on top of the preset");
    const auto second = juce::XmlDocument::parse (context.file ("second.zupreset"));
    // Compared within 1e-6 because the value comes back through text in the XML.
    context.expect (second != nullptr && std::abs (second->getDoubleAttribute ("master_output") - 0.5) < 1e-6,
                    "--save-preset during a render did not store the final settings");
}
