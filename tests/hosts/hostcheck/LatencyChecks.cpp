/*
 * Checks that each limiter setting delays the tone sum by exactly the latency the host reads. Each
 * case gets a fresh 48 kHz instance with its switches set before prepareToPlay, runs silence and
 * then the tone sum, and keeps the output with the reported latency. The first case, every limiter
 * off, is the reference the others are shifted against. A missing instance or parameter ends the
 * check without a summary.
 */
#include "../common/LatencyCases.h"
#include "HostChecks.h"
#include "HostedProcessing.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double seconds = 1.5;
// Start-up ramps and the limiters' own empty delay lines are over by then.
constexpr int compareFrom = 24000;

struct LatencyRun
{
    StereoSignal output;
    int latency = -1;
};
} // namespace

void checkLatencyAndAlignment (HostCheckContext& context)
{
    std::vector<LatencyRun> runs;
    for (const auto& latencyCase : latencyCases())
    {
        auto instance = context.createInstance (sampleRate, blockSize);
        if (instance == nullptr)
            return;
        const auto parameters = context.tableParameters (*instance);
        for (const auto& id : latencyCase.switchedOn)
        {
            const auto index = RendererReference::indexOf (context.reference, id);
            if (! context.log.expect (index >= 0 && parameters[(size_t) index] != nullptr, "latency: no parameter " + id))
                return;
            parameters[(size_t) index]->setValue (1.0f);
        }
        instance->prepareToPlay (sampleRate, blockSize);

        // Silence first, so the switches arrive and the host hears of the
        // latency (VST3 and VST2 tell it from the plug-in's message thread).
        auto silence = HostedProcessing::toBuffer (StereoSignal { std::vector<float> (8 * blockSize), std::vector<float> (8 * blockSize) });
        HostedProcessing::processInBlocks (*instance, silence, blockSize);
        HostedProcessing::pumpMessages (200);

        auto io = HostedProcessing::toBuffer (makeToneSum (sampleRate, seconds));
        HostedProcessing::processInBlocks (*instance, io, blockSize);
        HostedProcessing::pumpMessages (100);
        // The latency is read only after the tone sum and a further pump, so a report that arrives
        // late still counts.
        runs.push_back ({ HostedProcessing::toSignal (io), instance->getLatencySamples() });
        instance->releaseResources();
    }

    juce::String figures;
    const auto& reference = runs.front();
    // runs holds every case here, since each pass of the loop either adds a run or returns.
    context.log.expect (reference.latency == 0, "with every limiter off the host reads a latency of "
                                                    + juce::String (reference.latency));
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto& name = juce::String (latencyCases()[i].name);
        const auto& run = runs[i];
        // compareFrom is 24000 samples, half a second; a latency above that makes
        // differenceWhenDelayed infinite and the case fail.
        const double deviation = differenceWhenDelayed (run.output, reference.output, run.latency, compareFrom);
        // Case 0 is compared with itself at delay 0, so its deviation is 0 and only its zero
        // latency is checked above.
        context.log.expect (i == 0 || run.latency > 0, name + ": no latency reported");
        context.log.expect (deviation <= 1.0e-6, name + ": the output is not the unlimited output "
                                                     + juce::String (run.latency) + " samples late (largest difference "
                                                     + juce::String (describeDeviation (deviation)) + ")");
        figures << (i == 0 ? "" : "; ") << name << ": " << run.latency << " samples, "
                << describeDeviation (deviation);
    }
    // Combined limiters must report the sum of their own latencies, for example 100 and 50 samples
    // giving 150.
    if (runs.size() == 4)
        context.log.expect (runs[3].latency == runs[1].latency + runs[2].latency,
                            "band and master limiters report " + juce::String (runs[3].latency)
                                + " samples, not the sum of their own");
    context.log.summary ("latency at 48 kHz, read by the host, and the output against the unlimited one delayed by it: "
                         + figures);
}
