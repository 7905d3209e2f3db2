#include "effects/PitchShift.h"

#include "dsp/WideLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if ZUTRIAX_HAS_AVX2_FORM
 #include <immintrin.h>
#endif

namespace
{
constexpr double pitchShiftRampSeconds = 0.0004; // stepped once per block: 17 blocks at 44.1 kHz
constexpr double handOverSeconds = 0.01;

// Frequency ratio of a voice shifted by amount (0.001 to 1). Upwards the shift
// reaches an octave, downwards an octave too (a ratio of 0.5); Detune narrows
// both to a slight detuning.
float voiceRatio (float amount, bool up, bool detune, float upDetuneFactor) noexcept
{
    if (up)
        return detune ? 1.0f + upDetuneFactor * amount : 1.0f + amount;
    return detune ? 1.0f - 0.100000024f * amount : 1.0f - 0.5f * amount;
}

// The fade window is flat, exactly 1, over its middle half: entries 256 to 767.
constexpr int flatWindowFrom = 256, flatWindowTo = 767;

// Sweep rate in cycles per second; negative sweeps shorten the delay.
float sweepRate (float ratio) noexcept { return (ratio - 1.0f) * -20.0f; }

// The two read positions of a voice pair for the sawtooth at phase p, half
// a cycle apart, one sample or four or eight (inlined, so an AVX2 caller
// compiles it as AVX2).
template <typename Value>
__attribute__ ((always_inline)) inline void sawtoothPositions (const Value& p, bool rising, Value& first,
                                                               Value& second) noexcept
{
    Value q = p + 0.5f;
    q = q > 1.0f ? q - 1.0f : q;
    first = rising ? p : 1.0f - p;
    second = rising ? q : 1.0f - q;
}

// Where the fade window is read for positions, lane by lane: the entry below,
// the one after it (wrapping to 0) and the fraction between them.
template <typename Floats, typename Ints>
__attribute__ ((always_inline)) inline void windowPlaces (const Floats& position, Ints& at, Ints& next,
                                                          Floats& fraction) noexcept
{
    const Floats y = position * 1024.0f;
    at = __builtin_convertvector (y, Ints);
    fraction = y - __builtin_convertvector (at, Floats);
    next = at + 1 < 1024 ? at + 1 : Ints {};
}

// The fade between the two entries read (by reference, so an eight-lane
// value is never passed by value out of AVX2 code).
template <typename Value>
__attribute__ ((always_inline)) inline void windowBetween (const Value& fraction, const Value& at, const Value& after,
                                                           Value& fade) noexcept
{
    fade = (1.0f - fraction) * at + fraction * after;
}

#if ZUTRIAX_HAS_AVX2_FORM
// The fades and tap places of VoicePlaces::fill below from the sawtooth's
// phases, eight at a time with the CPU's table gathers, where it has AVX2.
// Each lane is worked out as the four-lane loop there and placeTaps work it
// out, with the same bits; returns how many samples it did.
ZUTRIAX_AVX2_FUNCTION int placeEightAtATime (const float* window, bool rising, float ringSpan, int ringLength,
                                             int numSamples, const float* phases, float* firstWindow,
                                             float* secondWindow, int* firstWhole, int* secondWhole, float* firstEta,
                                             float* secondEta) noexcept
{
    const float maxDelay = (float) (ringLength - 1);
    int i = 0;
    for (; i + 8 <= numSamples; i += 8)
    {
        Float8 phase, p, q;
        std::memcpy (&phase, phases + i, sizeof (phase));
        sawtoothPositions (phase, rising, p, q);
        const Float8 positions[] = { p, q };
        float* const fades[] = { firstWindow + i, secondWindow + i };
        int* const wholes[] = { firstWhole + i, secondWhole + i };
        float* const etas[] = { firstEta + i, secondEta + i };
        for (int tap = 0; tap < 2; ++tap)
        {
            // windowAt, lane by lane, with the CPU's gathers.
            Int8 k, next;
            Float8 f;
            windowPlaces (positions[tap], k, next, f);
            // Where every lane reads between two entries of the flat middle,
            // both are 1: no need to fetch them.
            Float8 at = Float8 {} + 1.0f, after = at;
            if (anyLane ((k < flatWindowFrom) | (k + 1 > flatWindowTo)))
            {
                at = (Float8) _mm256_i32gather_ps (window, (__m256i) k, 4);
                after = (Float8) _mm256_i32gather_ps (window, (__m256i) next, 4);
            }
            Float8 fade;
            windowBetween (f, at, after, fade);
            std::memcpy (fades[tap], &fade, sizeof (fade));
            Int8 whole;
            Float8 eta;
            AllpassFracDelay::placeTapLanes (positions[tap] * ringSpan, maxDelay, whole, eta);
            std::memcpy (wholes[tap], &whole, sizeof (whole));
            std::memcpy (etas[tap], &eta, sizeof (eta));
        }
    }
    return i;
}
#endif
} // namespace

PitchShiftEngine::PitchShiftEngine()
{
    // A raised-cosine fade over the first and last quarter of the sweep, flat
    // in between, zero where the delay jumps. The trailing entry serves the
    // lookup at position 1.
    for (int i = 0; i < 1024; ++i)
    {
        float value = 1.0f;
        if (i < flatWindowFrom || i > flatWindowTo)
        {
            const float u = 2.0f * (float) i / 511.5f - (i < 256 ? 1.0f : 3.0f);
            value = (std::cos (3.1415f * u) + 1.0f) * 0.5f;
        }
        window[(size_t) i] = value;
    }
    window[1024] = 0.0f;

    mix.setLastWetGain (0.0f);
    setSampleRate (sampleRate);
}

void PitchShiftEngine::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    leftRing.allocate (ringSeconds, sampleRate);
    rightRing.allocate (ringSeconds, sampleRate);
    leftTap1 = leftTap2 = rightTap1 = rightTap2 = 0.0f;
    mainRamp.setSampleRate (sampleRate);
    offsetRamp.setSampleRate (sampleRate);
    handOverSamples = std::max (1, (int) (handOverSeconds * sampleRate));
    handOverDone = 0;
    offsetVoiceRunning = false;
    jumpRampsToTargets();
}

void PitchShiftEngine::setShiftKnob (float knob) noexcept
{
    const float amount = (std::exp (std::log (20.0f) * knob) - 1.0f) / 19.0f;
    shiftAmount.store (juce::jlimit (0.001f, 1.0f, amount), std::memory_order_relaxed);
    updateVoiceRates();
}

void PitchShiftEngine::setOffsetKnob (float knob) noexcept
{
    offsetFactor.store (knob * 0.29999995f + 1.0f, std::memory_order_relaxed);
    updateVoiceRates();
}

void PitchShiftEngine::setDetune (bool on) noexcept
{
    detune.store (on, std::memory_order_relaxed);
    updateVoiceRates();
}

void PitchShiftEngine::setPitchUp (bool up) noexcept
{
    pitchUp.store (up, std::memory_order_relaxed);
    updateVoiceRates();
}

void PitchShiftEngine::updateVoiceRates() noexcept
{
    const float amount = shiftAmount.load (std::memory_order_relaxed);
    const float offset = offsetFactor.load (std::memory_order_relaxed);
    const bool up = pitchUp.load (std::memory_order_relaxed);
    const bool narrow = detune.load (std::memory_order_relaxed);
    mainRate.setValue (sweepRate (voiceRatio (amount, up, narrow, 0.07000005f)));
    offsetRate.setValue (sweepRate (voiceRatio (offset * amount, up, narrow, 0.049999952f)));
}

void PitchShiftEngine::jumpRampsToTargets() noexcept
{
    mainRate.reset (sampleRate, pitchShiftRampSeconds);
    offsetRate.reset (sampleRate, pitchShiftRampSeconds);
    mix.setRampSampleRate (sampleRate);
}

void PitchShiftEngine::ShiftRamp::setRate (float newRate) noexcept
{
    if (newRate == rate)
        return;
    rate = newRate;
    // A sweep that turns round mirrors its phase, so both taps keep their
    // places and only their direction changes (a phase of 0 is where a
    // new voice starts, and stays there).
    if ((newRate >= 0.0f) != rising)
    {
        const float phase = position.getPhase();
        position.setPhase (phase > 0.0f ? 1.0f - phase : 0.0f);
    }
    rising = newRate >= 0.0f;
    increment = std::abs (newRate) / sampleRate;
}

void PitchShiftEngine::ShiftRamp::follow (const ShiftRamp& other) noexcept
{
    rate = other.rate;
    rising = other.rising;
    increment = other.increment;
    position.setPhase (other.position.getPhase());
}

void PitchShiftEngine::ShiftRamp::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    increment = std::abs (rate) / sampleRate;
}

float PitchShiftEngine::windowAt (float position) const noexcept
{
    const float y = position * 1024.0f;
    const int k = (int) y;
    const float f = y - (float) k;
    const int next = k + 1 < 1024 ? k + 1 : 0;
    float fade;
    windowBetween (f, window[(size_t) k], window[(size_t) next], fade);
    return fade;
}

Float4 PitchShiftEngine::windowAt (Float4 position) const noexcept
{
    Int4 k, next;
    Float4 f, at, after;
    windowPlaces (position, k, next, f);
    for (int lane = 0; lane < 4; ++lane)
    {
        at[lane] = window[(size_t) k[lane]];
        after[lane] = window[(size_t) next[lane]];
    }
    Float4 fade;
    windowBetween (f, at, after, fade);
    return fade;
}

void PitchShiftEngine::process (float* left, float* right, int numSamples) noexcept
{
    const bool offsetActive = offsetFactor.load (std::memory_order_relaxed) != 1.0f;
    const float a = mainRate.getNextValue();
    const float b = offsetRate.getNextValue();

    mainRamp.setRate (a);
    followOffsetSwitch (offsetActive);
    if (offsetVoiceRunning)
        offsetRamp.setRate (b);

    // A voice's read moves through the ring at |ratio - 1| samples per
    // sample. Far from 1 the allpass read no longer fits the taps it reads
    // and boosts the top octave (by up to 30 dB an octave up), so those
    // voices read linearly; detuning and small shifts keep the allpass read.
    const float mainShare = AllpassFracDelay::linearShareAtSpeed (std::abs (a) * (float) leftRing.getLength() / sampleRate);
    const float offsetShare = AllpassFracDelay::linearShareAtSpeed (std::abs (b) * (float) leftRing.getLength() / sampleRate);

    const auto gains = mix.nextFade (numSamples);
    if (gains.rests())
        renderVoices<false> (left, right, numSamples, gains, mainShare, offsetShare, offsetActive);
    else
        renderVoices<true> (left, right, numSamples, gains, mainShare, offsetShare, offsetActive);
}

template <bool gliding>
void PitchShiftEngine::renderVoices (float* left, float* right, int numSamples, const SpectralMix::Fade& gains,
                                     float mainShare, float offsetShare, bool offsetActive) noexcept
{
    if (! offsetVoiceRunning)
        render<false, false, gliding> (left, right, numSamples, gains, mainShare, offsetShare, offsetActive);
    else if (offsetActive && handOverDone == 0)
        render<true, false, gliding> (left, right, numSamples, gains, mainShare, offsetShare, offsetActive);
    else
        render<true, true, gliding> (left, right, numSamples, gains, mainShare, offsetShare, offsetActive);
}

void PitchShiftEngine::followOffsetSwitch (bool offsetActive) noexcept
{
    if (offsetActive)
    {
        // Back on during a hand-over, the fade turns round from where it
        // stands instead of jumping back to the offset voice.
        if (! offsetVoiceRunning)
            offsetRamp.follow (mainRamp);
        offsetVoiceRunning = true;
        return;
    }
    if (offsetVoiceRunning && handOverDone >= handOverSamples)
    {
        // Handed over: the main voice's taps go on with the memories they read into.
        offsetVoiceRunning = false;
        handOverDone = 0;
        rightTap1 = handOverTap1;
        rightTap2 = handOverTap2;
    }
}

// Where one voice pair reads for a chunk: its ramp, its fades, and the
// places of its two taps, none of which depends on the signal.
void PitchShiftEngine::VoicePlaces::fill (ShiftRamp& ramp, const PitchShiftEngine& engine, float ringSpan,
                                          int ringLength, int numSamples) noexcept
{
    // phases holds the sawtooth's phases; firstDelay and secondDelay the
    // delays the four-lane loop works out from them.
    float phases[chunkLength], firstDelay[chunkLength], secondDelay[chunkLength];
    ramp.position.fillMono (phases, numSamples, ramp.increment);
    int i = 0, placed = 0;
#if ZUTRIAX_HAS_AVX2_FORM
    if (cpuHasAvx2())
        i = placed = placeEightAtATime (engine.window.data(), ramp.rising, ringSpan, ringLength, numSamples, phases,
                                        firstWindow, secondWindow, firstWhole, secondWhole, firstEta, secondEta);
#endif
    for (; i + 4 <= numSamples; i += 4)
    {
        Float4 p, q;
        sawtoothPositions (loadFloat4 (phases + i), ramp.rising, p, q);
        storeFloat4 (firstWindow + i, engine.windowAt (p));
        storeFloat4 (secondWindow + i, engine.windowAt (q));
        storeFloat4 (firstDelay + i, p * ringSpan);
        storeFloat4 (secondDelay + i, q * ringSpan);
    }
    for (; i < numSamples; ++i)
    {
        float p, q;
        sawtoothPositions (phases[i], ramp.rising, p, q);
        firstWindow[i] = engine.windowAt (p);
        secondWindow[i] = engine.windowAt (q);
        firstDelay[i] = p * ringSpan;
        secondDelay[i] = q * ringSpan;
    }
    AllpassFracDelay::placeTaps (firstDelay + placed, numSamples - placed, ringLength, firstWhole + placed, firstEta + placed);
    AllpassFracDelay::placeTaps (secondDelay + placed, numSamples - placed, ringLength, secondWhole + placed,
                                 secondEta + placed);
}

// Chunk by chunk: first every read place, then the reads themselves, whose
// interpolator memories are the only serial part.
template <bool offsetVoice, bool handingOver, bool gliding>
void PitchShiftEngine::render (float* left, float* right, int numSamples, const SpectralMix::Fade& gains,
                               float mainShare, float offsetShare, bool offsetActive) noexcept
{
    // Towards the main voice while Offset is off, back to the offset voice while it is on.
    const float handOverStep = (offsetActive ? -1.0f : 1.0f) / (float) handOverSamples;
    float handOver = (float) handOverDone / (float) handOverSamples;
    float h1 = handOverTap1, h2 = handOverTap2;
    const float ringSpan = (float) leftRing.getLength();
    const int ringLength = leftRing.getLength();
    float dry = gains.dry.start;
    float wetGain = gains.wet.start;

    VoicePlaces mainPlaces, offsetPlaces;
    const VoicePlaces& rightPlaces = offsetVoice ? offsetPlaces : mainPlaces;
    const float rightShare = offsetVoice ? offsetShare : mainShare;
    auto leftCursor = leftRing.startBlock();
    auto rightCursor = rightRing.startBlock();
    float l1 = leftTap1, l2 = leftTap2, r1 = rightTap1, r2 = rightTap2;

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int count = std::min (chunkLength, numSamples - start);
        mainPlaces.fill (mainRamp, *this, ringSpan, ringLength, count);
        if constexpr (offsetVoice)
            offsetPlaces.fill (offsetRamp, *this, ringSpan, ringLength, count);

        float* leftOut = left + start;
        float* rightOut = right + start;
        for (int i = 0; i < count; ++i)
        {
            const auto& m = mainPlaces;
            const auto& o = rightPlaces;
            const float wetLeft = m.firstWindow[i] * leftCursor.readPlaced (m.firstWhole[i], m.firstEta[i], mainShare, l1)
                                  + m.secondWindow[i] * leftCursor.readPlaced (m.secondWhole[i], m.secondEta[i], mainShare, l2);
            leftCursor.write (leftOut[i]);
            float wetRight = o.firstWindow[i] * rightCursor.readPlaced (o.firstWhole[i], o.firstEta[i], rightShare, r1)
                             + o.secondWindow[i] * rightCursor.readPlaced (o.secondWhole[i], o.secondEta[i], rightShare, r2);
            if constexpr (handingOver)
            {
                const float mainRight = m.firstWindow[i] * rightCursor.readPlaced (m.firstWhole[i], m.firstEta[i], 1.0f, h1)
                                        + m.secondWindow[i] * rightCursor.readPlaced (m.secondWhole[i], m.secondEta[i], 1.0f, h2);
                const float share = juce::jlimit (0.0f, 1.0f, handOver);
                wetRight += share * (mainRight - wetRight);
                handOver += handOverStep;
            }
            rightCursor.write (rightOut[i]);

            leftOut[i] = leftOut[i] * dry + wetLeft * wetGain;
            rightOut[i] = rightOut[i] * dry + wetRight * wetGain;
            if constexpr (gliding)
            {
                dry = gains.dry.after (dry, start + i);
                wetGain = gains.wet.after (wetGain, start + i);
            }
        }
    }

    leftRing.finishBlock (leftCursor);
    rightRing.finishBlock (rightCursor);
    leftTap1 = l1;
    leftTap2 = l2;
    rightTap1 = r1;
    rightTap2 = r2;
    if constexpr (handingOver)
    {
        handOverTap1 = h1;
        handOverTap2 = h2;
        handOverDone = juce::jlimit (0, handOverSamples, handOverDone + (offsetActive ? -numSamples : numSamples));
    }
}

ZuPitchShifterProcessor::ZuPitchShifterProcessor()
{
    initialise();
}

void ZuPitchShifterProcessor::initialise()
{
    stageSampleRate = rateOrDefault();
    stageBlockSize = 0;
    engine.setSampleRate (stageSampleRate);
}

void ZuPitchShifterProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        engine.setSampleRate (stageSampleRate);
    }
    stageBlockSize = maximumBlockSize;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void ZuPitchShifterProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: engine.setShiftKnob (value); break;
        case 1: engine.setOffsetKnob (value); break;
        case 2: engine.setGainKnob (value); break;
        case 3: engine.setMixKnob (value); break;
        case 5: engine.setDetune (value > 0.0f); break;
        case 6: engine.setPitchUp (! (value > 0.0f)); break;
        default: break;
    }
}

void ZuPitchShifterProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    stageBlockSize = numSamples;
    engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
