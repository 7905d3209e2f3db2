#pragma once

#include <cmath>
#include <vector>

constexpr double sineFitTwoPi = 6.283185307179586;

// Amplitude and delay of the component of a signal at one frequency, found by
// projecting onto sin/cos. The window should hold whole periods.
struct SineFit
{
    double amplitude = 0.0;
    double delaySamples = 0.0; // against sin(omega * t), t the absolute sample index
};

inline SineFit fitSine (const std::vector<float>& signal, int start, int length, double cyclesPerSample)
{
    const double omega = sineFitTwoPi * cyclesPerSample;
    double sinPart = 0.0, cosPart = 0.0;
    for (int t = start; t < start + length; ++t)
    {
        sinPart += signal[(size_t) t] * std::sin (omega * t);
        cosPart += signal[(size_t) t] * std::cos (omega * t);
    }
    sinPart *= 2.0 / length;
    cosPart *= 2.0 / length;
    // A sin(omega (t - tau)) projects to (A cos(omega tau), -A sin(omega tau)).
    return { std::hypot (sinPart, cosPart), std::atan2 (-cosPart, sinPart) / omega };
}

inline std::vector<float> makeSine (int numSamples, double cyclesPerSample, float amplitude = 1.0f)
{
    std::vector<float> s ((size_t) numSamples);
    for (int t = 0; t < numSamples; ++t)
        s[(size_t) t] = amplitude * (float) std::sin (sineFitTwoPi * cyclesPerSample * t);
    return s;
}
