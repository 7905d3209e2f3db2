#include "editor/CrossoverReadout.h"

#include <cmath>
#include <cstdio>

namespace CrossoverReadout
{
    // Written as a power of the exact ratio so that the ends come out exactly
    // (through exp and log the low end lands a hair under 50 Hz and would be
    // cut to 49.9Hz).
    static double logLaw (double low, double high, double x)
    {
        return low * std::pow (high / low, x);
    }

    juce::String textFor (const juce::String& labelName, double x)
    {
        double hz;
        if (labelName == "low/mid")
            hz = logLaw (50.0, 1300.0, x);
        else if (labelName == "mid/high")
            hz = logLaw (1400.0, 14000.0, x);
        else
            return {};

        // Cut (not rounded) to a tenth of a hertz, at most six significant digits.
        char text[32];
        std::snprintf (text, sizeof (text), "%gHz", std::floor (10.0 * hz) * 0.1);
        return text;
    }
}
