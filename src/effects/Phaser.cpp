#include "effects/Phaser.h"

#include <juce_core/juce_core.h>

namespace
{
// Resting corners of the three stages and how far the sweep lifts each.
// Spread unevenly so the notches do not move in lockstep.
constexpr float lowBaseHz = 33.0f, lowSweepHz = 3267.0f;
constexpr float midBaseHz = 48.0f, midSweepHz = 4752.0f;
constexpr float highBaseHz = 98.0f, highSweepHz = 9702.0f;
// Keeps feedback of up to 0.97 from piling up bass.
constexpr float phaserFeedbackCutoffHz = 100.0f;
// Fixed level of the voice against the dry signal.
constexpr float phaserVoiceLevel = 1.1f;
} // namespace

void PhaserAllpassStage::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    coefficient = coefficientFor (frequency, sampleRate);
    previousInput = 0.0f;
    previousOutput = 0.0f;
    // Retune on the first sample, as a new stage does, so the retuning keeps
    // no step from the earlier rate.
    retuneCountdown = 0;
}

float PhaserAllpassStage::coefficientFor (float frequencyHz, float sampleRate) noexcept
{
    const float g = tanApprox (juce::MathConstants<float>::pi * frequencyHz / sampleRate);
    return (g - 1.0f) / (g + 1.0f);
}

PhaserKernel::PhaserKernel (float sampleRate)
    : lowStage (lowBaseHz), midStage (midBaseHz), highStage (highBaseHz)
{
    feedbackHighpass.setCutoff (phaserFeedbackCutoffHz);
    setSampleRate (sampleRate);
}

void PhaserKernel::setSampleRate (float sampleRate)
{
    lowStage.setSampleRate (sampleRate);
    midStage.setSampleRate (sampleRate);
    highStage.setSampleRate (sampleRate);
    feedbackHighpass.setSampleRate (sampleRate);
    mod.reset (sampleRate, 0.01);
    feedback.reset (sampleRate, 0.0004);
}

void PhaserKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        case 1: mod.setValue (ModulationLaws::depthCurve (value)); break;
        case 2: feedback.setValue (ModulationLaws::feedbackCurve (value, 0.87f, 0.1f)); break;
        default: break;
    }
}

// The stages keep their one-sample memories, as they always have; what is
// left in them dies away within a few milliseconds.
void PhaserKernel::clear() noexcept
{
    feedbackSample = 0.0f;
}

PhaserKernel::BlockState PhaserKernel::startBlock() noexcept
{
    const float fb = feedback.getNextValue();
    const float depth = mod.getNextValue();
    return { fb, depth, feedbackSample, lowStage.startBlock(), midStage.startBlock(), highStage.startBlock(),
             feedbackHighpass.startBlock() };
}

void PhaserKernel::finishBlock (const BlockState& state) noexcept
{
    feedbackSample = state.feedbackSample;
    lowStage.finishBlock (state.lowStage);
    midStage.finishBlock (state.midStage);
    highStage.finishBlock (state.highStage);
    feedbackHighpass.finishBlock (state.feedbackHighpass);
}

inline float PhaserKernel::renderSample (BlockState& state, float x, float phase) const noexcept
{
    const float t = ModulationLaws::triangle (phase);
    const float h = t * t * state.depth;
    float y = state.lowStage.process (x + state.feedbackSample, lowSweepHz * h + lowBaseHz);
    y = state.midStage.process (y, midSweepHz * h + midBaseHz);
    y = state.highStage.process (y, highSweepHz * h + highBaseHz);
    state.feedbackSample = state.feedbackHighpass.processHighpass (y * state.feedback + 1.0e-25f);
    return phaserVoiceLevel * y;
}

template class BlockStateKernel<PhaserKernel>;
