#pragma once

#include "dsp/SampleRamp.h"
#include "effects/CarrierEffectShell.h"

#include <atomic>

// Type 11, "Ring Mod": each channel multiplied by a carrier of 10 Hz to 1 kHz
// and mixed with the dry signal. Knobs: Rate (carrier frequency), Sin/Squ
// (how soon the carrier flattens at full level), Gain, D/W; Knob5 is unused.
// Width runs the right carrier half a cycle from the left.
//
// The carrier is the carrier phasor's own rising ramp (0 to 1) times the
// Sin/Squ factor of 1 to 4, limited to 1: a sawtooth at the lowest setting,
// a ramp that reaches full level after a quarter cycle and holds it at the
// highest. That is the voicing saved sessions were made with.
class ZuRingModProcessor final : public CarrierEffectShell
{
public:
    static constexpr float minCarrierHz = 10.0f;
    static constexpr float maxCarrierHz = 1000.0f;

    ZuRingModProcessor();

    void initialise() override;
    void reset() override;
    void setParameter (int index, float value) override;

private:
    void renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples) override;
    static void modulate (float* x, const float* phases, int numSamples, const SpectralMix::Fade& fade,
                          const SampleRamp::Piece& shape) noexcept;
    void sampleRateChanged() override;

    SampleRamp carrierShape { 1.0f };
};
