#include "effects/Flanger.h"

namespace
{
constexpr float flangerBaseDelaySeconds = 0.002f;
constexpr float flangerSweepSeconds = 0.007f;
constexpr float offsetSeconds = 0.008f;
constexpr float flangerMemorySeconds = 0.5f;
// Feedback of up to 0.97 would otherwise pile up bass and DC.
constexpr float flangerFeedbackCutoffHz = 80.0f;
// Fixed level of the voice against the dry signal.
constexpr float flangerVoiceLevel = 1.2f;
} // namespace

FlangerKernel::FlangerKernel (float sampleRate)
{
    feedbackHighpass.setCutoff (flangerFeedbackCutoffHz);
    setSampleRate (sampleRate);
}

void FlangerKernel::setSampleRate (float sampleRate)
{
    line.allocate (flangerMemorySeconds, sampleRate);
    feedbackHighpass.setSampleRate (sampleRate);
    feedback.reset (sampleRate, 0.0004);
    mod.reset (sampleRate, 0.0004);
    baseDelay = flangerBaseDelaySeconds * sampleRate;
    sweepDepth = flangerSweepSeconds * sampleRate;
    offsetRange = offsetSeconds * sampleRate;
}

void FlangerKernel::setKnob (int index, float value) noexcept
{
    switch (index)
    {
        case 1: mod.setValue (ModulationLaws::depthCurve (value)); break;
        case 2: feedback.setValue (ModulationLaws::feedbackCurve (value, 0.77f, 0.2f)); break;
        default: break;
    }
}

void FlangerKernel::clear() noexcept
{
    // The feedback filter as well, or its memory would flow back into the
    // cleared line.
    line.clear();
    feedbackHighpass.reset();
}

void FlangerKernel::renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept
{
    const float fb = feedback.getNextValue();
    // The extra sample keeps the interpolated read clear of the write position
    // even at the shortest delay.
    const float shortestDelay = baseDelay + (1.0f - mod.getNextValue()) * offsetRange + 1.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const float t = ModulationLaws::triangle (phase[i]);
        const float voice = line.readFractional (t * t * sweepDepth + shortestDelay);
        line.write (feedbackHighpass.processHighpass (fb * voice) + x[i]);
        wet[i] = flangerVoiceLevel * voice;
    }
}
