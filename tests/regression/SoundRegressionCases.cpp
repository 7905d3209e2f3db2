#include "regression/SoundRegressionCases.h"
#include "editor/EffectTypeTables.h"
#include "support/ProcessorHarness.h"

#include <cmath>
#include <cstring>

namespace SoundRegression
{
namespace
{
// Sines spread over all three bands, a little noise, and a level that steps
// between loud and quiet every 2048 samples so the dynamics effects open,
// close, attack and release inside one capture.
float testSignal (int channel, juce::int64 index, float gain)
{
    const double t = (double) index / rate;
    const double twoPi = juce::MathConstants<double>::twoPi;
    double x = 0.10 * std::sin (twoPi * 97.0 * t)
             + 0.30 * std::sin (twoPi * 330.0 * t)
             + 0.20 * std::sin (twoPi * 1250.0 * t + 0.5 * channel)
             + 0.10 * std::sin (twoPi * 6100.0 * t);

    // A fixed hash of the position, so the noise needs no state.
    auto h = (juce::uint32) (index * 2654435761u) ^ ((juce::uint32) channel * 0x9e3779b9u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    x += 0.05 * ((double) (h & 0xffff) / 32768.0 - 1.0);

    const bool loud = ((index / 2048) & 1) == 0;
    return (float) (x * (loud ? 1.0 : 0.08)) * gain;
}

void setType (ProcessorHarness& host, int type, bool panelDefaults)
{
    host.set ("midband_fxslot1", (float) type);
    if (! panelDefaults)
        return;
    const auto& defaults = EffectTypeTables::defaultsOf (type);
    for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
        host.set ("midband_fx1knob" + juce::String (knob + 1), defaults[(size_t) knob]);
    for (int button = 0; button < EffectTypeTables::numButtons; ++button)
        host.set ("midband_fx1button" + juce::String (button + 1), defaults[(size_t) (EffectCatalogue::numKnobs + button)]);
}

void setOtherKnobs (ProcessorHarness& host)
{
    const float knobs[] = { 0.73f, 0.31f, 0.62f, 0.8f, 0.9f };
    for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
        host.set ("midband_fx1knob" + juce::String (knob + 1), knobs[knob]);
    host.set ("midband_fx1button1", 1.0f);
}

// Random Pan draws from a randomly seeded generator; at its slowest rate
// (0.1 Hz) the first draw comes after 10 s, well past the end of a render.
void holdRandomPanStill (ProcessorHarness& host, int type)
{
    if (type == 10)
        host.set ("midband_fx1knob1", 0.0f);
}

constexpr int phaserType = 7;
constexpr int tremoloType = 9;
constexpr int compressorType = 18;

// Loud enough that each band and the master go well over the -0.3 dB ceiling.
constexpr float loudGain = 2.0f;
} // namespace

std::vector<Case> cases()
{
    std::vector<Case> list;
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        const auto name = EffectCatalogue::menuText (type).replaceCharacters (" /", "__").toLowerCase();
        // The Compressor's static curve uses a series pow, within 1e-6 of the
        // library's; the Phaser works its loop out in another order; the
        // Tremolo's sine is a series within 4e-7 of the library's.
        const float tolerance = type == compressorType || type == phaserType || type == tremoloType ? 1.0e-5f : 0.0f;
        list.push_back ({ "fx" + juce::String (type).paddedLeft ('0', 2) + "_" + name + "_defaults",
                          [type] (ProcessorHarness& host)
                          {
                              setType (host, type, true);
                              holdRandomPanStill (host, type);
                          },
                          tolerance });
        list.push_back ({ "fx" + juce::String (type).paddedLeft ('0', 2) + "_" + name + "_other",
                          [type] (ProcessorHarness& host)
                          {
                              setType (host, type, true);
                              setOtherKnobs (host);
                              holdRandomPanStill (host, type);
                          },
                          tolerance });
    }

    list.push_back ({ "crossover_default", [] (ProcessorHarness&) {} });
    list.push_back ({ "crossover_lowest", [] (ProcessorHarness& host)
                      {
                          host.set ("lowmid_freq", 0.0f);
                          host.set ("midhigh_freq", 0.0f);
                      } });
    list.push_back ({ "crossover_highest", [] (ProcessorHarness& host)
                      {
                          host.set ("lowmid_freq", 1.0f);
                          host.set ("midhigh_freq", 1.0f);
                      } });

    // On FMA CPUs the limiters' envelope takes fused steps, within a few
    // 1e-6 of the plain ones.
    constexpr float limiterTolerance = 1.0e-5f;
    list.push_back ({ "limiter_master_loud", [] (ProcessorHarness& host)
                      {
                          host.set ("master_input", 1.0f);
                          host.set ("master_limit", 1.0f);
                      },
                      limiterTolerance });
    list.push_back ({ "limiter_all_bands_loud", [] (ProcessorHarness& host)
                      {
                          host.set ("master_input", 1.0f);
                          for (const auto* band : { "lowband_", "midband_", "highband_" })
                              host.set (juce::String (band) + "limit", 1.0f);
                      },
                      limiterTolerance });
    return list;
}

juce::AudioBuffer<float> render (const Case& c)
{
    ProcessorHarness host (rate, blockSize);
    c.setUp (host);
    const float gain = c.name.startsWith ("limiter") ? loudGain : 1.0f;
    const auto source = [gain] (int channel, juce::int64 index) { return testSignal (channel, index, gain); };

    // Pre-rolled with signal, not silence: some smoothers only step on blocks
    // that carry audio.
    for (int block = 0; block < preRollBlocks; ++block)
        host.process (blockSize, source);

    juce::AudioBuffer<float> captured (2, capturedSamples);
    for (int done = 0; done < capturedSamples; done += blockSize)
    {
        const auto block = host.process (blockSize, source);
        for (int channel = 0; channel < 2; ++channel)
            captured.copyFrom (channel, done, block, channel, 0, blockSize);
    }
    return captured;
}

juce::File fileFor (const juce::File& directory, const Case& c)
{
    return directory.getChildFile (c.name + ".f32");
}

bool write (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    juce::MemoryOutputStream data;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            data.writeFloat (audio.getSample (channel, i)); // little-endian
    return file.replaceWithData (data.getData(), data.getDataSize());
}

bool read (const juce::File& file, juce::AudioBuffer<float>& audio)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() != (size_t) (2 * capturedSamples) * sizeof (float))
        return false;
    juce::MemoryInputStream stream (data, false);
    audio.setSize (2, capturedSamples);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < capturedSamples; ++i)
            audio.setSample (channel, i, stream.readFloat());
    return true;
}
}
