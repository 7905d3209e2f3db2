/*
 * Pans a stereo signal to randomly drawn positions at a steady rate and blends the panned copy
 * with the dry input. The processor owns one kernel and two scratch buffers sized for the block.
 * Each block, the kernel copies the input into those buffers and advances a phase by the block's
 * share of the time between moves; when the phase wraps, it draws a new position. The position's
 * gains pass through per-block ramps and then through PanGlide, which either spreads each change
 * over the Smooth fraction of a move or applies it at once. The mix stage then writes the dry and
 * panned blend back into the host buffer with the make-up gain.
 */
#include "effects/RandomPan.h"

#include "effects/ModulationEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
// The rate is exponential: knob 0 gives 0.1 Hz, 0.5 gives about 1.41 Hz and 1 gives 20 Hz.
float rateForKnob (float knob) noexcept { return 0.1f * std::pow (200.0f, knob); }

constexpr float randomPanDefaultRateKnob = 0.5f;
constexpr int randomPanInitialScratchSize = 4096;
} // namespace

RandomPanKernel::RandomPanKernel (float rate)
    : sampleRate (rate), rateHz (rateForKnob (randomPanDefaultRateKnob)), mix (rate)
{
    // Until the host's rate is known the pans ramp over 0.4 ms of blocks;
    // from then on every move is a jump (see setSampleRate).
    leftGain.reset (rate, 0.0004);
    rightGain.reset (rate, 0.0004);
}

void RandomPanKernel::setRateKnob (float knob) noexcept { rateHz.store (rateForKnob (knob), std::memory_order_relaxed); }
// Maps 0..1 to 0.1..1, so Range at 0 still leaves a narrow spread around the centre.
void RandomPanKernel::setRangeKnob (float knob) noexcept { range.store (0.9f * knob + 0.1f, std::memory_order_relaxed); }
void RandomPanKernel::setSmoothKnob (float knob) noexcept { smooth.store (knob, std::memory_order_relaxed); }
void RandomPanKernel::setGainKnob (float knob) noexcept { makeUpGain.store (ModulationLaws::makeUpGain (knob), std::memory_order_relaxed); }
void RandomPanKernel::setDryWetKnob (float knob) noexcept { mix.setMix (knob); }

void RandomPanKernel::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    // 20 us: no steps at 44.1 and 48 kHz, one at 96 kHz. The sound of this
    // effect is the jump; Smooth is there for those who want glides.
    leftGain.reset (rate, 0.00002);
    rightGain.reset (rate, 0.00002);
    mix.setSampleRate (rate);
}

void RandomPanKernel::reset() noexcept
{
    // Restores the knob defaults and a fresh seed; the ramps and glides keep the gains they hold.
    setRangeKnob (0.5f);
    setSmoothKnob (0.0f);
    setGainKnob (0.5f);
    setDryWetKnob (0.5f);
    setRateKnob (randomPanDefaultRateKnob);
    mix.setLastWetGain (1.0f);
    phase = 0.0f;
    random.setSeedRandomly();
}

void RandomPanKernel::drawPosition() noexcept
{
    const float r = random.nextFloat();
    // With range 0.1 positions fall in 0.45..0.55, and with range 1 they span 0..1.
    const float position = juce::jlimit (0.0f, 1.0f, (r - 0.5f) * range.load (std::memory_order_relaxed) + 0.5f);
    // Left takes the share 1 - position and right the share position, so position 0.5 gives equal
    // gains.
    leftGain.setValue (fastSqrt (1.0f - position));
    rightGain.setValue (fastSqrt (position));
}

void RandomPanKernel::process (float* left, float* right, float* wetL, float* wetR, int numSamples) noexcept
{
    // The wet buffers start as the dry input so the glides can scale them in place, while left and
    // right stay dry for the blend.
    std::copy (left, left + numSamples, wetL);
    std::copy (right, right + numSamples, wetR);

    // The rate is kept in Hz, so it means the same after a sample-rate change.
    const float samplesPerMove = sampleRate / rateHz.load (std::memory_order_relaxed);
    // Moves are checked once per block: at 48 kHz and 1.41 Hz a move is about 33,900 samples, so a
    // 512-sample block adds about 0.015.
    phase += (float) numSamples / samplesPerMove;
    if (phase >= 1.0f)
    {
        drawPosition();
        // At 20 Hz and 48 kHz a move is 2400 samples, so a 4096-sample block adds 1.7; only one
        // position is drawn and 0.7 is kept.
        while (phase >= 1.0f)
            phase -= 1.0f;
        // Keeps instances, and runs of one instance, from ever repeating.
        random.setSeedRandomly();
    }

    // Smooth spreads each move over that fraction of the time between moves.
    const int glideSamples = (int) std::min (smooth.load (std::memory_order_relaxed) * samplesPerMove, 1.0e9f);
    const float leftTarget = leftGain.getNextValue();
    const float rightTarget = rightGain.getNextValue();
    // A glide restarts only when the ramped target moves; with Smooth at 0, every block applies
    // the target at once.
    if (leftTarget != leftGlide.target || glideSamples == 0)
        leftGlide.glideTo (leftTarget, glideSamples);
    if (rightTarget != rightGlide.target || glideSamples == 0)
        rightGlide.glideTo (rightTarget, glideSamples);
    leftGlide.apply (wetL, numSamples);
    rightGlide.apply (wetR, numSamples);

    float* channels[] = { left, right };
    float* wet[] = { wetL, wetR };
    mix.blendSmoothly (channels, wet, 2, numSamples, makeUpGain.load (std::memory_order_relaxed));
}

void RandomPanKernel::PanGlide::glideTo (float newTarget, int numSamples) noexcept
{
    // Starting from current() lets a new glide begin where an unfinished one stands, with no jump.
    const float start = current();
    target = newTarget;
    remaining = std::max (0, numSamples);
    // Example: from 0.707 to 0.5 over 4 samples the step is about -0.052, so apply gives 0.707,
    // 0.655, 0.603, 0.552 and then 0.5.
    step = remaining > 0 ? (newTarget - start) / (float) remaining : 0.0f;
}

void RandomPanKernel::PanGlide::apply (float* x, int numSamples) noexcept
{
    int i = 0;
    // Gliding samples come first; a glide longer than the block carries on in the next block.
    for (; i < numSamples && remaining > 0; ++i, --remaining)
        x[i] *= target - step * (float) remaining;
    // At rest a gain of exactly 1 leaves the samples untouched.
    if (i < numSamples && target != 1.0f)
        juce::FloatVectorOperations::multiply (x + i, target, numSamples - i);
}

ZuRndPannerProcessor::ZuRndPannerProcessor()
{
    initialise();
}

void ZuRndPannerProcessor::initialise()
{
    stageSampleRate = rateOrDefault();
    kernel = std::make_unique<RandomPanKernel> (stageSampleRate);
    growScratch (randomPanInitialScratchSize);
}

void ZuRndPannerProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // A non-positive or unchanged rate leaves the kernel's ramps and mix as they are.
    if (sampleRate > 0.0 && (float) sampleRate != stageSampleRate)
    {
        stageSampleRate = (float) sampleRate;
        kernel->setSampleRate (stageSampleRate);
    }
    if (maximumBlockSize != stageBlockSize)
    {
        growScratch (maximumBlockSize);
        stageBlockSize = maximumBlockSize;
    }
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
}

void ZuRndPannerProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples != stageBlockSize)
    {
        growScratch (numSamples);
        stageBlockSize = numSamples;
    }
    kernel->process (buffer.getWritePointer (0), buffer.getWritePointer (1), wetLeft.data(), wetRight.data(), numSamples);
}

void ZuRndPannerProcessor::setParameter (int index, float value)
{
    if (kernel == nullptr)
        return;

    // Indexes 0 to 4 follow Rate, Range, Smooth, Gain and D/W; any other index is ignored.
    switch (index)
    {
        case 0: kernel->setRateKnob (value); break;
        case 1: kernel->setRangeKnob (value); break;
        case 2: kernel->setSmoothKnob (value); break;
        case 3: kernel->setGainKnob (value); break;
        case 4: kernel->setDryWetKnob (value); break;
        default: break;
    }
}

void ZuRndPannerProcessor::reset()
{
    kernel->reset();
}

// Never shrunk, so alternating block sizes allocate only once.
void ZuRndPannerProcessor::growScratch (int numSamples)
{
    // Rounds up to a multiple of four, with a minimum of four: 513 gives 516 and 0 gives 4.
    const size_t size = (size_t) ((std::max (numSamples, 1) + 3) / 4 * 4);
    if (size <= wetLeft.size())
        return;
    wetLeft.resize (size);
    wetRight.resize (size);
}
