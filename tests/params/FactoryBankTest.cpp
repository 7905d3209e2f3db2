// Every preset of the factory bank in presets/ (ZUTRIAX_FACTORY_BANK), as a
// user hears it: it loads, carries its file name, sounds different from the
// default settings, and every effect it switches on is heard. On a mix
// peaking at -6 dBFS it must not clip, add DC, or change the loudness by more
// than 6 LU unless its name says so.

#include "support/BufferChecks.h"
#include "DemoMaterial.h"
#include "effects/EffectCatalogue.h"
#include "params/PresetFiles.h"
#include "params/StateElement.h"
#include "params/XmlReading.h"
#include "support/MessagePump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>
#include <cmath>
#include <set>

namespace FactoryBankTestFile
{
namespace
{
constexpr double sampleRate = DemoMaterial::sampleRate;
constexpr int blockSize = 512;
constexpr int renderSamples = (int) (3.0 * sampleRate); // six beats of the demo's drums and chord

const juce::File bankFolder { ZUTRIAX_FACTORY_BANK };

std::vector<juce::File> bankFiles()
{
    std::vector<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (bankFolder, true, "*" + PresetFiles::extension, juce::File::findFiles))
        files.push_back (entry.getFile());
    std::sort (files.begin(), files.end());
    return files;
}

// The demo mix at -6 dBFS, its own small offset taken out, so any DC in
// the output is the plug-in's.
const juce::AudioBuffer<float>& input()
{
    static const auto material = []
    {
        auto mix = DemoMaterial::synthesise();
        for (int channel = 0; channel < mix.getNumChannels(); ++channel)
        {
            double mean = 0.0;
            for (int i = 0; i < mix.getNumSamples(); ++i)
                mean += mix.getSample (channel, i);
            mean /= mix.getNumSamples();
            for (int i = 0; i < mix.getNumSamples(); ++i)
                mix.setSample (channel, i, (float) (2.0 * (mix.getSample (channel, i) - mean)));
        }
        return mix;
    }();
    return material;
}

// The element as given, on a prepared processor, after the slot controls have been re-sent.
std::vector<juce::AudioBuffer<float>> renderAll (const std::vector<const juce::XmlElement*>& states, float inputSign = 1.0f)
{
    std::vector<std::unique_ptr<ProcessorHarness>> harnesses;
    for (const auto* state : states)
    {
        harnesses.push_back (std::make_unique<ProcessorHarness> (sampleRate, blockSize));
        if (state != nullptr)
            harnesses.back()->processor->restoreState (*state);
    }
    pumpMessages (Zutriax_freeAudioProcessor::restoreResendMs + 40);

    std::vector<juce::AudioBuffer<float>> outputs;
    for (auto& harness : harnesses)
    {
        juce::AudioBuffer<float> output (2, renderSamples);
        for (int start = 0; start < renderSamples; start += blockSize)
        {
            const int count = std::min (blockSize, renderSamples - start);
            const auto block = harness->process (count, [inputSign] (int channel, juce::int64 i) { return inputSign * input().getSample (channel, (int) i); });
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, block, channel, 0, count);
        }
        outputs.push_back (std::move (output));
    }
    return outputs;
}

double rms (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return std::sqrt (sum / (double) (buffer.getNumChannels() * buffer.getNumSamples()));
}

// Level of the difference relative to the level of a, in dB.
double differenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> difference (a);
    for (int channel = 0; channel < 2; ++channel)
        difference.addFrom (channel, 0, b, channel, 0, b.getNumSamples(), -1.0f);
    return juce::Decibels::gainToDecibels (rms (difference) / std::max (rms (a), 1e-12), -200.0);
}

double normalised (const juce::XmlElement& state, int index)
{
    return XmlReading::readNumber (state.getStringAttribute (ParamTable::idOf (index)));
}

int effectTypeOf (const juce::XmlElement& state, int band)
{
    const int index = ParamTable::bandIndex (band, ParamTable::bandFxType);
    // In float, as the parameter tree hands the type to the slot: 11 / 28 read back in double is 10.99999...
    return EffectCatalogue::selectableType ((int) ((float) normalised (state, index) * ParamTable::endOf (index)));
}

bool slotIsOn (const juce::XmlElement& state, int band)
{
    return normalised (state, ParamTable::bandIndex (band, ParamTable::bandSlotOnOff)) > 0.0;
}

// The knob that sets how much of the effect is heard, by its caption; the
// Compressor has none (it always works on the whole band).
int wetKnobOf (int type)
{
    const auto& labels = EffectCatalogue::entries()[(size_t) type].knobLabels;
    for (int knob = 0; knob < EffectCatalogue::numKnobs; ++knob)
        for (const juce::String wet : { "D/W", "Lev", "Mix" })
            if (wet == labels[(size_t) knob])
                return knob;
    return -1;
}

// Loudness as BS.1770 weighs it (the K filter at 48 kHz), over the whole
// render without gating: enough to compare a preset with its input.
double loudness (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    double sum = 0.0;
    for (int channel = 0; channel < 2; ++channel)
    {
        double s1 = 0.0, s2 = 0.0, t1 = 0.0, t2 = 0.0, energy = 0.0;
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = buffer.getSample (channel, i);
            const double y = 1.53512485958697 * x + s1;
            s1 = -2.69169618940638 * x + 1.69065929318241 * y + s2;
            s2 = 1.19839281085285 * x - 0.73248077421585 * y;
            const double z = y + t1;
            t1 = -2.0 * y + 1.99004745483398 * z + t2;
            t2 = y - 0.99007225036621 * z;
            energy += z * z;
        }
        sum += energy / numSamples;
    }
    return -0.691 + 10.0 * std::log10 (sum + 1.0e-30);
}

// Four times oversampled peak, as a true-peak meter reads it.
double truePeakDb (const juce::AudioBuffer<float>& buffer)
{
    juce::dsp::Oversampling<float> oversampling (2, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true);
    oversampling.initProcessing ((size_t) buffer.getNumSamples());
    juce::AudioBuffer<float> copy (buffer);
    juce::dsp::AudioBlock<float> block (copy);
    const auto up = oversampling.processSamplesUp (block);
    float peakLevel = 0.0f;
    for (size_t channel = 0; channel < up.getNumChannels(); ++channel)
        for (size_t i = 0; i < up.getNumSamples(); ++i)
            peakLevel = std::max (peakLevel, std::abs (up.getSample ((int) channel, (int) i)));
    return juce::Decibels::gainToDecibels ((double) peakLevel, -300.0);
}

// The DC the preset adds: half the sum of its outputs for the mix and for the
// mix upside down, where everything that follows the input's sign cancels
// and only what an asymmetric shaper added stays; then its Hann-weighted
// mean, so the ends of the render do not count as DC.
double addedDcDb (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& invertedOutput)
{
    double worst = 0.0;
    for (int channel = 0; channel < 2; ++channel)
    {
        double sum = 0.0, weights = 0.0;
        for (int i = 0; i < renderSamples; ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (renderSamples - 1));
            sum += w * 0.5 * ((double) output.getSample (channel, i) + invertedOutput.getSample (channel, i));
            weights += w;
        }
        worst = std::max (worst, std::abs (sum / weights));
    }
    return juce::Decibels::gainToDecibels (worst, -300.0);
}

// A silence, a near-silence and a level above full scale on the -6 dBFS mix are all faults.
constexpr double audibleDb = -40.0;
constexpr double headroomPeak = 1.0;
// A slot that changes the output by less than this does nothing a user can hear.
constexpr double heardDb = -60.0;
constexpr double dcBoundDb = -90.0;
constexpr double loudnessChangeLu = 6.0;
constexpr double truePeakCeilingDb = -0.1;

} // namespace

// One pass over the bank, preset by preset; a failure names the file.
TEST (FactoryBank, EveryPresetLoadsUnderItsNameAndEveryEffectInItIsHeard)
{
    const auto files = bankFiles();
    ASSERT_FALSE (files.empty()) << "no presets in " << bankFolder.getFullPathName();

    const auto defaults = renderAll ({ nullptr })[0];
    std::set<int> typesUsed;

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getRelativePathFrom (bankFolder));
        const auto state = PresetFiles::read (file);
        ASSERT_NE (state, nullptr) << "does not parse";
        ASSERT_TRUE (state->hasTagName (StateElement::tag));
        EXPECT_EQ (state->getStringAttribute ("presetName"), file.getFileNameWithoutExtension());

        Zutriax_freeAudioProcessor loaded;
        ASSERT_TRUE (loaded.loadPreset (file));
        EXPECT_EQ (loaded.presetName.toString(), file.getFileNameWithoutExtension());

        // The preset as saved, then once more with each used slot switched off in turn.
        std::vector<std::unique_ptr<juce::XmlElement>> slotOff;
        std::vector<int> usedBands;
        for (int band = 0; band < ParamTable::numBands; ++band)
        {
            const int type = effectTypeOf (*state, band);
            typesUsed.insert (type);
            if (type == 0 || ! slotIsOn (*state, band))
                continue;

            const int wetKnob = wetKnobOf (type);
            if (wetKnob >= 0)
            {
                EXPECT_GT (normalised (*state, ParamTable::bandIndex (band, ParamTable::bandKnob1 + wetKnob)), 0.0)
                    << EffectCatalogue::menuText (type) << " on band " << band << " has its wet level at 0";
            }

            usedBands.push_back (band);
            slotOff.push_back (std::make_unique<juce::XmlElement> (*state));
            slotOff.back()->setAttribute (ParamTable::idOf (ParamTable::bandIndex (band, ParamTable::bandSlotOnOff)), 0);
        }

        std::vector<const juce::XmlElement*> states { state.get() };
        for (const auto& variant : slotOff)
            states.push_back (variant.get());
        const auto outputs = renderAll (states);
        const auto& preset = outputs[0];

        ASSERT_TRUE (allFinite (preset));
        EXPECT_GT (juce::Decibels::gainToDecibels (rms (preset), -200.0), audibleDb);
        EXPECT_LT (preset.getMagnitude (0, renderSamples), headroomPeak);
        EXPECT_LE (addedDcDb (preset, renderAll ({ state.get() }, -1.0f)[0]), dcBoundDb);
        // A preset that promises more level says so in its name, in dB, and
        // then keeps its true peak under the ceiling.
        const double loudnessChange = loudness (preset, renderSamples) - loudness (input(), renderSamples);
        if (file.getFileName().contains (" dB "))
            EXPECT_LE (truePeakDb (preset), truePeakCeilingDb);
        else
            EXPECT_LE (std::abs (loudnessChange), loudnessChangeLu);
        EXPECT_GT (differenceDb (defaults, preset), heardDb) << "sounds like the default settings";

        for (size_t i = 0; i < usedBands.size(); ++i)
            EXPECT_GT (differenceDb (preset, outputs[1 + i]), heardDb)
                << EffectCatalogue::menuText (effectTypeOf (*state, usedBands[i])) << " on band " << usedBands[i]
                << " changes nothing";
    }

    for (int type = 1; type < EffectCatalogue::numTypes; ++type)
        EXPECT_EQ (typesUsed.count (type), 1u) << EffectCatalogue::menuText (type) << " is in no factory preset";
}

} // namespace FactoryBankTestFile
