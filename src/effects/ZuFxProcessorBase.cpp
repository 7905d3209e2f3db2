/*
 * Gives every stage its stereo input and output buses, both enabled, and a sample rate that falls
 * back to 44100.
 */
#include "effects/ZuFxProcessorBase.h"

ZuFxProcessorBase::ZuFxProcessorBase()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

float ZuFxProcessorBase::rateOrDefault() const noexcept
{
    const double rate = getSampleRate();
    // getSampleRate is 0 until the host prepares the stage, and any rate not above 0 gives the
    // default.
    return rate > 0.0 ? (float) rate : defaultSampleRate;
}
