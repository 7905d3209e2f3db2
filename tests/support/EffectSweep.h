/*
 * Checks that every catalogue effect keeps its output finite and free of subnormals while its
 * controls and input change under it. For each of four sample rates and four block sizes a fresh
 * effect is made and prepared. Each block then sets random control values, fills both channels
 * with one of four kinds of input, processes, and tests every sample with isClean.
 */
#pragma once

#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

// Shared robustness check for every effect: random knob and button values
// every block, at every supported rate and at awkward block sizes, must never
// produce NaN, Inf or subnormal output.
namespace EffectSweep
{
// Zero is classed apart from subnormals, so silent output passes.
inline bool isClean (float sample) noexcept
{
    return std::isfinite (sample) && (sample == 0.0f || std::fpclassify (sample) != FP_SUBNORMAL);
}

inline void expectCleanUnderRandomKnobs (int type, int blocksPerCase = 40)
{
    // Seeded from the type, so each effect gets its own sequence, the same on every run.
    juce::Random random (1234 + type);
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const int blockSize : { 1, 64, 512, 4097 })
        {
            auto effect = EffectCatalogue::createEffect (type);
            effect->prepareToPlay (rate, blockSize);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // One-sample blocks run 50 times as many blocks, so the default 40 gives 2000 blocks.
            const int blocks = blockSize == 1 ? blocksPerCase * 50 : blocksPerCase;
            for (int block = 0; block < blocks; ++block)
            {
                // Controls change every block, or every 50th at block size one (40 changes). Knobs
                // get a value in [0, 1); the other controls get 0 or 1.
                if (blockSize > 1 || block % 50 == 0)
                    for (int control = 0; control < EffectCatalogue::numControls; ++control)
                        effect->setParameter (control, control < EffectCatalogue::numKnobs ? random.nextFloat()
                                                                                          : (float) random.nextInt (2));

                // Loud noise, silence and tiny signals, to reach overload and denormal territory.
                const int kind = block % 4;
                // The kind cycles 0 to 3: noise in [-2, 2), zeros, values near ±5e-31, then noise
                // within ±0.25.
                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (channel, i, kind == 0 ? random.nextFloat() * 4.0f - 2.0f
                                                      : kind == 1 ? 0.0f
                                                      : kind == 2 ? (random.nextFloat() - 0.5f) * 1.0e-30f
                                                                  : (random.nextFloat() - 0.5f) * 0.5f);
                effect->processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        if (! isClean (buffer.getSample (channel, i)))
                        {
                            ADD_FAILURE() << EffectCatalogue::menuText (type) << ": sample " << buffer.getSample (channel, i)
                                          << " at " << rate << " Hz, block size " << blockSize << ", block " << block;
                            // Stops at the first bad sample, so an effect reports at most one
                            // failure and skips its remaining cases.
                            return;
                        }
            }
        }
    }
}
}
