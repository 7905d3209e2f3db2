#include "editor/CrossoverReadout.h"

#include <cmath>
#include <cstdio>

namespace CrossoverReadout
{
    static double logLaw (double low, double high, double x)
    {
        return std::exp (std::log (low) + x * (std::log (high) - std::log (low)));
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
