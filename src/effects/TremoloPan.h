#pragma once

#include "dsp/SampleGlide.h"
#include "effects/ModulationEffect.h"

#include <atomic>

// One channel of the Tremolo/Pan: an LFO-driven level, from a raised sine to
// an almost square gate. With Width on the two channels dip in turn, which
// moves the sound from side to side.
class TremoloPanKernel
{
public:
    static constexpr float minRateHz = 0.1f;
    static constexpr float maxRateHz = 12.0f;
    static constexpr bool widthAtStart = false;
    static constexpr bool widthAfterReset = false;
    static constexpr std::array<float, 5> resetKnobs { 0.3f, 1.0f, 0.0f, 0.0f, 1.0f };
    static constexpr int gainKnob = 3;
    static constexpr float startDryGain = 0.0f;
    static constexpr float startWetGain = 1.0f;

    explicit TremoloPanKernel (float sampleRate);

    void setSampleRate (float sampleRate);
    void setKnob (int index, float value) noexcept;
    void clear() noexcept;
    void renderWet (const float* x, const float* phase, float* wet, int numSamples) noexcept;
    static void renderWetPair (TremoloPanKernel& left, TremoloPanKernel& right, const float* const* x,
                               const float* const* phase, float* const* wet, int numSamples) noexcept;

private:
    static void fillSine (const float* phase, float* sine, int numSamples) noexcept;
    // Turns the sines in place into the wet signal.
    void applyLevel (const float* x, float* sineToWet, int numSamples) noexcept;

    SampleGlide depth { 1.0f };
    SampleGlide squareness { 1.0f };
};

// Type 9, "Tremolo/Pan": Rate, Mod, Sin/Squ, Gain, D/W; Width turns the
// tremolo into an auto-pan.
class ZuTremoloPanProcessor final : public ModulationEffect<TremoloPanKernel>
{
};
