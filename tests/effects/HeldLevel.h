#pragma once

#include "effects/DynamicsRig.h"

#include <array>
#include <cmath>

// The level a held input comes out at, through an effect whose wet path ends
// in a DC blocker, where a held level does not stay. From silence the input
// steps to the level: the output jumps to the shaped level, then decays along
// one exponential. A straight line through the log of that decay, followed
// back to the step as delayed by the filters before the blocker, gives the
// shaped level. That delay is the area the rise leaves under the decay (the
// filters' delay at DC): for a step that needs no rise it is 0, so the level
// is the first sample's, not one half a sample earlier (at 5 Hz and 44.1 kHz,
// 0.04 % higher).
namespace HeldLevel
{
inline std::array<double, 2> shapedLevel (DynamicsRig::Rig& rig, float input)
{
    rig.settle (DynamicsRig::constant (0.0f));
    const auto out = rig.run (4096, DynamicsRig::constant (input));
    std::array<double, 2> levels {};
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // Past the first few hundred samples the filters before the blocker have settled.
        const size_t first = 256;
        double sumN = 0.0, sumLog = 0.0, sumNN = 0.0, sumNLog = 0.0;
        const double count = (double) (out[channel].size() - first);
        for (size_t n = first; n < out[channel].size(); ++n)
        {
            const double logLevel = std::log (std::abs ((double) out[channel][n]) + 1.0e-30);
            sumN += (double) n;
            sumLog += logLevel;
            sumNN += (double) n * (double) n;
            sumNLog += (double) n * logLevel;
        }
        const double slope = (count * sumNLog - sumN * sumLog) / (count * sumNN - sumN * sumN);
        const double start = (sumLog - slope * sumN) / count;
        // The input steps at the first sample.
        const double sign = std::copysign (1.0, (double) out[channel][first]);
        double stepAt = 0.0;
        for (size_t n = 0; n < first; ++n)
            stepAt += 1.0 - sign * (double) out[channel][n] / std::exp (start + slope * (double) n);
        levels[channel] = sign * std::exp (start + slope * stepAt);
    }
    return levels;
}
} // namespace HeldLevel
