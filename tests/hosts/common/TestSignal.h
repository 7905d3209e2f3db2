#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

// Deterministic stereo material for the host checks: a chord of sines that
// differs between the sides, a low thump every half second and bursts of
// noise, so every band and every effect has something to work on.
struct StereoSignal
{
    std::vector<float> left, right;
    int size() const { return (int) left.size(); }
};

// Small fixed-seed generator, so each run and each program sees the same noise.
class NoiseSource
{
public:
    explicit NoiseSource (uint32_t seed) : state (seed) {}

    float next() // -1..1
    {
        state = state * 1664525u + 1013904223u;
        return (float) ((double) (state >> 8) / 8388608.0 - 1.0);
    }

private:
    uint32_t state;
};

inline StereoSignal makeTestSignal (double sampleRate, double seconds, uint32_t seed = 0x5eed)
{
    const int length = (int) std::lround (sampleRate * seconds);
    StereoSignal signal { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    NoiseSource noise (seed);
    const double twoPi = 6.283185307179586;

    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        const double beat = std::fmod (t, 0.5);
        const double thump = std::sin (twoPi * 60.0 * t) * std::exp (-beat / 0.08);
        const double burst = std::fmod (t, 0.25) < 0.03 ? 0.25 * noise.next() : 0.0;
        const double chordLeft = 0.15 * std::sin (twoPi * 220.0 * t) + 0.1 * std::sin (twoPi * 1320.0 * t);
        const double chordRight = 0.15 * std::sin (twoPi * 330.0 * t) + 0.08 * std::sin (twoPi * 5100.0 * t);
        signal.left[(size_t) i] = (float) (0.4 * thump + chordLeft + burst);
        signal.right[(size_t) i] = (float) (0.3 * thump + chordRight - 0.8 * burst);
    }
    return signal;
}

inline bool isFiniteAndNormal (float sample)
{
    return std::isfinite (sample) && (sample == 0.0f || std::fpclassify (sample) != FP_SUBNORMAL);
}

// The largest sample difference between two signals, over both sides; a
// length mismatch or a non-finite sample makes it infinite. where, if given,
// receives the sample at which the largest difference was found.
inline double largestDifference (const StereoSignal& a, const StereoSignal& b, int* where = nullptr)
{
    const double infinite = std::numeric_limits<double>::infinity();
    double largest = a.size() == b.size() ? 0.0 : infinite;
    for (int i = 0; i < std::min (a.size(), b.size()); ++i)
    {
        const double difference = std::max (std::abs ((double) a.left[(size_t) i] - b.left[(size_t) i]),
                                            std::abs ((double) a.right[(size_t) i] - b.right[(size_t) i]));
        if (difference > largest || ! std::isfinite (difference))
        {
            largest = std::isfinite (difference) ? difference : infinite;
            if (where != nullptr)
                *where = i;
        }
    }
    return largest;
}

inline std::string describeDeviation (double deviation)
{
    if (deviation == 0.0)
        return "0 (identical)";
    char text[32];
    std::snprintf (text, sizeof text, "%.3g", deviation);
    return text;
}
