#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// How loud a switch or a jump clicks: a low tone has nothing above 5 kHz, so
// whatever an 8th-order Butterworth high-pass at 5 kHz lets through right
// after the change is the click. The filter runs over the whole output, so it
// has settled on the steady tone long before the change.
namespace ClickMeter
{
inline std::vector<double> highPassed (const std::vector<float>& signal, double sampleRate, double cornerHz = 5000.0)
{
    std::vector<double> out (signal.begin(), signal.end());
    const double pi = 3.14159265358979323846;
    const double w0 = 2.0 * pi * cornerHz / sampleRate;
    const double cosW = std::cos (w0), sinW = std::sin (w0);

    // Four biquads whose Qs place the poles of an 8th-order Butterworth.
    for (int section = 0; section < 4; ++section)
    {
        const double q = 1.0 / (2.0 * std::cos (pi * (2.0 * section + 1.0) / 16.0));
        const double alpha = sinW / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double b0 = (1.0 + cosW) / 2.0 / a0, b1 = -(1.0 + cosW) / a0, b2 = b0;
        const double a1 = -2.0 * cosW / a0, a2 = (1.0 - alpha) / a0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& sample : out)
        {
            const double x = sample;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1; x1 = x; y2 = y1; y1 = y;
            sample = y;
        }
    }
    return out;
}

inline double toDb (double ratio) { return 20.0 * std::log10 (std::max (ratio, 1e-15)); }

// Peak of the high-passed output from `from` over `seconds`, in dB re `reference`
// (the input tone's peak level).
inline double clickDb (const std::vector<float>& output, size_t from, double sampleRate, double reference,
                       double seconds = 0.05)
{
    const auto filtered = highPassed (output, sampleRate);
    const size_t to = std::min (filtered.size(), from + (size_t) (seconds * sampleRate));
    double peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max (peak, std::abs (filtered[i]));
    return toDb (peak / reference);
}

// Longest run of exact zeros in [from, to): a dropout while the input plays.
inline size_t longestZeroRun (const std::vector<float>& output, size_t from, size_t to)
{
    size_t longest = 0, run = 0;
    for (size_t i = from; i < std::min (to, output.size()); ++i)
    {
        run = output[i] == 0.0f ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}
} // namespace ClickMeter
