#pragma once

#include "TestSignal.h"

#include <string>
#include <vector>

// Limiter settings whose latency every host check asks for, and the material
// that shows whether the bands stay aligned: one tone per band and one near
// the low/mid crossover, well below the limiters' ceiling, so a limiter only
// delays and the output must equal the unlimited output, late by exactly the
// reported latency.
struct LatencyCase
{
    std::string name;
    std::vector<std::string> switchedOn; // parameter IDs set to 1
};

inline const std::vector<LatencyCase>& latencyCases()
{
    static const std::vector<LatencyCase> cases {
        { "no limiter", {} },
        { "low band limiter", { "lowband_limit" } },
        { "master limiter", { "master_limit" } },
        { "low band and master limiters", { "lowband_limit", "master_limit" } },
    };
    return cases;
}

inline StereoSignal makeToneSum (double sampleRate, double seconds)
{
    const int length = (int) (sampleRate * seconds);
    StereoSignal signal { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    const double twoPi = 6.283185307179586;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        const double common = 0.12 * std::sin (twoPi * 120.0 * t) + 0.1 * std::sin (twoPi * 400.0 * t)
                            + 0.08 * std::sin (twoPi * 1800.0 * t);
        signal.left[(size_t) i] = (float) (common + 0.06 * std::sin (twoPi * 9000.0 * t));
        signal.right[(size_t) i] = (float) (common + 0.04 * std::sin (twoPi * 7000.0 * t));
    }
    return signal;
}

// Largest |late[n] - reference[n - delay]| from sample `from` on; infinite if
// the delay does not fit.
inline double differenceWhenDelayed (const StereoSignal& late, const StereoSignal& reference, int delay, int from)
{
    if (delay < 0 || from < delay || late.size() != reference.size() || from >= late.size())
        return std::numeric_limits<double>::infinity();
    double largest = 0.0;
    for (int n = from; n < late.size(); ++n)
    {
        const auto m = (size_t) (n - delay);
        largest = std::max ({ largest, std::abs ((double) late.left[(size_t) n] - reference.left[m]),
                              std::abs ((double) late.right[(size_t) n] - reference.right[m]) });
    }
    return largest;
}
