#include "effects/Formant.h"

#include "dsp/OnePoleTpt.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float defaultRateKnob = 0.3f; // 0.229 Hz
constexpr double frequencyRampSeconds = 0.00065;
constexpr double levelRampSeconds = 0.0006;
constexpr double depthRampSeconds = 0.0004;
constexpr float inverseQ = 0.14285715f; // Q 7: narrow enough to sound vocal, wide enough not to whistle
// Makes up for the narrow bands, which pass little of a broadband input.
constexpr float wetLevel = 3.0f;
// Below this (-100 dBFS) a band's ring-down on silent input is cleared. The
// sections flush states within 1e-8 to zero, and that dead band keeps a
// narrow band ringing for ever at -150 to -120 dBFS instead of dying away.
constexpr float ringDownFloor = 1.0e-5f;

struct Vowel
{
    std::array<float, VowelCore::numFormants> frequencyHz;
    std::array<float, VowelCore::numFormants> level;
};

// Formant centres and levels (levels as powers of ten) by vowel index.
const std::array<Vowel, VowelCore::numVowels> vowelTable = []
{
    constexpr double table[VowelCore::numVowels][6] = {
        { 375.0, 1810.0, 2500.0, -0.15, -1.15, -1.35 },
        { 530.0, 1500.0, 2500.0, -0.1, -0.85, -1.2 },
        { 700.0, 1200.0, 2600.0, -0.05, -0.25, -1.4 },
        { 350.0, 640.0, 2550.0, -0.15, -0.95, -2.15 },
        { 500.0, 1200.0, 2675.0, -0.05, -0.5, -1.35 },
    };
    std::array<Vowel, VowelCore::numVowels> vowels {};
    for (size_t v = 0; v < vowels.size(); ++v)
        for (size_t k = 0; k < VowelCore::numFormants; ++k)
        {
            vowels[v].frequencyHz[k] = (float) table[v][k];
            vowels[v].level[k] = (float) std::pow (10.0, table[v][k + 3]);
        }
    return vowels;
}();
} // namespace

VowelCore::VowelCore (float rate)
    : sampleRate (rate)
{
    // A new core sweeps up from 0 Hz and silence onto its first vowel.
    for (size_t k = 0; k < numFormants; ++k)
    {
        formantFrequency[k].reset (sampleRate, frequencyRampSeconds);
        formantLevel[k].reset (sampleRate, levelRampSeconds);
        formantFrequency[k].setValue (vowelTable[0].frequencyHz[k]);
        formantLevel[k].setValue (vowelTable[0].level[k]);
        tuneBand ((int) k, 0.0f);
    }
}

void VowelCore::setSampleRate (float rate)
{
    sampleRate = rate;
    for (size_t k = 0; k < numFormants; ++k)
    {
        formantFrequency[k].reset (sampleRate, frequencyRampSeconds);
        formantLevel[k].reset (sampleRate, levelRampSeconds);
        // The ramp has just jumped to its target, and the bands are only
        // retuned while a ramp runs: tune them to that target now, or a rate
        // change in the middle of a glide would leave them stuck part-way.
        tuneBand ((int) k, formantFrequency[k].getCurrentValue());
    }
}

void VowelCore::tuneBand (int formant, float centreHz) noexcept
{
    const float w = tanApprox (3.1415927f * centreHz / sampleRate);
    const float b = w * inverseQ;
    const float w2 = w * w;
    const float g = 1.0f / (b + 1.0f + w2);
    bands[(size_t) formant].setCoefficients (b * g, 0.0f, -b * g, 2.0f * (w2 - 1.0f) * g, (1.0f - b + w2) * g);
}

Float4 VowelCore::startBlock (float firstPhase, float depth, int baseVowel) noexcept
{
    const float lfoValue = depth * vowelLfo.value (firstPhase);
    const int index = ((int) std::nearbyint (16.0f * lfoValue) + baseVowel) % numVowels;
    if (index != lastIndex)
    {
        for (size_t k = 0; k < numFormants; ++k)
        {
            formantFrequency[k].setValue (vowelTable[(size_t) index].frequencyHz[k]);
            formantLevel[k].setValue (vowelTable[(size_t) index].level[k]);
        }
        lastIndex = index;
    }

    static_assert (numFormants == 3);
    Float4 level {};
    for (size_t k = 0; k < numFormants; ++k)
    {
        if (formantFrequency[k].isSmoothing())
            tuneBand ((int) k, formantFrequency[k].getNextValue());
        level[k] = formantLevel[k].getNextValue() * wetLevel;
    }
    return level;
}

void VowelCore::processPair (VowelCore& left, VowelCore& right, float* leftSamples, float* rightSamples,
                             int numSamples, const float* firstPhases, float depth, int baseVowel,
                             const SpectralMix::Fade& gains) noexcept
{
    const Float4 leftLevels = left.startBlock (firstPhases[0], depth, baseVowel);
    const Float4 rightLevels = right.startBlock (firstPhases[1], depth, baseVowel);

    // Each side's three formant filters side by side in vector lanes, the
    // two sides' chains interleaved, all held in registers for the block.
    const BiquadTdf2Lanes::Sections leftSections { &left.bands[0], &left.bands[1], &left.bands[2], nullptr };
    const BiquadTdf2Lanes::Sections rightSections { &right.bands[0], &right.bands[1], &right.bands[2], nullptr };
    BiquadTdf2Lanes leftFilters (leftSections), rightFilters (rightSections);
    const bool leftRingsDown = left.ringsDownInSilence (leftSamples, numSamples);
    const bool rightRingsDown = right.ringsDownInSilence (rightSamples, numSamples);
    float dry = gains.dry.start;
    float wetGain = gains.wet.start;
    for (int i = 0; i < numSamples; ++i)
    {
        const float leftIn = leftSamples[i];
        const float rightIn = rightSamples[i];
        const Float4 leftFormants = leftFilters.process (Float4 { leftIn, leftIn, leftIn, leftIn }) * leftLevels;
        const Float4 rightFormants = rightFilters.process (Float4 { rightIn, rightIn, rightIn, rightIn }) * rightLevels;
        const float leftWet = leftFormants[0] + leftFormants[1] + leftFormants[2];
        const float rightWet = rightFormants[0] + rightFormants[1] + rightFormants[2];
        leftSamples[i] = leftIn * dry + leftWet * wetGain;
        rightSamples[i] = rightIn * dry + rightWet * wetGain;
        dry = gains.dry.after (dry, i);
        wetGain = gains.wet.after (wetGain, i);
    }
    leftFilters.storeStates (leftSections);
    rightFilters.storeStates (rightSections);
    if (leftRingsDown)
        left.clearBands();
    if (rightRingsDown)
        right.clearBands();
}

// A block of digital silence into bands that have all but died away. The
// states are checked first, which spares the scan while anything plays.
bool VowelCore::ringsDownInSilence (const float* input, int numSamples) const noexcept
{
    for (const auto& band : bands)
    {
        const auto state = band.getState();
        if (std::abs (state.s1) >= ringDownFloor || std::abs (state.s2) >= ringDownFloor)
            return false;
    }
    for (int i = 0; i < numSamples; ++i)
        if (input[i] != 0.0f)
            return false;
    return true;
}

void VowelCore::clearBands() noexcept
{
    for (auto& band : bands)
        band.reset();
}

ZuVowelProcessor::ZuVowelProcessor()
{
    initialise();
}

void ZuVowelProcessor::initialise()
{
    startShell (minRateHz, maxRateHz, defaultRateKnob);
    setTempo (120.0f);

    // New cores are in place before the old ones go.
    left = std::make_unique<VowelCore> (stageSampleRate);
    right = std::make_unique<VowelCore> (stageSampleRate);
    modDepth.reset (stageSampleRate, depthRampSeconds);
}

void ZuVowelProcessor::sampleRateChanged()
{
    left->setSampleRate (stageSampleRate);
    right->setSampleRate (stageSampleRate);
    modDepth.reset (stageSampleRate, depthRampSeconds);
}

void ZuVowelProcessor::setParameter (int index, float value)
{
    switch (index)
    {
        case 0: phasor.setRateKnob (value); break;
        case 1: modDepth.setValue ((std::pow (20.0f, value) - 1.0f) / 19.0f); break;
        case 2: vowel.store (juce::jlimit (0, VowelCore::numVowels - 1, (int) (value * 4.0f)), std::memory_order_relaxed); break;
        case 3: mix.setGainKnob (value); break;
        case 4: mix.setMixKnob (value); break;
        case 5: stereoPhases.store (value > 0.0f, std::memory_order_relaxed); break;
        default: break;
    }
}

void ZuVowelProcessor::reset()
{
    // Filter states and glide positions stay: only the controls go home.
    vowel.store (0, std::memory_order_relaxed);
    left->forceRetune();
    right->forceRetune();
    mix.setGainLevel (1.0f);
    mix.setLastWetGain (1.0f);
    mix.setMixKnob (1.0f);
    modDepth.setValue (0.0f);
    phasor.setRateKnob (defaultRateKnob);
    stereoPhases.store (false, std::memory_order_relaxed);
}

// Width gives the right channel an LFO half a cycle from the left (the shell's offset).
void ZuVowelProcessor::renderBlock (float* leftSamples, float* rightSamples, const Phases& phases, int numSamples)
{
    const float depth = modDepth.getNextValue();
    const int baseVowel = vowel.load (std::memory_order_relaxed);
    const auto gains = mix.nextFade (numSamples);
    const float firstPhases[] = { phases.left[0], phases.right[0] };
    VowelCore::processPair (*left, *right, leftSamples, rightSamples, numSamples, firstPhases, depth, baseVowel,
                            gains);
}
