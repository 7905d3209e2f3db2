// Writes the 44.1 kHz reference renders that SoundRegressionTest compares
// against. Run it only when a change of sound is intended (see README.md).
#include "regression/SoundRegressionCases.h"

#include <juce_events/juce_events.h>
#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File directory (argc > 1 ? juce::String (argv[1]) : juce::String (ZUTRIAX_SOUND_FIXTURE_DIR));
    if (! directory.createDirectory())
    {
        std::cerr << "cannot create " << directory.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& c : SoundRegression::cases())
    {
        const auto file = SoundRegression::fileFor (directory, c);
        if (! SoundRegression::write (SoundRegression::render (c), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
