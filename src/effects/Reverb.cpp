#include "effects/Reverb.h"
#include "dsp/FastSqrt.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int initialScratchSamples = 4096;

constexpr double reverbControlRampSeconds = 0.0004;  // mix, decay, damping; stepped once per block
constexpr double preDelayRampSeconds = 0.0002;
constexpr float preDelayMemorySeconds = 1.0f;  // the knob reaches 0.5 s

constexpr float inputLowpassHz = 8000.0f;
constexpr float wetMakeUp = 1.2f;

// The tank's dampers start open and the damping value sweeps in from 0
// towards the geometric middle of its 800 Hz .. 12 kHz design range.
constexpr float initialDampingFilterHz = 6000.0f;
const float initialDampingTargetHz = std::sqrt (800.0f * 12000.0f);

constexpr float lfoHz = 0.1f;

// The plate was voiced at 44.1 kHz: its lengths, the modulated allpasses'
// swing and how often the swing is updated are given in samples at that
// rate and kept as times at every other.
constexpr float designRate = 44100.0f;
constexpr float swingSamplesAtDesignRate = 16.0f;
constexpr int samplesPerModulationUpdateAtDesignRate = 16;

struct Design
{
    int samples;
    float coefficient;
};

// Lengths in samples at the design rate.
constexpr std::array<Design, PlateReverb::numDiffusers> diffuserDesign { {
    { 142, 0.75f }, { 107, 0.75f }, { 379, 0.625f }, { 277, 0.625f },
} };

struct HalfDesign
{
    Design modulatedAllpass;
    int firstDelay;
    Design allpass;
    int secondDelay;
};

constexpr HalfDesign halfADesign { { 688, 0.7f }, 4453, { 1800, 0.51f }, 3720 };
constexpr HalfDesign halfBDesign { { 908, 0.7f }, 4217, { 2656, 0.51f }, 3163 };

constexpr float defaultPreKnob = 0.3f;
constexpr float reverbDefaultKnob = 0.5f;
} // namespace

PlateReverb::PlateReverb (float buildSampleRate)
    : sampleRate (buildSampleRate)
{
    mix.reset (sampleRate, reverbControlRampSeconds);
    preDelayLine.allocate (preDelayMemorySeconds, sampleRate);
    preDelaySeconds.reset (sampleRate, preDelayRampSeconds);
    updatePreDelaySamples();
    inputLowpass.setSampleRate (sampleRate);
    inputLowpass.setCutoff (inputLowpassHz);

    for (size_t i = 0; i < diffusers.size(); ++i)
        diffusers[i].build (PlateLength::seconds (diffuserDesign[i].samples, designRate), sampleRate,
                            diffuserDesign[i].coefficient);

    buildTank();
    halfA.damping.setCutoff (initialDampingFilterHz);
    halfB.damping.setCutoff (initialDampingFilterHz);
    decay.reset (sampleRate, reverbControlRampSeconds);
    dampingHz.reset (sampleRate, reverbControlRampSeconds);
    dampingHz.setValue (initialDampingTargetHz);

    ensureScratch (initialScratchSamples);
}

void PlateReverb::buildTank()
{
    const float swing = swingSamplesAtDesignRate * (sampleRate / designRate);
    const auto buildHalf = [this, swing] (TankHalf& half, const HalfDesign& design)
    {
        half.modulatedAllpass.build (PlateLength::seconds (design.modulatedAllpass.samples, designRate), sampleRate,
                                     design.modulatedAllpass.coefficient, swing);
        half.firstDelay.build (PlateLength::seconds (design.firstDelay, designRate), sampleRate);
        half.damping.setSampleRate (sampleRate);
        half.allpass.build (PlateLength::seconds (design.allpass.samples, designRate), sampleRate, design.allpass.coefficient);
        half.secondDelay.build (PlateLength::seconds (design.secondDelay, designRate), sampleRate);
    };
    buildHalf (halfA, halfADesign);
    buildHalf (halfB, halfBDesign);

    lfo.setIncrement (lfoHz / sampleRate);
    samplesPerModulationUpdate = std::max (1, (int) std::lround ((float) samplesPerModulationUpdateAtDesignRate
                                                                 * (sampleRate / designRate)));
    samplesUntilModulation = 0;
    crossFromA = crossFromB = 0.0f;
    runLimit = std::min ({ halfA.firstDelay.getLength(), halfB.firstDelay.getLength(),
                               halfA.secondDelay.getLength(), halfB.secondDelay.getLength() });
}

void PlateReverb::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;
    preDelayLine.allocate (preDelayMemorySeconds, sampleRate);
    preDelaySeconds.reset (sampleRate, preDelayRampSeconds);
    updatePreDelaySamples();
    for (auto& diffuser : diffusers)
        diffuser.rebuild (sampleRate);
    inputLowpass.setSampleRate (sampleRate);
    mix.reset (sampleRate, reverbControlRampSeconds);

    // The tank starts empty at the new rate; its controls jump to their targets.
    buildTank();
    decay.reset (sampleRate, reverbControlRampSeconds);
    dampingHz.reset (sampleRate, reverbControlRampSeconds);
    for (auto* half : { &halfA, &halfB })
    {
        half->damping.setCutoff (dampingHz.getCurrentValue());
        half->damping.reset();
    }
    lfo.reset();
}

void PlateReverb::ensureScratch (int numSamples)
{
    if ((int) leftWet.size() < numSamples)
    {
        leftWet.resize ((size_t) numSamples);
        rightWet.resize ((size_t) numSamples);
        crossFeedA.resize ((size_t) numSamples + 1);
        crossFeedB.resize ((size_t) numSamples + 1);
        diffusedInput.resize ((size_t) numSamples);
        tankFeedA.resize ((size_t) numSamples);
        tankFeedB.resize ((size_t) numSamples);
    }
}

float PlateReverb::preDelaySecondsForKnob (float knob) noexcept { return 0.001f * std::pow (500.0f, knob); }
float PlateReverb::decayForKnob (float knob) noexcept { return 0.68f * fastSqrt (knob) + 0.3f; }

float PlateReverb::dampingHzForKnob (float knob) noexcept
{
    // 1900 Hz at 0 down to 800 Hz at 1, most of the change late in the travel.
    return 800.0f + 1100.0f * (1.0f - (std::pow (8.0f, knob) - 1.0f) / 7.0f);
}

void PlateReverb::setPreDelayKnob (float knob) noexcept { preDelaySeconds.setValue (preDelaySecondsForKnob (knob)); }
void PlateReverb::setDecayKnob (float knob) noexcept { decay.setValue (decayForKnob (knob)); }
void PlateReverb::setDampKnob (float knob) noexcept { dampingHz.setValue (dampingHzForKnob (knob)); }
void PlateReverb::setMixKnob (float knob) noexcept { mix.setValue (knob); }

void PlateReverb::updatePreDelaySamples() noexcept
{
    // At least one sample: a read at 0 would take its second tap from the
    // newest sample and its first from the oldest, a second back.
    preDelaySamples = std::max (1.0f, preDelaySeconds.getCurrentValue() * sampleRate);
}

void PlateReverb::reset() noexcept
{
    setPreDelayKnob (defaultPreKnob);
    setDecayKnob (reverbDefaultKnob);
    setDampKnob (reverbDefaultKnob);
    setMixKnob (reverbDefaultKnob);

    // Everything is emptied below, so the controls start at their defaults
    // instead of ramping there.
    preDelaySeconds.reset (sampleRate, preDelayRampSeconds);
    updatePreDelaySamples();
    mix.reset (sampleRate, reverbControlRampSeconds);
    decay.reset (sampleRate, reverbControlRampSeconds);
    dampingHz.reset (sampleRate, reverbControlRampSeconds);
    wetGain.jumpTo (0.5f);

    // Every memory, not only the tank's delays: what the pre-delay, the
    // diffusers and the allpasses still held would otherwise play out as a
    // ghost of old audio when the Reverb is chosen again.
    preDelayLine.clear();
    inputLowpass.reset();
    for (auto& diffuser : diffusers)
        diffuser.clear();
    for (auto* half : { &halfA, &halfB })
    {
        half->modulatedAllpass.clear();
        half->firstDelay.clear();
        half->damping.setCutoff (dampingHz.getCurrentValue());
        half->damping.reset();
        half->allpass.clear();
        half->secondDelay.clear();
    }
    crossFromA = crossFromB = 0.0f;
    lfo.reset();
    samplesUntilModulation = 0;
}

void PlateReverb::process (float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    if (preDelaySeconds.isSmoothing())
    {
        preDelaySeconds.getNextValue();
        updatePreDelaySamples();
    }

    const float g = decay.getNextValue();
    const bool dampingMoves = dampingHz.isSmoothing();
    const float dampingNow = dampingHz.getNextValue();
    if (dampingMoves)
    {
        halfA.damping.setCutoff (dampingNow);
        halfB.damping.setCutoff (dampingNow);
    }

    for (int start = 0; start < numSamples;)
    {
        const int runLength = std::min (numSamples - start, runLimit);
        processRun (leftSamples + start, rightSamples + start, leftWet.data() + start, rightWet.data() + start,
                    runLength, g);
        start += runLength;
    }

    juce::FloatVectorOperations::multiply (leftWet.data(), wetMakeUp, numSamples);
    juce::FloatVectorOperations::multiply (rightWet.data(), wetMakeUp, numSamples);
    wetGain.apply (leftWet.data(), rightWet.data(), numSamples, mix.getNextValue());
    juce::FloatVectorOperations::add (leftSamples, leftWet.data(), numSamples);
    juce::FloatVectorOperations::add (rightSamples, rightWet.data(), numSamples);
}

// Each element takes the whole run in turn, in the order a sample would pass
// through them. Only the recursions go one sample at a time, in two loops of
// independent chains that the processor overlaps.
void PlateReverb::processRun (const float* leftSamples, const float* rightSamples, float* wetA, float* wetB,
                              int numSamples, float g) noexcept
{
    // What reaches the dampers left the modulated allpasses a first delay
    // ago or more, so they need nothing from this run's input.
    halfA.firstDelay.readAhead (wetA, numSamples);
    halfB.firstDelay.readAhead (wetB, numSamples);
    float* diffused = diffusedInput.data();
    processInputAndDampers (leftSamples, rightSamples, diffused, wetA, wetB, numSamples, g);

    for (auto& diffuser : diffusers)
        diffuser.processRun (diffused, numSamples);

    // Each half takes the other's second-delay output of the previous sample,
    // all of it written before the run began. [0] carries the previous run's last.
    halfA.secondDelay.readAhead (crossFeedA.data() + 1, numSamples);
    halfB.secondDelay.readAhead (crossFeedB.data() + 1, numSamples);
    crossFeedA[0] = crossFromA;
    crossFeedB[0] = crossFromB;
    for (int i = 1; i <= numSamples; ++i)
    {
        crossFeedA[(size_t) i] = crossFeedA[(size_t) i] * g + 1.0e-25f;
        crossFeedB[(size_t) i] = crossFeedB[(size_t) i] * g + 1.0e-25f;
    }
    crossFromA = crossFeedA[(size_t) numSamples];
    crossFromB = crossFeedB[(size_t) numSamples];

    float* feedA = tankFeedA.data();
    float* feedB = tankFeedB.data();
    for (int i = 0; i < numSamples; ++i)
    {
        feedA[i] = diffused[i] + crossFeedB[(size_t) i];
        feedB[i] = diffused[i] + crossFeedA[(size_t) i];
    }
    processModulatedAllpasses (feedA, feedB, numSamples);
    halfA.firstDelay.writeRun (feedA, numSamples);
    halfB.firstDelay.writeRun (feedB, numSamples);

    halfA.allpass.processRun (wetA, numSamples);
    halfB.allpass.processRun (wetB, numSamples);
    halfA.secondDelay.writeRun (wetA, numSamples);
    halfB.secondDelay.writeRun (wetB, numSamples);
}

void PlateReverb::processInputAndDampers (const float* leftSamples, const float* rightSamples, float* diffused,
                                          float* wetA, float* wetB, int numSamples, float g) noexcept
{
    // The input's mono sum through the pre-delay's interpolator and the
    // low-pass into diffused; the first delays' outputs through the dampers
    // and the decay gain, in place in wetA and wetB.
    auto preDelay = preDelayLine.beginFixedDelayRun (preDelaySamples);
    auto lowpass = inputLowpass.startBlock();
    auto dampingA = halfA.damping.startBlock();
    auto dampingB = halfB.damping.startBlock();
    for (int i = 0; i < numSamples; ++i)
    {
        const float mono = (leftSamples[i] + rightSamples[i]) * 0.5f;
        const float delayed = preDelay.read();
        preDelay.write (mono);
        diffused[i] = lowpass.processLowpass (delayed);
        wetA[i] = dampingA.processLowpass (wetA[i]) * g;
        wetB[i] = dampingB.processLowpass (wetB[i]) * g;
    }
    preDelayLine.endFixedDelayRun (preDelay);
    inputLowpass.finishBlock (lowpass);
    halfA.damping.finishBlock (dampingA);
    halfB.damping.finishBlock (dampingB);
}

void PlateReverb::processModulatedAllpasses (float* feedA, float* feedB, int numSamples) noexcept
{
    // The delays hold between modulation updates.
    for (int start = 0; start < numSamples;)
    {
        // Both halves' sines start together at the same speed, so one serves both.
        if (samplesUntilModulation == 0)
        {
            const float modulation = lfo.value();
            modulatedDelayA = halfA.modulatedAllpass.delayFor (modulation);
            modulatedDelayB = halfB.modulatedAllpass.delayFor (modulation);
            samplesUntilModulation = samplesPerModulationUpdate;
        }
        const int stretch = std::min (numSamples - start, samplesUntilModulation);

        auto allpassA = halfA.modulatedAllpass.beginRun (modulatedDelayA);
        auto allpassB = halfB.modulatedAllpass.beginRun (modulatedDelayB);
        auto phase = lfo.beginRun();
        for (int i = start; i < start + stretch; ++i)
        {
            feedA[i] = allpassA.process (feedA[i]);
            feedB[i] = allpassB.process (feedB[i]);
            phase.advance();
        }
        lfo.endRun (phase);
        halfA.modulatedAllpass.endRun (allpassA);
        halfB.modulatedAllpass.endRun (allpassB);

        samplesUntilModulation -= stretch;
        start += stretch;
    }
}

//==============================================================================
ZuReverbProcessor::ZuReverbProcessor()
{
    initialise();
}

void ZuReverbProcessor::initialise()
{
    stageSampleRate = rateOrDefault();
    plate = std::make_unique<PlateReverb> (stageSampleRate);
    scratchSize = initialScratchSamples;
}

void ZuReverbProcessor::growScratch (int numSamples)
{
    if (numSamples > scratchSize)
    {
        scratchSize = (numSamples + 3) & ~3;
        plate->ensureScratch (scratchSize);
    }
}

void ZuReverbProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        plate->setSampleRate (stageSampleRate);
    }
    growScratch (maximumBlockSize);
    stageBlockSize = maximumBlockSize;
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void ZuReverbProcessor::setParameter (int index, float value)
{
    if (plate == nullptr)
        return;

    switch (index)
    {
        case 0: plate->setPreDelayKnob (value); break;
        case 1: plate->setDecayKnob (value); break;
        case 2: plate->setDampKnob (value); break;
        case 3: plate->setMixKnob (value); break;
        default: break;
    }
}

void ZuReverbProcessor::reset()
{
    if (plate != nullptr)
        plate->reset();
}

void ZuReverbProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    if (plate == nullptr || numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    growScratch (numSamples);
    stageBlockSize = numSamples;
    plate->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
