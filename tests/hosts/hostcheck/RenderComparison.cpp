#include "../common/FloatWav.h"
#include "../common/LatencyCases.h"
#include "../common/RenderCases.h"
#include "HostChecks.h"
#include "HostedProcessing.h"

namespace
{
constexpr int blockSize = 512;
constexpr double seconds = 2.0;
constexpr double tolerance = 1.0e-6;
// A VST3 host hands the values to the plug-in from a 60 Hz timer of its own,
// so the host waits before the first block for them to arrive.
constexpr int settleMilliseconds = 300;
// A state carried into a new LV2 instance re-sends the effect controls from
// a timer on the plug-in's own message thread, 80 ms after the restore.
constexpr int restoreSettleMilliseconds = 500;

// An LV2 plug-in hears parameter changes only in run(). One run of no
// samples hands them over; JUCE's LV2 host then carries them across in the
// state when prepareToPlay makes a new instance at the new rate.
void handOverBeforePlaying (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> noSamples (2, 0);
    juce::MidiBuffer noMidi;
    instance.processBlock (noSamples, noMidi);
}

bool applySettings (HostCheckContext& context, juce::AudioPluginInstance& instance, const RenderCase& renderCase)
{
    const auto parameters = context.tableParameters (instance);
    for (const auto& setting : renderCase.settings)
    {
        std::string id;
        double value = 0.0;
        const int index = splitSetting (setting, id, value) ? RendererReference::indexOf (context.reference, id) : -1;
        if (! context.log.expect (index >= 0 && parameters[(size_t) index] != nullptr,
                                  renderCase.name + ": cannot apply '" + setting + "'"))
            return false;
        // The renderer's --set takes the parameter's own range; hosts set 0..1.
        parameters[(size_t) index]->setValue ((float) (value / context.reference[(size_t) index].end));
    }
    return true;
}
} // namespace

void checkAgainstRenderer (HostCheckContext& context)
{
    const int sampleRate = context.renderComparisonRate;
    const auto input = context.workFolder.getChildFile ("render-input.wav");
    const auto signal = makeTestSignal (sampleRate, seconds, 3);
    if (! context.log.expect (FloatWav::write (input.getFullPathName().toStdString(), signal, sampleRate),
                              "cannot write " + input.getFullPathName()))
        return;

    double largestOverall = 0.0;
    juce::StringArray figures;
    StereoSignal defaultsReference;
    for (const auto& renderCase : renderCases())
    {
        const auto name = juce::String (renderCase.name);
        const auto output = context.workFolder.getChildFile ("render-reference-"
                                                              + juce::String (figures.size()) + ".wav");
        std::string error;
        StereoSignal reference;
        int referenceRate = 0, preRollBlocks = 0;
        if (! context.log.expect (RendererReference::render (context.renderer, input.getFullPathName().toStdString(),
                                                             output.getFullPathName().toStdString(),
                                                             renderCase.settings, blockSize, preRollBlocks, error)
                                      && FloatWav::read (output.getFullPathName().toStdString(), reference,
                                                         referenceRate, error),
                                  name + ": " + error))
            return;
        context.log.expect (reference.size() == signal.size() && referenceRate == sampleRate,
                            name + ": the renderer wrote " + juce::String (reference.size()) + " samples at "
                                + juce::String (referenceRate) + " Hz");

        // A comparison only means something if the settings change the sound.
        if (renderCase.settings.empty())
            defaultsReference = reference;
        else if (! renderCase.onlyDelays)
            context.log.expect (largestDifference (reference, defaultsReference) > 1.0e-3,
                                name + ": the renderer's output is the same as at the defaults");

        auto instance = context.createInstance (sampleRate, blockSize);
        if (instance == nullptr || ! applySettings (context, *instance, renderCase))
            return;
        if (context.plugin.getFormat() == PluginUnderTest::Format::lv2)
            handOverBeforePlaying (*instance);
        HostedProcessing::pumpMessages (settleMilliseconds);
        instance->prepareToPlay (sampleRate, blockSize);
        if (context.plugin.getFormat() == PluginUnderTest::Format::lv2)
            HostedProcessing::pumpMessages (restoreSettleMilliseconds);

        // The silence the renderer ran first, so both start from the same state.
        juce::AudioBuffer<float> preRoll (2, preRollBlocks * blockSize);
        preRoll.clear();
        HostedProcessing::processInBlocks (*instance, preRoll, blockSize);

        auto io = HostedProcessing::toBuffer (signal);
        HostedProcessing::processInBlocks (*instance, io, blockSize);
        HostedProcessing::pumpMessages (100);

        // The renderer takes the latency off; this host does not compensate,
        // so its output is late by what the plug-in reports.
        const int latency = instance->getLatencySamples();
        int where = 0;
        const double difference = latency == 0 ? largestDifference (HostedProcessing::toSignal (io), reference, &where)
                                               : differenceWhenDelayed (HostedProcessing::toSignal (io), reference, latency, latency);
        context.log.expect (renderCase.onlyDelays == (latency > 0), name + ": the host reads a latency of " + juce::String (latency));
        context.log.expect (difference <= tolerance, name + ": hosted output differs from zutriax-render's by "
                                                         + describeDeviation (difference) + " at sample "
                                                         + juce::String (where) + " (latency " + juce::String (latency) + ")");
        instance->releaseResources();
        largestOverall = std::max (largestOverall, difference);
        figures.add (name + ": " + describeDeviation (difference) + (latency > 0 ? " after " + juce::String (latency) + " samples" : ""));
    }

    context.log.summary ("against zutriax-render (2 s stereo at " + juce::String (sampleRate / 1000.0, 1)
                         + " kHz, blocks of 512): max deviation "
                         + describeDeviation (largestOverall) + " [" + figures.joinIntoString ("; ") + "]");
}
