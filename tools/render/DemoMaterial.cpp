/*
 * Builds the demo input in memory: a detuned chord over the whole length, drum hits on each beat,
 * then one gain that brings the peak to peakLevel. Each hit is a function of the time since its
 * start, which addHit renders into both channels with a fixed left and right gain.
 */
#include "DemoMaterial.h"

#include <cmath>
#include <functional>

namespace DemoMaterial
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double beatSeconds = 0.5; // 120 BPM

struct Placement
{
    float left, right;
};

void addHit (juce::AudioBuffer<float>& buffer, double startSeconds, double lengthSecondsOfHit,
             Placement placement, const std::function<float (double)>& voice)
{
    // The length is cut at the buffer end; a start past the end gives a negative length and adds
    // nothing.
    const int start = (int) std::lround (startSeconds * sampleRate);
    const int length = std::min ((int) std::lround (lengthSecondsOfHit * sampleRate),
                                 buffer.getNumSamples() - start);
    for (int i = 0; i < length; ++i)
    {
        // Time restarts at zero for each hit, so envelopes decay from the hit's own start.
        const float sample = voice ((double) i / sampleRate);
        buffer.addSample (0, start + i, sample * placement.left);
        buffer.addSample (1, start + i, sample * placement.right);
    }
}

// A sine sweeping down from 155 Hz to 45 Hz: the pitch drop is what makes it a kick.
void addKick (juce::AudioBuffer<float>& buffer, double startSeconds)
{
    double phase = 0.0;
    addHit (buffer, startSeconds, 0.6, { 1.0f, 1.0f }, [&] (double t)
    {
        // Starts at 155 Hz and falls toward 45 Hz with a 40 ms time constant. Phase is summed step
        // by step because the frequency keeps changing.
        const double frequency = 45.0 + 110.0 * std::exp (-t / 0.04);
        phase += twoPi * frequency / sampleRate;
        return (float) (std::sin (phase) * std::exp (-t / 0.25));
    });
}

void addSnare (juce::AudioBuffer<float>& buffer, double startSeconds, juce::Random& random)
{
    addHit (buffer, startSeconds, 0.4, { 1.0f, 0.8f }, [&] (double t)
    {
        const double noise = random.nextFloat() * 2.0 - 1.0;
        const double body = std::sin (twoPi * 185.0 * t);
        // 60% noise fading over 120 ms plus 40% of a 185 Hz tone fading over 80 ms; the right side
        // gets 0.8 of it.
        return (float) (0.6 * noise * std::exp (-t / 0.12) + 0.4 * body * std::exp (-t / 0.08));
    });
}

// Differenced noise leans towards the top octaves, like a closed hat.
void addHat (juce::AudioBuffer<float>& buffer, double startSeconds, juce::Random& random)
{
    double previous = 0.0;
    addHit (buffer, startSeconds, 0.15, { 0.6f, 1.0f }, [&] (double t)
    {
        const double noise = random.nextFloat() * 2.0 - 1.0;
        // The difference of successive noise samples, with previous carried across calls.
        const double bright = noise - previous;
        previous = noise;
        return (float) (0.3 * bright * std::exp (-t / 0.03));
    });
}

// A minor triad, each note two voices detuned by 6 cents, one per side.
void addChord (juce::AudioBuffer<float>& buffer)
{
    const double notes[] = { 220.0, 261.63, 329.63 };
    const double detune = std::pow (2.0, 6.0 / 1200.0);
    const int length = buffer.getNumSamples();
    const double attack = 0.3, release = 0.5;

    for (double note : notes)
    {
        for (int side = 0; side < 2; ++side)
        {
            // Side 0 takes the flat voice and side 1 the sharp one, so each channel holds one
            // voice of each note.
            const double frequency = side == 0 ? note / detune : note * detune;
            for (int i = 0; i < length; ++i)
            {
                const double t = (double) i / sampleRate;
                // Fades in linearly over 0.3 s and out over the last 0.5 s; at t = 0.15 s or t =
                // 5.75 s the envelope is 0.5.
                const double envelope = std::min ({ 1.0, t / attack, (lengthSeconds - t) / release });
                const double phase = twoPi * frequency * t;
                const double tone = std::sin (phase) + 0.3 * std::sin (2.0 * phase) + 0.15 * std::sin (3.0 * phase);
                buffer.addSample (side, i, (float) (0.1 * envelope * tone));
            }
        }
    }
}
} // namespace

juce::AudioBuffer<float> synthesise()
{
    juce::AudioBuffer<float> buffer (2, (int) std::lround (lengthSeconds * sampleRate));
    buffer.clear();
    addChord (buffer);

    juce::Random random (0x2a7f1c); // fixed, so every demo is the same
    // 6 s at 0.5 s a beat gives 12 beats: kicks on even beats, snares on odd ones, and a hat
    // halfway through each.
    const int beats = (int) (lengthSeconds / beatSeconds);
    for (int beat = 0; beat < beats; ++beat)
    {
        const double time = beat * beatSeconds;
        if (beat % 2 == 0)
            addKick (buffer, time);
        else
            addSnare (buffer, time, random);
        addHat (buffer, time + beatSeconds / 2.0, random);
    }

    // Scaling after everything is summed puts the loudest sample at peakLevel; a silent buffer is
    // left unscaled.
    const float peak = buffer.getMagnitude (0, buffer.getNumSamples());
    if (peak > 0.0f)
        buffer.applyGain (peakLevel / peak);
    return buffer;
}
} // namespace DemoMaterial
