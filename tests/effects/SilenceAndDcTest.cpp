#include "editor/EffectTypeTables.h"
#include "effects/EffectCatalogue.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Two faults no listener should meet in any effect: a residue that keeps
// circulating after the sound has died (it never reaches digital silence, so
// a bounce's tail never ends), and DC added to a signal that has none.
namespace SilenceAndDcTestFile
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numControls = EffectCatalogue::numControls;
using Controls = std::array<float, numControls>;

std::unique_ptr<ZuFxProcessorBase> makeEffect (int type, const Controls& controls)
{
    auto effect = EffectCatalogue::createEffect (type);
    effect->prepareToPlay (sampleRate, blockSize);
    for (int control = 0; control < numControls; ++control)
        effect->setParameter (control, controls[(size_t) control]);
    return effect;
}

// Runs the effect over the signal in place, in blocks.
void run (ZuFxProcessorBase& effect, std::vector<float>& left, std::vector<float>& right)
{
    juce::MidiBuffer midi;
    for (size_t start = 0; start < left.size(); start += blockSize)
    {
        float* channels[] = { left.data() + start, right.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, (int) std::min ((size_t) blockSize, left.size() - start));
        effect.processBlock (buffer, midi);
    }
}

Controls withKnobs (int type, float knob, float button1)
{
    Controls controls = EffectTypeTables::defaultsOf (type);
    for (int k = 0; k < EffectCatalogue::numKnobs; ++k)
        controls[(size_t) k] = knob;
    controls[(size_t) EffectCatalogue::numKnobs] = button1;
    return controls;
}

double toDb (double level) { return 20.0 * std::log10 (std::max (level, 1.0e-30)); }

// The echoes and the plate ring on for longer than ten seconds with long
// times and high feedback or decay: a tail, not a residue. Here their
// feedback or decay knob stays at 0.3 and the echoes' Time at 0.5.
Controls withShortTail (int type, Controls controls)
{
    const int tailKnob = type == 1 ? 1 : type == 2 || type == 3 ? 2 : type == 4 ? 1 : -1;
    if (tailKnob >= 0)
        controls[(size_t) tailKnob] = 0.3f;
    if (type >= 1 && type <= 3)
        controls[0] = 0.5f;
    return controls;
}

constexpr int randomPan = 10;
} // namespace

// A second of loud noise and tones, then ten seconds of digital silence:
// whatever is still coming out in the last half second never dies away.
TEST (SilenceAndDc, EveryEffectFallsSilentAfterItsTail)
{
    constexpr double bound = -150.0; // dBFS
    juce::Random random (29);
    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        // The panel's defaults, and everything turned well up.
        const std::pair<const char*, Controls> settings[] {
            { "defaults", withShortTail (type, EffectTypeTables::defaultsOf (type)) },
            { "at 0.7  ", withShortTail (type, withKnobs (type, 0.7f, 1.0f)) },
        };
        for (const auto& [label, controls] : settings)
        {
            auto effect = makeEffect (type, controls);
            const size_t signalLength = (size_t) sampleRate, length = signalLength + 10 * (size_t) sampleRate;
            std::vector<float> left (length, 0.0f), right (length, 0.0f);
            for (size_t i = 0; i < signalLength; ++i)
            {
                const double t = (double) i / sampleRate;
                const float tones = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 1846.0 * t)
                                             + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 190.0 * t));
                left[i] = tones + 0.2f * (random.nextFloat() - 0.5f);
                right[i] = tones + 0.2f * (random.nextFloat() - 0.5f);
            }
            run (*effect, left, right);

            float residue = 0.0f;
            for (size_t i = length - (size_t) sampleRate / 2; i < length; ++i)
                residue = std::max ({ residue, std::abs (left[i]), std::abs (right[i]) });
            std::printf ("[residue] %-12s %s: %7.1f dBFS\n", EffectCatalogue::menuText (type).toRawUTF8(),
                         label, toDb (residue));
            EXPECT_LE (toDb (residue), bound) << EffectCatalogue::menuText (type) << ", " << label;
        }
    }
}

// 100 Hz and 1 kHz at -12 dBFS each: symmetric, no DC. What an effect adds
// is the even part of its response, half the sum of its outputs for the
// signal and for the signal upside down; the odd part holds everything a
// linear effect does, including the sidebands a swept filter or a ring
// modulator may land on 0 Hz when the LFO divides the tone exactly. The DC is
// that sum's mean under a Hann window over two seconds.
TEST (SilenceAndDc, NoEffectAddsDc)
{
    constexpr double bound = -90.0; // dBFS

    const size_t settle = (size_t) sampleRate, measured = 2 * (size_t) sampleRate;
    std::vector<float> signal (settle + measured);
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double t = (double) i / sampleRate;
        signal[i] = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * t)
                             + 0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t));
    }
    std::vector<float> upsideDown (signal.size());
    std::transform (signal.begin(), signal.end(), upsideDown.begin(), [] (float x) { return -x; });

    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
    {
        double worst = -300.0;
        for (auto controls : { EffectTypeTables::defaultsOf (type), withKnobs (type, 0.0f, 0.0f),
                               withKnobs (type, 0.5f, 1.0f), withKnobs (type, 1.0f, 1.0f),
                               withKnobs (type, 1.0f, 0.0f) })
        {
            // Each instance draws its own random positions; at Rate 0 the
            // first draw comes after these three seconds.
            if (type == randomPan)
                controls[0] = 0.0f;
            auto upright = makeEffect (type, controls);
            auto inverted = makeEffect (type, controls);
            auto left = signal, right = signal, invertedLeft = upsideDown, invertedRight = upsideDown;
            run (*upright, left, right);
            run (*inverted, invertedLeft, invertedRight);

            for (const auto& [out, invertedOut] : { std::pair { &left, &invertedLeft }, std::pair { &right, &invertedRight } })
            {
                double sum = 0.0, weights = 0.0;
                for (size_t i = 0; i < measured; ++i)
                {
                    const double w = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) measured);
                    sum += w * 0.5 * ((double) (*out)[settle + i] + (double) (*invertedOut)[settle + i]);
                    weights += w;
                }
                const double dcDb = toDb (std::abs (sum / weights));
                worst = std::max (worst, dcDb);
                EXPECT_LE (dcDb, bound) << EffectCatalogue::menuText (type) << ", knobs " << controls[0] << " "
                                            << controls[1] << " " << controls[2] << " " << controls[3] << " "
                                            << controls[4] << ", button1 " << controls[5];
            }
        }
        std::printf ("[dc] %-12s worst %7.1f dBFS\n", EffectCatalogue::menuText (type).toRawUTF8(), worst);
    }
}
} // namespace SilenceAndDcTestFile
