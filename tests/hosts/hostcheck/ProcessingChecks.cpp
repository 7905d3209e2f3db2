/*
 * Runs the hosted plug-in over a grid of sample rates and block sizes. Each setup must produce
 * output free of bad samples and must still pass audible sound at the defaults; where allowed, it
 * is then fed one block larger than it was prepared for. checkAutomation drives random parameter
 * changes every 32 samples, checks that the output stays valid, and checks that it differs from a
 * second, unautomated instance given the same input. Both checks report through context.log and
 * end with a summary.
 */
#include "HostChecks.h"
#include "HostedProcessing.h"

namespace
{
// Three rates times three block sizes gives nine setups when everything succeeds.
constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int blockSizes[] = { 64, 512, 1024 };
// Used only when context.mayExceedPreparedBlockSize is set; it is larger than every prepared block
// size.
constexpr int unannouncedBlockSize = 4096;
constexpr double secondsPerSetup = 0.3;
// Minimum peak, over the last quarter of each channel, for the output to count as not silent.
constexpr float audibleLevel = 1.0e-3f;

juce::String describeSetup (double sampleRate, int blockSize)
{
    // For example, 44100 Hz and 64 samples gives "44.1 kHz / 64".
    return juce::String (sampleRate / 1000.0, 1) + " kHz / " + juce::String (blockSize);
}
} // namespace

void checkRatesAndBlockSizes (HostCheckContext& context)
{
    int setups = 0;
    for (const double sampleRate : sampleRates)
    {
        // One instance per rate, re-prepared for each block size below. A null instance ends the
        // whole check before its summary.
        auto instance = context.createInstance (sampleRate, blockSizes[0]);
        if (instance == nullptr)
            return;

        // The same input serves every block size at this rate.
        const auto signal = makeTestSignal (sampleRate, secondsPerSetup);
        for (const int blockSize : blockSizes)
        {
            const auto setup = describeSetup (sampleRate, blockSize);
            // Matched by the releaseResources at the end of the loop body.
            instance->prepareToPlay (sampleRate, blockSize);

            auto io = HostedProcessing::toBuffer (signal);
            HostedProcessing::processInBlocks (*instance, io, blockSize);
            const auto bad = HostedProcessing::findBadSample (io);
            context.log.expect (! bad.found(), setup + ": " + bad.describe());
            // The default sound passes the input through; silence means the
            // host and the plug-in disagree about the buses.
            const int lastQuarter = io.getNumSamples() * 3 / 4;
            // Measures from three quarters of the way in. At 48 kHz, 0.3 s is 14400 samples, so
            // sample 10800 onward (3600 samples) is measured. Taking the quieter of the two
            // channels means that one silent channel fails the check.
            const float level = std::min (io.getMagnitude (0, lastQuarter, io.getNumSamples() - lastQuarter),
                                          io.getMagnitude (1, lastQuarter, io.getNumSamples() - lastQuarter));
            context.log.expect (level > audibleLevel, setup + ": output silent at the defaults (peak "
                                                          + juce::String (level) + ")");

            if (context.mayExceedPreparedBlockSize)
            {
                // Hosts do send more than they announced (offline bounces,
                // some plug-in chains); the plug-in must cope without a new prepare.
                auto large = HostedProcessing::toBuffer (makeTestSignal (sampleRate, unannouncedBlockSize / sampleRate, 7));
                // Processed as a single 4096-sample block, without a new prepareToPlay, after
                // preparing for at most 1024 samples.
                HostedProcessing::processInBlocks (*instance, large, unannouncedBlockSize);
                const auto badLarge = HostedProcessing::findBadSample (large);
                context.log.expect (! badLarge.found(), setup + ", then an unannounced block of "
                                                            + juce::String (unannouncedBlockSize) + ": " + badLarge.describe());
            }

            instance->releaseResources();
            // Counts only setups that ran to the end, for the summary.
            ++setups;
        }
    }
    // The grid named here is written out by hand and mirrors sampleRates and blockSizes.
    context.log.summary ("processed " + juce::String (setups) + " setups (44.1/48/96 kHz x blocks 64/512/1024, "
                         + juce::String (secondsPerSetup) + " s each)"
                         + (context.mayExceedPreparedBlockSize
                                ? " plus an unannounced " + juce::String (unannouncedBlockSize) + "-sample block after each"
                                : juce::String ("; no block larger than prepared (the format forbids it)")));
}

void checkAutomation (HostCheckContext& context)
{
    constexpr double sampleRate = 48000.0;
    constexpr int preparedBlockSize = 512;
    // Parameters change before every 32-sample sub-block, well inside the prepared 512.
    constexpr int automationInterval = 32;
    constexpr double seconds = 3.0;

    auto instance = context.createInstance (sampleRate, preparedBlockSize);
    if (instance == nullptr)
        return;
    // Prepared explicitly, so processing below starts from a known state.
    instance->prepareToPlay (sampleRate, preparedBlockSize);

    const auto parameters = context.tableParameters (*instance);
    const int numParams = (int) parameters.size();
    // Every table parameter must be present, because the callback below dereferences entries
    // chosen at random.
    if (! context.log.expect (std::find (parameters.begin(), parameters.end(), nullptr) == parameters.end(),
                              "automation: the host does not show every parameter"))
        return;

    // A fixed seed makes the sequence of changes repeat on every run.
    juce::Random random (0x7a7c);
    const auto signal = makeTestSignal (sampleRate, seconds, 11);
    auto io = HostedProcessing::toBuffer (signal);
    int changes = 0;

    // Before each 32-sample block, 1 to 3 changes are made, because nextInt(3) yields 0..2 and one
    // is added. The block index passed in is ignored.
    HostedProcessing::processInBlocks (*instance, io, automationInterval, [&] (int)
    {
        for (int n = 1 + random.nextInt (3); --n >= 0;)
        {
            // Sets a random parameter to a random normalised value in 0..1.
            parameters[(size_t) random.nextInt (numParams)]->setValue (random.nextFloat());
            ++changes;
        }
    });

    // The same input without automation, to see that the changes reach the sound.
    auto still = context.createInstance (sampleRate, preparedBlockSize);
    // A twin instance with the same rate, block size and input, but with no changes.
    if (still == nullptr)
        return;
    still->prepareToPlay (sampleRate, preparedBlockSize);
    auto unautomated = HostedProcessing::toBuffer (signal);
    HostedProcessing::processInBlocks (*still, unautomated, automationInterval);
    still->releaseResources();
    // Subtracts the automated output from the unautomated one on channel 0 only. The peak of that
    // difference must exceed 0.01.
    unautomated.addFrom (0, 0, io, 0, 0, io.getNumSamples(), -1.0f);
    context.log.expect (unautomated.getMagnitude (0, 0, io.getNumSamples()) > 0.01f,
                        "automation does not change the output");

    const auto bad = HostedProcessing::findBadSample (io);
    context.log.expect (! bad.found(), "under automation every " + juce::String (automationInterval)
                                           + " samples: " + bad.describe());
    context.log.summary ("automation: " + juce::String (changes) + " random changes of all "
                         + juce::String (numParams) + " parameters every " + juce::String (automationInterval)
                         + " samples over " + juce::String (seconds) + " s at 48 kHz; "
                         + (bad.found() ? "bad output" : "output finite, no subnormals")
                         + " (peak " + juce::String (io.getMagnitude (0, io.getNumSamples()), 3) + ")");
    // The twin instance was already released above.
    instance->releaseResources();
}
