#include "bands/ThreeBandSplitProcessor.h"
#include "dsp/DelaySyncTable.h"
#include "effects/EffectProbe.h"
#include "effects/TimeEffectRig.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

namespace SameSoundAtEveryRateTestFile
{
// What the panel promises in seconds, hertz and decibels holds at every host
// rate: each quantity is measured at 44.1 kHz and again at the other rates.
// Every stage measured at another rate has been set up at 44.1 kHz and then
// lived through a session that went to 96 kHz and on to that rate, with audio
// in between, so a coefficient left over from a rate it left shows up too.
namespace
{
constexpr double referenceRate = 44100.0;
constexpr double otherRates[] = { 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

using TimeEffectRig::Rig;
using TimeEffectRig::Stereo;

int samplesAt (double seconds, double rate) { return (int) std::lround (seconds * rate); }

// FFT order whose bins are about as wide at this rate as 2^order13 at 44.1 kHz.
int orderFor (double rate, int orderAt44k1)
{
    return orderAt44k1 + (int) std::lround (std::log2 (rate / referenceRate));
}

// Takes a stage prepared at 44.1 kHz through 96 kHz to the rate, with noise
// at each rate; a measurement at 44.1 kHz itself uses a fresh stage.
void arriveAt (juce::AudioProcessor& stage, double rate, int block, int channels = 2)
{
    if (rate == referenceRate)
        return;
    juce::AudioBuffer<float> buffer (channels, block);
    juce::MidiBuffer midi;
    const auto runNoise = [&] (double current)
    {
        for (int done = 0; done < samplesAt (0.1, current); done += block)
        {
            buffer.clear();
            for (int i = 0; i < block; ++i)
                buffer.setSample (0, i, 0.5f * EffectProbe::noiseAt (done + i));
            if (channels == 2)
                buffer.copyFrom (1, 0, buffer, 0, 0, block);
            stage.processBlock (buffer, midi);
        }
    };
    runNoise (referenceRate);
    stage.prepareToPlay (96000.0, block);
    runNoise (96000.0);
    stage.prepareToPlay (rate, block);
}

template <typename RigOrRunner>
void arriveAt (RigOrRunner& rig, double rate)
{
    arriveAt (*rig.effect, rate, rig.block);
    rig.rate = rate;
}

std::vector<float> wetOf (const Stereo& out, const Stereo& in, int channel)
{
    return TimeEffectRig::minus (out[channel], in[channel]);
}

//==============================================================================
// Reverb, Decay 0.5: the time the tail's energy takes to fall 60 dB (from the
// slope between -5 and -25 dB of the backward-integrated energy), and the
// spectral centroid of the tail.
struct ReverbTail
{
    double rt60 = 0.0, centroidHz = 0.0;
};

ReverbTail measureReverb (double rate)
{
    // Two plates with the same past, one of them hit by the impulse: the
    // difference, less the dry impulse, is the impulse's tail alone, without
    // what the session left in the plate.
    const auto render = [rate] (const Stereo& in)
    {
        Rig rig (4, referenceRate);
        rig.set (0, 0.0f); // shortest pre-delay
        rig.set (1, 0.5f);
        rig.set (2, 0.5f);
        rig.set (3, 1.0f);
        arriveAt (rig, rate);
        rig.silence (0.5);
        return rig.process (in);
    };
    const Stereo in = TimeEffectRig::impulse (samplesAt (5.0, rate), 1.0f, 1.0f);
    const Stereo out = render (in), rest = render (Stereo (in.size()));
    const auto left = TimeEffectRig::minus (wetOf (out, in, 0), rest.left);
    const auto right = TimeEffectRig::minus (wetOf (out, in, 1), rest.right);

    std::vector<double> remaining (left.size() + 1, 0.0);
    for (size_t i = left.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + (double) left[i] * left[i] + (double) right[i] * right[i];
    const auto timeAtDb = [&] (double db)
    {
        const double level = remaining[0] * std::pow (10.0, db / 10.0);
        size_t i = 0;
        while (i + 1 < remaining.size() && remaining[i] > level)
            ++i;
        return (double) i / rate;
    };

    ReverbTail tail;
    tail.rt60 = 3.0 * (timeAtDb (-25.0) - timeAtDb (-5.0));

    const int start = samplesAt (0.3, rate);
    const std::vector<float> segment (left.begin() + start, left.begin() + start + samplesAt (1.0, rate));
    const EffectProbe::Spectrum spectrum (segment, rate, orderFor (rate, 13));
    double weighted = 0.0, total = 0.0;
    for (size_t k = 1; k < spectrum.power.size(); ++k)
    {
        const double hz = (double) k * spectrum.binHz;
        if (hz > 20000.0)
            break;
        weighted += hz * spectrum.power[k];
        total += spectrum.power[k];
    }
    tail.centroidHz = weighted / total;
    return tail;
}

//==============================================================================
// Delay time after a glide: the Time knob goes from its shortest setting to
// a long one, the glide settles, then an impulse's first repeat is found.
double measureEchoSeconds (double rate, int type, float timeKnob, int channel)
{
    Rig rig (type, referenceRate);
    rig.set (0, 0.0f); // 30 ms
    rig.set (type == 1 ? 1 : 2, 0.0f); // no feedback
    rig.set (4, 1.0f);
    arriveAt (rig, rate);
    rig.silence (0.3);
    rig.set (0, timeKnob);
    // Long enough for the glide to settle and for the line to hold nothing
    // but silence.
    rig.silence (5.5);

    const double expected = freeDelaySeconds (timeKnob, 4.0f);
    const Stereo in = TimeEffectRig::impulse (samplesAt (expected * 1.6 + 0.1, rate), 1.0f, 1.0f);
    const Stereo out = rig.process (in);
    const auto wet = wetOf (out, in, channel);
    return TimeEffectRig::loudestSample (wet, samplesAt (0.01, rate), (int) wet.size()) / rate;
}

//==============================================================================
// Tremolo at Rate 0.5: the frequency of the gain's swing on a steady input.
double measureTremoloHz (double rate)
{
    EffectProbe::Runner runner (9, referenceRate);
    runner.set (0, 0.5f);
    runner.set (1, 1.0f);
    runner.set (2, 0.0f);
    runner.set (4, 1.0f);
    arriveAt (runner, rate);
    runner.settle (EffectProbe::constant (0.5f), 200);
    const auto out = runner.run (samplesAt (6.0, rate), EffectProbe::constant (0.5f))[0];

    const double mean = std::accumulate (out.begin(), out.end(), 0.0) / (double) out.size();
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < out.size(); ++i)
    {
        const double a = out[i - 1] - mean, b = out[i] - mean;
        if (a < 0.0 && b >= 0.0)
        {
            const double t = ((double) i - 1.0 + a / (a - b)) / rate;
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) / (last - first) : 0.0;
}

//==============================================================================
// Pitch Shift at Shift 1: the frequency a 441 Hz tone comes out at.
double measurePitchHz (double rate, bool down)
{
    EffectProbe::Runner runner (14, referenceRate);
    runner.set (0, 1.0f);
    runner.set (1, 0.0f);
    runner.set (2, 0.5f);
    runner.set (3, 1.0f);
    runner.set (6, down ? 1.0f : 0.0f);
    arriveAt (runner, rate);
    const auto source = EffectProbe::sine (441.0, rate);
    runner.run (samplesAt (0.5, rate), source);
    const auto out = runner.run (samplesAt (3.0, rate), source)[0];
    const EffectProbe::Spectrum spectrum (out, rate, orderFor (rate, 15));
    return down ? spectrum.peakHz (150.0, 300.0) : spectrum.peakHz (700.0, 1000.0);
}

// Freq Shift at Shift 1: level of the upper sideband of a 1 kHz tone, in dB
// against the tone itself.
double measureFreqShiftSidebandDb (double rate)
{
    EffectProbe::Runner runner (13, referenceRate);
    runner.set (0, 1.0f);
    runner.set (1, 0.0f);
    runner.set (2, 0.0f);
    runner.set (3, 0.5f);
    runner.set (4, 1.0f);
    arriveAt (runner, rate);
    const auto source = EffectProbe::sine (1000.0, rate);
    runner.run (samplesAt (0.5, rate), source);
    const auto out = runner.run (samplesAt (2.0, rate), source)[0];

    std::vector<float> in (out.size());
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = source (0, (long long) i);
    const int order = orderFor (rate, 14);
    return EffectProbe::Spectrum (out, rate, order).levelDb (1200.0, 15.0)
           - EffectProbe::Spectrum (in, rate, order).levelDb (1000.0, 15.0);
}

//==============================================================================
// Peak in dBFS of a +6 dB over-ceiling sine burst that starts abruptly,
// through the real processor with the given limiters on.
double measureLimiterPeakDb (double rate, bool bandLimiters)
{
    ProcessorHarness host (referenceRate, 512);
    if (bandLimiters)
        for (const auto* id : { "lowband_limit", "midband_limit", "highband_limit" })
            host.set (id, 1.0f);
    else
        host.set ("master_limit", 1.0f);
    arriveAt (*host.processor, rate, host.block);
    host.rate = rate;
    host.settle (200);

    float peak = 0.0f;
    const juce::int64 start = host.position;
    for (int done = 0; done < samplesAt (0.5, rate); done += host.block)
    {
        const auto block = host.process (host.block, [&] (int, juce::int64 i)
        {
            // Quiet, then a burst of about +6 dB over full scale with a hard onset.
            const auto t = i - start;
            return sine (997.0, rate, t, t < samplesAt (0.2, rate) ? 0.1f : 2.0f);
        });
        peak = std::max ({ peak, block.getMagnitude (0, 0, host.block), block.getMagnitude (1, 0, host.block) });
    }
    return 20.0 * std::log10 (peak);
}

//==============================================================================
// Gain of a dynamics effect on a steady input that steps at 0.5 s: the time
// from the step until the gain is halfway between where it was and where it
// ends. Steps up (attack) or down (release).
double measureStepTime (double rate, int type, const std::vector<std::pair<int, float>>& knobs, float before, float after)
{
    EffectProbe::Runner runner (type, referenceRate);
    for (const auto& [index, value] : knobs)
        runner.set (index, value);
    arriveAt (runner, rate);
    runner.settle (EffectProbe::constant (before), 200);

    const int step = samplesAt (0.5, rate);
    const long long start = runner.position;
    const auto response = runner.run (samplesAt (2.5, rate), [&] (int, long long t) { return t - start < step ? before : after; })[0];
    const double startGain = response[(size_t) step - 1] / before;
    const double endGain = response.back() / after;
    const double half = 0.5 * (startGain + endGain);
    for (size_t i = (size_t) step; i < response.size(); ++i)
        if ((response[i] / after - half) * (startGain - half) <= 0.0)
            return (double) (i - (size_t) step) / rate;
    return -1.0;
}

// EnvShaper: the time from a step of a steady input to where the shaping
// it adds is largest (the attack boost on a step up, the sustain boost on a
// step down).
double measureEnvShaperPeakTime (double rate, float attackKnob, float sustainKnob, float before, float after)
{
    EffectProbe::Runner runner (19, referenceRate);
    runner.set (0, attackKnob);
    runner.set (1, sustainKnob);
    runner.set (2, 0.0f);
    runner.set (3, 1.0f);
    arriveAt (runner, rate);
    runner.settle (EffectProbe::constant (before), 400);
    const auto out = runner.run (samplesAt (1.0, rate), EffectProbe::constant (after))[0];
    size_t largest = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::abs (out[i] - after) > std::abs (out[largest] - after))
            largest = i;
    return (double) largest / rate;
}

//==============================================================================
// Crossover: the frequency where the low band (or the high band) is 6 dB
// down, found by bisection on sine responses.
double crossoverMinus6DbHz (double rate, const char* id, float knob, bool lowBand)
{
    const auto gainAt = [&] (double hz)
    {
        ThreeBandSplitProcessor split;
        split.prepareToPlay (referenceRate, 512);
        split.setParameterById (id, knob);
        arriveAt (split, rate, 512, 3);
        juce::AudioBuffer<float> buffer (3, 512);
        juce::MidiBuffer midi;
        const int cycles = std::max (20, (int) (hz * 0.1));
        const int total = samplesAt (1.0, rate) + (int) std::lround (cycles * rate / hz);
        std::vector<float> band;
        for (int done = 0; done < total; done += 512)
        {
            buffer.clear();
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * hz * (done + i) / rate));
            split.processBlock (buffer, midi);
            const auto* out = buffer.getReadPointer (lowBand ? 0 : 2);
            band.insert (band.end(), out, out + 512);
        }
        const int length = (int) std::lround (cycles * rate / hz);
        double s = 0.0, c = 0.0;
        for (int t = total - length; t < total; ++t)
        {
            const double phase = juce::MathConstants<double>::twoPi * hz * t / rate;
            s += band[(size_t) t] * std::sin (phase);
            c += band[(size_t) t] * std::cos (phase);
        }
        return 2.0 * std::hypot (s, c) / length;
    };

    double lo = 20.0, hi = 20000.0;
    for (int i = 0; i < 20; ++i)
    {
        const double mid = std::sqrt (lo * hi);
        const bool above = gainAt (mid) > 0.5;
        if (above == lowBand)
            lo = mid;
        else
            hi = mid;
    }
    return std::sqrt (lo * hi);
}

//==============================================================================
enum class Bound
{
    relative, // |value / reference - 1| <= tolerance
    cents,    // |1200 log2 (value / reference)| <= tolerance
    absolute, // |value - reference| <= tolerance
    notAbove  // value <= reference + tolerance
};

struct Quantity
{
    const char* name;
    std::function<double (double rate)> measure;
    Bound bound;
    double tolerance;
};

bool within (const Quantity& q, double reference, double value)
{
    switch (q.bound)
    {
        case Bound::relative: return std::abs (value / reference - 1.0) <= q.tolerance;
        case Bound::cents:    return std::abs (1200.0 * std::log2 (value / reference)) <= q.tolerance;
        case Bound::absolute: return std::abs (value - reference) <= q.tolerance;
        case Bound::notAbove: return value <= reference + q.tolerance;
    }
    return false;
}
} // namespace

TEST (SameSoundAtEveryRate, EachStageMeasuresAsAt44k1)
{
    const Quantity quantities[] = {
        { "reverb RT60 (s)", [] (double r) { return measureReverb (r).rt60; }, Bound::relative, 0.05 },
        { "reverb tail centroid (Hz)", [] (double r) { return measureReverb (r).centroidHz; }, Bound::relative, 0.05 },
        { "delay 4 s after a glide (s)", [] (double r) { return measureEchoSeconds (r, 1, 1.0f, 0); }, Bound::relative, 0.001 },
        { "ping-pong left (s)", [] (double r) { return measureEchoSeconds (r, 3, 0.6f, 0); }, Bound::relative, 0.001 },
        { "ping-pong right (s)", [] (double r) { return measureEchoSeconds (r, 3, 0.6f, 1); }, Bound::relative, 0.001 },
        { "tremolo LFO (Hz)", measureTremoloHz, Bound::relative, 0.01 },
        { "pitch 441 Hz up (Hz)", [] (double r) { return measurePitchHz (r, false); }, Bound::cents, 5.0 },
        { "pitch 441 Hz down (Hz)", [] (double r) { return measurePitchHz (r, true); }, Bound::cents, 5.0 },
        { "freq shift sideband (dB)", measureFreqShiftSidebandDb, Bound::absolute, 0.5 },
        { "master limiter peak (dBFS)", [] (double r) { return measureLimiterPeakDb (r, false); }, Bound::notAbove, 0.1 },
        { "band limiters peak (dBFS)", [] (double r) { return measureLimiterPeakDb (r, true); }, Bound::notAbove, 0.1 },
        { "compressor attack (s)",
          [] (double r) { return measureStepTime (r, 18, { { 0, 0.0f }, { 1, 1.0f }, { 2, 0.5f }, { 3, 0.5f }, { 4, 0.0f } }, 0.01f, 0.5f); },
          Bound::relative, 0.02 },
        { "compressor release (s)",
          [] (double r) { return measureStepTime (r, 18, { { 0, 0.0f }, { 1, 1.0f }, { 2, 0.5f }, { 3, 0.5f }, { 4, 0.0f } }, 0.5f, 0.01f); },
          Bound::relative, 0.02 },
        { "gate attack (s)",
          [] (double r) { return measureStepTime (r, 20, { { 0, 0.5f }, { 1, 0.5f }, { 2, 0.3f }, { 3, 0.5f }, { 4, 1.0f } }, 0.0005f, 0.5f); },
          Bound::relative, 0.02 },
        { "gate hold and release (s)",
          [] (double r) { return measureStepTime (r, 20, { { 0, 0.5f }, { 1, 0.5f }, { 2, 0.3f }, { 3, 0.5f }, { 4, 1.0f } }, 0.5f, 0.0005f); },
          Bound::relative, 0.02 },
        { "envshaper attack boost peak (s)", [] (double r) { return measureEnvShaperPeakTime (r, 1.0f, 0.0f, 0.0f, 0.1f); }, Bound::relative, 0.02 },
        { "envshaper sustain boost peak (s)", [] (double r) { return measureEnvShaperPeakTime (r, 0.0f, 1.0f, 0.1f, 0.01f); }, Bound::relative, 0.02 },
        { "crossover low/mid lowest -6 dB (Hz)", [] (double r) { return crossoverMinus6DbHz (r, "lowmid_freq", 0.0f, true); }, Bound::relative, 0.01 },
        { "crossover low/mid -6 dB (Hz)", [] (double r) { return crossoverMinus6DbHz (r, "lowmid_freq", 0.5f, true); }, Bound::relative, 0.01 },
        { "crossover mid/high -6 dB (Hz)", [] (double r) { return crossoverMinus6DbHz (r, "midhigh_freq", 0.5f, false); }, Bound::relative, 0.01 },
        { "crossover mid/high highest -6 dB (Hz)", [] (double r) { return crossoverMinus6DbHz (r, "midhigh_freq", 1.0f, false); }, Bound::relative, 0.01 },
    };

    for (const auto& q : quantities)
    {
        std::vector<double> values;
        for (const double rate : otherRates)
            values.push_back (q.measure (rate));
        const double reference = q.measure (referenceRate);

        std::printf ("%-36s 44.1k %-10.5g", q.name, reference);
        for (size_t i = 0; i < values.size(); ++i)
            std::printf (" %gk %-10.5g", otherRates[i] / 1000.0, values[i]);
        std::printf ("\n");
        std::fflush (stdout);

        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE (within (q, reference, values[i])) << q.name << " at " << otherRates[i] << " Hz: " << values[i]
                                                           << " against " << reference << " at 44.1 kHz";
    }
}

// A glide ends on its target exactly, however slow it is against the rate.
TEST (SameSoundAtEveryRate, DelayGlideLandsOnItsTarget)
{
    for (const double rate : { referenceRate, 96000.0, 192000.0 })
    {
        DelayTimeGlide glide;
        glide.setSampleRate ((float) rate);
        glide.jumpTo (0.03f);
        std::vector<float> out (4096);
        for (int block = 0; block < samplesAt (4.0, rate) / 4096 && glide.getCurrent() != 4.0f; ++block)
            glide.fill (4.0f, out.data(), (int) out.size());
        EXPECT_EQ (glide.getCurrent(), 4.0f) << rate;
    }
}

} // namespace SameSoundAtEveryRateTestFile
