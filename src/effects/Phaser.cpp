#include "effects/Phaser.h"

#include <juce_core/juce_core.h>

#include <algorithm>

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
// A knob thrown end to end moves the notches and the resonance over this
// long instead of clicking.
constexpr double phaserModGlideSeconds = 0.05;
constexpr double phaserFeedbackGlideSeconds = 0.06;
} // namespace

void PhaserAllpassStage::setSampleRate (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    coefficient = coefficientFor (frequency, sampleRate);
    previousInput = 0.0f;
    previousOutput = 0.0f;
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
    // Retune on the first sample, as a new kernel does, so the retuning
    // keeps no step from the earlier rate.
    retuneCountdown = 0;
    mod.reset (sampleRate, phaserModGlideSeconds);
    feedback.reset (sampleRate, phaserFeedbackGlideSeconds);
    tunedFeedback = feedback.getCurrentValue();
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
    return { feedback.startBlock(), mod.startBlock(), retuneCountdown, lowStage.startBlock(), midStage.startBlock(),
             highStage.startBlock() };
}

// The recursion of up to four channels, one per lane; unused lanes run on
// zeros and are never read.
struct PhaserKernel::Lanes
{
    Float4 feedback {}, fed {}, stageIn[3] {}, stageOut[3] {}, highpassState {}, highpassCoefficient {};

    // What holds between two retunes: the stages' coefficients, how far the
    // fed-back sample reaches through them, and into the fed-back high-pass.
    struct Run
    {
        Float4 c1, c2, c3, throughMid, throughHigh, reachW, keepReachW;
    };

    Run runWith (Float4 c1, Float4 c2, Float4 c3) const noexcept
    {
        const Float4 throughMid = c2 * c1;
        const Float4 throughHigh = c3 * throughMid;
        const Float4 reachW = feedback * throughHigh;
        return { c1, c2, c3, throughMid, throughHigh, reachW, (1.0f - highpassCoefficient) * reachW };
    }

    Float4 step (Float4 x, const Run& run) noexcept
    {
        const Float4 f = fed;
        const Float4 known1 = run.c1 * x + (stageIn[0] - run.c1 * stageOut[0]);
        const Float4 known2 = (stageIn[1] - run.c2 * stageOut[1]) + run.c2 * known1;
        const Float4 known3 = (stageIn[2] - run.c3 * stageOut[2]) + run.c3 * known2;
        const Float4 y1 = known1 + run.c1 * f;
        const Float4 y2 = known2 + run.throughMid * f;
        const Float4 y3 = known3 + run.throughHigh * f;
        // The offsets keep the memories out of denormals as the sound dies away.
        stageIn[0] = (x + f) + 1.0e-25f;
        stageOut[0] = y1 + 1.0e-25f;
        stageIn[1] = y1 + 1.0e-25f;
        stageOut[1] = y2 + 1.0e-25f;
        stageIn[2] = y2 + 1.0e-25f;
        stageOut[2] = y3 + 1.0e-25f;

        // The high-pass of w = y3 FB (+ the offset): with its state s and
        // v = (w - s) g it gives w - (v + s) = (w - s)(1 - g), and keeps
        // v + s + v.
        const Float4 knownW = feedback * known3 + (1.0e-25f - highpassState);
        fed = (1.0f - highpassCoefficient) * knownW + run.keepReachW * f;
        const Float4 v = (knownW + run.reachW * f) * highpassCoefficient;
        highpassState = (v + highpassState) + v + 1.0e-25f;
        return phaserVoiceLevel * y3;
    }
};

// The stages' corner frequencies at the LFO's phase, one stage per lane.
Float4 PhaserKernel::frequenciesAt (float depth, float phase) noexcept
{
    const Float4 sweepHz { lowSweepHz, midSweepHz, highSweepHz, 0.0f };
    const Float4 baseHz { lowBaseHz, midBaseHz, highBaseHz, 0.0f };
    const float t = ModulationLaws::triangle (phase);
    const float h = t * t * depth;
    return sweepHz * h + baseHz;
}

// The stages' coefficients at the LFO's phase, one stage per lane.
Float4 PhaserKernel::coefficientsAt (const BlockState& state, float depth, float phase) noexcept
{
    return PhaserAllpassStage::coefficientFor (frequenciesAt (depth, phase), state.lowStage.sampleRate);
}

// The stages tuned to the LFO's phase (coefficients as coefficientsAt gave
// them), as the block ends with them.
void PhaserKernel::keepTuning (BlockState& state, float depth, float phase, Float4 coefficients) noexcept
{
    const Float4 frequencies = frequenciesAt (depth, phase);
    PhaserAllpassStage::Running* stages[] = { &state.lowStage, &state.midStage, &state.highStage };
    for (int stage = 0; stage < 3; ++stage)
    {
        stages[stage]->frequency = frequencies[stage];
        stages[stage]->coefficient = coefficients[stage];
    }
}

// Run by run: between retunes the coefficients hold, so the loop over a
// run keeps them (and their products) in registers; at a retune only the
// channels due work out new ones.
template <int numKernels>
void PhaserKernel::renderLanes (PhaserKernel* const* kernels, const float* const* x, const float* const* phase,
                                float* const* wet, int numSamples) noexcept
{
    BlockState states[2];
    Lanes lanes;
    Float4 c1 {}, c2 {}, c3 {};
    for (int k = 0; k < numKernels; ++k)
    {
        auto& kernel = *kernels[k];
        auto& state = states[k];
        state = kernel.startBlock();
        const auto highpass = kernel.feedbackHighpass.startBlock();
        lanes.feedback[k] = kernel.tunedFeedback;
        lanes.fed[k] = kernel.feedbackSample;
        const PhaserAllpassStage::Running* stages[] = { &state.lowStage, &state.midStage, &state.highStage };
        for (int stage = 0; stage < 3; ++stage)
        {
            lanes.stageIn[stage][k] = stages[stage]->previousInput;
            lanes.stageOut[stage][k] = stages[stage]->previousOutput;
        }
        lanes.highpassState[k] = highpass.state;
        lanes.highpassCoefficient[k] = highpass.coefficient;
        c1[k] = state.lowStage.coefficient;
        c2[k] = state.midStage.coefficient;
        c3[k] = state.highStage.coefficient;
    }

    auto run = lanes.runWith (c1, c2, c3);
    const auto stepAt = [&] (int i) noexcept
    {
        Float4 in {};
        for (int k = 0; k < numKernels; ++k)
            in[k] = x[k][i];
        const Float4 out = lanes.step (in, run);
        for (int k = 0; k < numKernels; ++k)
            wet[k][i] = out[k];
    };

    // The retunes of a stretch are worked out before it runs: their phases
    // are known, and apart from one another they are independent, so the CPU
    // overlaps them instead of the recursion waiting on each in turn.
    constexpr int retunesAhead = 32;
    constexpr int stretchLength = retunesAhead * (retuneInterval + 1);
    Float4 tunings[2][retunesAhead];
    float feedbackTunings[2][retunesAhead];
    int i = 0;
    while (i < numSamples)
    {
        const int stretchEnd = std::min (numSamples, i + stretchLength);
        int nextTuning[2] = { 0, 0 };
        for (int k = 0; k < numKernels; ++k)
        {
            auto& state = states[k];
            int count = 0, at = i + state.retuneCountdown;
            for (; at < stretchEnd; at += retuneInterval + 1)
            {
                feedbackTunings[k][count] = state.feedback.at (at);
                tunings[k][count++] = coefficientsAt (state, state.mod.at (at), phase[k][at]);
            }
            // Only the stretch's last tuning is kept in the stages.
            if (count > 0)
            {
                const int last = at - retuneInterval - 1;
                keepTuning (state, state.mod.at (last), phase[k][last], tunings[k][count - 1]);
            }
        }

        while (i < stretchEnd)
        {
            int holding = stretchEnd - i;
            for (int k = 0; k < numKernels; ++k)
                holding = std::min (holding, states[k].retuneCountdown);
            for (const int runEnd = i + holding; i < runEnd; ++i)
                stepAt (i);
            for (int k = 0; k < numKernels; ++k)
                states[k].retuneCountdown -= holding;
            if (i == stretchEnd)
                break;

            // A channel whose count is out retunes on this sample; the others count on.
            for (int k = 0; k < numKernels; ++k)
            {
                auto& state = states[k];
                if (state.retuneCountdown > 0)
                {
                    --state.retuneCountdown;
                    continue;
                }
                state.retuneCountdown = retuneInterval;
                lanes.feedback[k] = feedbackTunings[k][nextTuning[k]];
                const Float4 coefficients = tunings[k][nextTuning[k]++];
                c1[k] = coefficients[0];
                c2[k] = coefficients[1];
                c3[k] = coefficients[2];
            }
            run = lanes.runWith (c1, c2, c3);
            stepAt (i);
            ++i;
        }
    }

    for (int k = 0; k < numKernels; ++k)
    {
        auto& kernel = *kernels[k];
        auto& state = states[k];
        kernel.feedbackSample = lanes.fed[k];
        kernel.tunedFeedback = lanes.feedback[k];
        kernel.feedback.finishBlock (numSamples);
        kernel.mod.finishBlock (numSamples);
        kernel.retuneCountdown = state.retuneCountdown;
        PhaserAllpassStage::Running* stages[] = { &state.lowStage, &state.midStage, &state.highStage };
        for (int stage = 0; stage < 3; ++stage)
        {
            stages[stage]->previousInput = lanes.stageIn[stage][k];
            stages[stage]->previousOutput = lanes.stageOut[stage][k];
        }
        kernel.lowStage.finishBlock (state.lowStage);
        kernel.midStage.finishBlock (state.midStage);
        kernel.highStage.finishBlock (state.highStage);
        kernel.feedbackHighpass.finishBlock ({ lanes.highpassCoefficient[k], lanes.highpassState[k] });
    }
}

void PhaserKernel::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    PhaserKernel* kernels[] = { this };
    renderLanes<1> (kernels, &x, &phase, &wet, numSamples);
}

void PhaserKernel::renderWetPair (PhaserKernel& left, PhaserKernel& right, const float* const* x,
                                  const float* const* phase, float* const* wet, int numSamples) noexcept
{
    PhaserKernel* kernels[] = { &left, &right };
    renderLanes<2> (kernels, x, phase, wet, numSamples);
}
