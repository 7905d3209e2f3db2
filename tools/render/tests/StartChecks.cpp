#include "CheckContext.h"
#include "TestAudio.h"
#include "editor/EffectTypeTables.h"

#include <cstring>
#include <iostream>
#include <sys/resource.h>

namespace
{
constexpr double rate = 48000.0;

TestAudio::Loaded renderQuietly (CheckContext& context, const juce::String& input, const juce::String& output,
                                 const juce::StringArray& options)
{
    juce::StringArray arguments { context.path (input), context.path (output), "--bits", "32f", "--quiet" };
    arguments.addArray (options);
    const auto run = context.render (arguments);
    context.expect (run.exitCode == 0, output + ": render failed: " + run.printed.trimEnd());
    return TestAudio::read (context.file (output));
}

float windowPeak (const juce::AudioBuffer<float>& buffer, int channel, double fromSeconds, double seconds)
{
    return buffer.getMagnitude (channel, (int) (fromSeconds * rate), (int) (seconds * rate));
}

int loudestSample (const juce::AudioBuffer<float>& buffer, int channel)
{
    const float* samples = buffer.getReadPointer (channel);
    int loudest = 0;
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        if (std::abs (samples[i]) > std::abs (samples[loudest]))
            loudest = i;
    return loudest;
}

bool sameOutput (const TestAudio::Loaded& a, const TestAudio::Loaded& b)
{
    return a.ok && b.ok && a.samples.getNumSamples() == b.samples.getNumSamples()
        && TestAudio::sameSamples (a.samples, 0, b.samples, 0, a.samples.getNumSamples())
        && TestAudio::sameSamples (a.samples, 1, b.samples, 1, a.samples.getNumSamples());
}
} // namespace

// The file starts as if the plug-in had been running long before it: the
// render equals the end of one with 49152 samples of silence in front (a
// whole number of blocks of each size), so the tone is at full level from
// its first period on.
void checkFullLevelFromStart (CheckContext& context)
{
    constexpr int leadIn = 49152;
    const auto tone = TestAudio::sine (2, (int) rate, 1000.0, juce::Decibels::decibelsToGain (-6.0f), rate);
    juce::AudioBuffer<float> late (2, leadIn + tone.getNumSamples());
    late.clear();
    for (int channel = 0; channel < 2; ++channel)
        late.copyFrom (channel, leadIn, tone, channel, 0, tone.getNumSamples());
    TestAudio::write (context.file ("tone.wav"), tone, rate, TestAudio::float32);
    TestAudio::write (context.file ("late-tone.wav"), late, rate, TestAudio::float32);

    struct Case
    {
        const char* block;
        const char* masterOutput;
    };
    for (const auto& levelCase : { Case { "512", "0.5" }, Case { "4096", "0.5" }, Case { "64", "0.8" } })
    {
        const auto what = juce::String ("block ") + levelCase.block + ", master_output " + levelCase.masterOutput;
        const juce::StringArray options { "--block", levelCase.block, "--set",
                                          juce::String ("master_output=") + levelCase.masterOutput };
        const auto output = renderQuietly (context, "tone.wav", "tone-out.wav", options);
        const auto lateOutput = renderQuietly (context, "late-tone.wav", "late-tone-out.wav", options);
        if (! output.ok || ! lateOutput.ok)
            continue;

        for (int channel = 0; channel < 2; ++channel)
            context.expect (std::memcmp (output.samples.getReadPointer (channel),
                                         lateOutput.samples.getReadPointer (channel, leadIn),
                                         sizeof (float) * (size_t) tone.getNumSamples()) == 0,
                            what + ": the render differs from one that started in silence long before");

        // Two periods at 0 s and at 0.1 s, against the level from 0.5 s on.
        const float steady = TestAudio::peakFrom (output.samples, 0, (int) (0.5 * rate));
        const float atStart = windowPeak (output.samples, 0, 0.0, 0.002);
        const float atTenth = windowPeak (output.samples, 0, 0.1, 0.002);
        std::cout << what << ": peak at 0 s " << atStart << ", at 0.1 s " << atTenth << ", from 0.5 s " << steady
                  << std::endl;
        context.expect (steady > 0.1f, what + ": the render is nearly silent");
        // The crossovers' all-pass sum overshoots a little at a tone's sudden start.
        context.expect (atStart >= 0.99f * steady && std::abs (atTenth / steady - 1.0f) < 0.01f,
                        what + ": the start is not at full level");
    }
}

// A new effect type starts from the knob and button positions the editor
// gives it, before the other --set values, whatever their order.
void checkTypeDefaults (CheckContext& context)
{
    TestAudio::write (context.file ("noise.wav"), TestAudio::noise (2, 24000, 0.3f, 5), rate, TestAudio::float32);
    const auto none = renderQuietly (context, "noise.wav", "none.wav", {});

    struct Case
    {
        int type;
        int levelKnob; // 0 to 4: the knob moved, one that is heard within half a second
    };
    // Delay (Lev), Reverb (Mix), and Chorus (D/W) with its Width button on.
    for (const auto& [type, levelKnob] : { Case { 1, 4 }, Case { 4, 3 }, Case { 5, 4 } })
    {
        const auto typeSetting = "highband_fxslot1=" + juce::String (type);
        const auto what = EffectTypeTables::menuTextOf (type);

        // The type's defaults spelled out, given before the type, with the level knob moved.
        juce::StringArray spelledOut;
        const auto& defaults = EffectTypeTables::defaultsOf (type);
        for (int control = 0; control < EffectCatalogue::numControls; ++control)
        {
            const bool isButton = control >= EffectCatalogue::numKnobs;
            const auto id = isButton ? "highband_fx1button" + juce::String (control - EffectCatalogue::numKnobs + 1)
                                     : "highband_fx1knob" + juce::String (control + 1);
            const float value = control == levelKnob ? 0.8f : isButton ? (defaults[(size_t) control] > 0.0f ? 1.0f : 0.0f)
                                                               : defaults[(size_t) control];
            spelledOut.addArray ({ "--set", id + "=" + juce::String (value) });
        }
        spelledOut.addArray ({ "--set", typeSetting });

        const auto typeOnly = renderQuietly (context, "noise.wav", "type-only.wav", { "--set", typeSetting });
        const auto movedKnob = "highband_fx1knob" + juce::String (levelKnob + 1) + "=0.8";
        const auto knobFirst = renderQuietly (context, "noise.wav", "knob-first.wav",
                                              { "--set", movedKnob, "--set", typeSetting });
        const auto explicitValues = renderQuietly (context, "noise.wav", "explicit.wav", spelledOut);

        context.expect (! sameOutput (typeOnly, none), what + " chosen alone sounds like no effect");
        context.expect (! sameOutput (knobFirst, typeOnly), what + ": a knob given before the type was overwritten");
        context.expect (sameOutput (knobFirst, explicitValues),
                        what + ": the type does not render like its defaults with one knob moved");
    }

    // A preset made from a type holds its defaults, and the list of parameters says so.
    const auto saved = context.render ({ "--save-preset", context.path ("reverb"), "--set", "lowband_fxslot1=4" });
    const auto preset = juce::XmlDocument::parse (context.file ("reverb.zupreset"));
    context.expect (saved.exitCode == 0 && preset != nullptr
                        && std::abs (preset->getDoubleAttribute ("lowband_fx1knob4") - 0.5) < 1.0e-6,
                    "a preset saved with a Reverb does not hold its Mix default");

    const auto listed = context.render ({ "--list-params" }, ToolRun::Capture::standardOutput);
    context.expect (listed.printed.contains ("21 to 28") && listed.printed.contains ("type's defaults"),
                    "--list-params does not explain the effect types");
}

// --bpm is the tempo the synced delays follow: the first repeat of a click
// comes one note of the sync table later. Without --bpm they take 120.
void checkTempo (CheckContext& context)
{
    const int clickAt = (int) (0.05 * rate);
    juce::AudioBuffer<float> click (2, (int) rate);
    click.clear();
    click.setSample (0, clickAt, 0.5f);
    click.setSample (1, clickAt, 0.5f);
    TestAudio::write (context.file ("click.wav"), click, rate, TestAudio::float32);

    struct Case
    {
        int type;
        float timeKnob;
        const char* bpm;     // empty: no --bpm
        double noteSeconds;  // the note's length at that tempo
    };
    const Case cases[] {
        { 1, 0.75f, "100", 60.0 / 100.0 },   // Delay, 1/4
        { 1, 0.75f, "", 60.0 / 120.0 },      // Delay, 1/4 at the tempo without a host
        { 1, 0.5f, "87.5", 30.0 / 87.5 },    // Delay, 1/8
        { 2, 0.5f, "150", 30.0 / 150.0 },    // EnvDelay, 1/8
        { 3, 0.25f, "90", 15.0 / 90.0 },     // PingPong, 1/16 (the left side's repeat)
        { 3, 1.0f, "300", 120.0 / 300.0 },   // PingPong, 1/2 (the longest note the knob reaches)
    };

    // The three bands carry the same delay, so the repeats are the dry signal moved in time.
    const auto dry = renderQuietly (context, "click.wav", "dry.wav", {});
    const int dryPeak = dry.ok ? loudestSample (dry.samples, 0) : 0;

    for (const auto& tempoCase : cases)
    {
        juce::StringArray options;
        if (*tempoCase.bpm != 0)
            options.addArray ({ "--bpm", tempoCase.bpm });
        for (const auto* band : { "lowband", "midband", "highband" })
        {
            const juce::String prefix (band);
            options.addArray ({ "--set", prefix + "_fxslot1=" + juce::String (tempoCase.type),
                                "--set", prefix + "_fx1knob1=" + juce::String (tempoCase.timeKnob),
                                "--set", prefix + "_fx1button1=1" });
            if (tempoCase.type == 2)
                options.addArray ({ "--set", prefix + "_fx1knob2=0" }); // no loudness-driven time offset
        }

        const auto what = juce::String ("type ") + juce::String (tempoCase.type) + ", knob "
                        + juce::String (tempoCase.timeKnob) + ", " + (*tempoCase.bpm != 0 ? tempoCase.bpm : "no") + " bpm";
        const auto wet = renderQuietly (context, "click.wav", "delayed.wav", options);
        if (! wet.ok || ! dry.ok)
            continue;

        // The repeat: where the delayed render departs most from the dry one.
        auto repeats = wet.samples;
        repeats.addFrom (0, 0, dry.samples, 0, 0, repeats.getNumSamples(), -1.0f);
        const int repeatAt = loudestSample (repeats, 0);
        const double measured = (repeatAt - dryPeak) / rate;
        std::cout << what << ": first repeat after " << measured << " s, the note is " << tempoCase.noteSeconds << " s"
                  << std::endl;
        context.expect (std::abs (measured - tempoCase.noteSeconds) * rate <= 2.0,
                        what + ": first repeat after " + juce::String (measured, 5) + " s instead of "
                            + juce::String (tempoCase.noteSeconds, 5));
    }
}

// Renders take about their CPU time: nothing waits on the plug-in's timers.
// The times are printed, not checked, since the machine's load moves them.
void checkNoWait (CheckContext& context)
{
    TestAudio::write (context.file ("second.wav"), TestAudio::noise (2, (int) rate, 0.3f, 9), rate, 24);
    TestAudio::write (context.file ("short.wav"), TestAudio::noise (2, (int) (0.05 * rate), 0.3f, 9), rate, 24);
    context.file ("preset").createDirectory();
    const auto presetMade = context.render ({ "--save-preset", context.path ("preset/delay"), "--set", "lowband_fxslot1=1" });
    context.expect (presetMade.exitCode == 0, "--save-preset failed: " + presetMade.printed);

    auto childCpuSeconds = []
    {
        rusage usage {};
        getrusage (RUSAGE_CHILDREN, &usage);
        return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
             + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
    };

    auto measure = [&] (const juce::String& what, int runs, const juce::String& input)
    {
        const double cpuBefore = childCpuSeconds();
        const auto started = juce::Time::getMillisecondCounterHiRes();
        for (int i = 0; i < runs; ++i)
        {
            // With a preset, so that the restore's re-send of the slot controls is part of it.
            const auto run = context.render ({ context.path (input), context.path ("out.wav"), "--quiet",
                                               "--preset", context.path ("preset/delay.zupreset") });
            context.expect (run.exitCode == 0, what + ": render failed: " + run.printed);
        }
        const double wall = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        const double cpu = childCpuSeconds() - cpuBefore;
        std::cout << what << ": wall " << wall << " s, CPU " << cpu << " s, wall minus CPU " << wall - cpu << " s"
                  << std::endl;
    };

    measure ("one render of 1 s", 1, "second.wav");
    measure ("20 renders of 0.05 s", 20, "short.wav");
}
