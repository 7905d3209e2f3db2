/*
 * Runs groups of checks against the plug-in through Vst2Effect: parameter names, labels, defaults
 * and start announcements; every rate and block size; random automation; chunk save and restore;
 * reported latency; agreement with the external renderer's output; and value texts and programs.
 * Each group makes fresh instances from the context's entry point and reports every fault through
 * check, which counts failures and continues. Each group ends with a one-line summary. Shared
 * helpers play a signal through an instance block by block, find the first non-finite or subnormal
 * sample and measure a tail peak.
 */
#include "Vst2HostChecks.h"
#include "../common/FloatWav.h"
#include "../common/LatencyCases.h"
#include "../common/RenderCases.h"
#include "../common/TextCases.h"
#include "Vst2Check.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <thread>

namespace
{
constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int blockSizes[] = { 64, 512, 1024 };
// Four times the largest announced block, so the plug-in must cope with more samples than
// effSetBlockSize promised.
constexpr int unannouncedBlockSize = 4096;
// An amplitude of 1e-3 is -60 dBFS; a tail peak at or below it counts as silence.
constexpr float audibleLevel = 1.0e-3f;
constexpr double renderTolerance = 1.0e-6;

// The plug-in's own message thread runs its timers (a restore re-sends the
// effect controls from one); hosts leave it time, and so does zutriax-render.
void letPluginSettle (int milliseconds = 300)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

std::string rateAndBlock (double sampleRate, int blockSize)
{
    char text[64];
    // 44100.0 and 64 give "44.1 kHz / 64".
    std::snprintf (text, sizeof text, "%.1f kHz / %d", sampleRate / 1000.0, blockSize);
    return text;
}

// Plays the whole input through the effect in blocks, calling beforeBlock first.
template <typename BeforeBlock>
StereoSignal play (Vst2Effect& effect, const StereoSignal& input, int blockSize, BeforeBlock&& beforeBlock)
{
    StereoSignal output { std::vector<float> (input.left.size()), std::vector<float> (input.right.size()) };
    // The last block is the remainder: 1100 samples in blocks of 512 are processed as 512, 512 and
    // 76.
    for (int start = 0; start < input.size(); start += blockSize)
    {
        // Receives the block's start offset and runs before the block, so parameter changes land
        // exactly on block boundaries.
        beforeBlock (start);
        const int length = std::min (blockSize, input.size() - start);
        effect.process (&input.left[(size_t) start], &input.right[(size_t) start],
                        &output.left[(size_t) start], &output.right[(size_t) start], length);
    }
    return output;
}

StereoSignal play (Vst2Effect& effect, const StereoSignal& input, int blockSize)
{
    return play (effect, input, blockSize, [] (int) {});
}

// Index of the first sample that is not finite or is subnormal, or -1.
int firstBadSample (const StereoSignal& signal)
{
    for (int i = 0; i < signal.size(); ++i)
        if (! isFiniteAndNormal (signal.left[(size_t) i]) || ! isFiniteAndNormal (signal.right[(size_t) i]))
            return i;
    return -1;
}

float peakFrom (const StereoSignal& signal, int start)
{
    float peakLeft = 0.0f, peakRight = 0.0f;
    for (int i = start; i < signal.size(); ++i)
    {
        peakLeft = std::max (peakLeft, std::abs (signal.left[(size_t) i]));
        peakRight = std::max (peakRight, std::abs (signal.right[(size_t) i]));
    }
    // The quieter channel's peak, so one silent channel is enough to fail the audibility check.
    return std::min (peakLeft, peakRight);
}
} // namespace

void checkVst2Parameters (const Vst2CheckContext& context)
{
    Vst2Effect effect (context.entry);
    if (! check (effect.isValid(), "parameters: no effect"))
        return;

    check (effect.get()->numParams == (int) context.reference.size(),
           "the effect has " + std::to_string (effect.get()->numParams) + " parameters, the table "
               + std::to_string (context.reference.size()));

    // JUCE hands out up to 32 characters of a name and 24 of a label; the
    // unit is part of each value's text, so no label is shown.
    int nameMismatches = 0, labelMismatches = 0, defaultMismatches = 0;
    for (const auto& expected : context.reference)
    {
        // Stops at the first table entry beyond the effect's parameters, so a short effect is
        // compared only as far as it reaches.
        if (expected.index >= effect.get()->numParams)
            break;
        const auto where = "parameter " + std::to_string (expected.index) + " (" + expected.id + ")";
        const auto name = effect.getText (effGetParamName, expected.index);
        // The table's name is cut to 32 characters before comparing, since a longer name can only
        // come back truncated.
        if (! check (name == expected.name.substr (0, 32), where + ": name '" + name + "', the table says '" + expected.name + "'"))
            ++nameMismatches;
        const auto label = effect.getText (effGetParamLabel, expected.index);
        if (! check (label.empty(), where + ": label '" + label + "', expected none"))
            ++labelMismatches;
        const float value = effect.getParameter (expected.index);
        if (! check (std::abs (value - (float) expected.normalisedDefault()) <= 1.0e-6f,
                     where + ": starts at " + std::to_string (value) + ", the table's default is "
                         + std::to_string (expected.normalisedDefault())))
            ++defaultMismatches;
    }

    // Hosts that only learn values when told must hear each one once at the start.
    effect.start (48000.0, 512);
    // Announcements are read right after start; a parameter never announced holds NaN, which
    // equals no value and so fails.
    const auto told = effect.getHostMessages();
    int unannounced = 0;
    for (int i = 0; i < effect.get()->numParams; ++i)
        if (! check (told.automatedValues[(size_t) i] == effect.getParameter (i),
                     "parameter " + std::to_string (i) + " was not announced at the start"))
            ++unannounced;
    // Requiring the count to equal numParams also rejects duplicate announcements, not only
    // missing ones.
    check (told.automations == effect.get()->numParams,
           "the start announced " + std::to_string (told.automations) + " values, expected each once");

    std::printf ("[VST2] parameters: %d of %zu compared by name (effGetParamName), label (effGetParamLabel) and initial value:"
                 " %d name, %d label, %d default mismatches; %d values announced at the start, %d missing\n",
                 std::min (effect.get()->numParams, (int) context.reference.size()), context.reference.size(),
                 nameMismatches, labelMismatches, defaultMismatches, told.automations, unannounced);
}

void checkVst2RatesAndBlockSizes (const Vst2CheckContext& context)
{
    int setups = 0;
    for (const double sampleRate : sampleRates)
    {
        // One instance per rate, restarted for each block size, so each rate change also tests a
        // stop and a fresh start.
        Vst2Effect effect (context.entry);
        if (! check (effect.isValid(), "rates: no effect"))
            return;

        const auto input = makeTestSignal (sampleRate, 0.3);
        for (const int blockSize : blockSizes)
        {
            const auto setup = rateAndBlock (sampleRate, blockSize);
            effect.start (sampleRate, blockSize);
            const auto output = play (effect, input, blockSize);
            const int bad = firstBadSample (output);
            check (bad < 0, setup + ": sample " + std::to_string (bad) + " is not finite or is subnormal");
            // The default sound passes the input; silence means the buses are wrong.
            check (peakFrom (output, output.size() * 3 / 4) > audibleLevel, setup + ": output silent at the defaults");

            // VST2 hosts do exceed the announced size (offline bounces, some chains).
            const auto large = play (effect, makeTestSignal (sampleRate, unannouncedBlockSize / sampleRate, 7),
                                     unannouncedBlockSize);
            const int badLarge = firstBadSample (large);
            check (badLarge < 0, setup + ", then an unannounced block of " + std::to_string (unannouncedBlockSize)
                                     + ": sample " + std::to_string (badLarge) + " is not finite or is subnormal");
            effect.stop();
            ++setups;
        }
    }
    std::printf ("[VST2] processed %d setups (44.1/48/96 kHz x blocks 64/512/1024, 0.3 s each) plus an unannounced"
                 " %d-sample block after each\n", setups, unannouncedBlockSize);
}

void checkVst2Automation (const Vst2CheckContext& context)
{
    constexpr double sampleRate = 48000.0;
    constexpr int automationInterval = 32;
    constexpr double seconds = 3.0;
    const auto input = makeTestSignal (sampleRate, seconds, 11);

    // The still instance gets the same input with no changes, so any difference between the two
    // outputs comes from automation.
    Vst2Effect automated (context.entry), still (context.entry);
    if (! check (automated.isValid() && still.isValid(), "automation: no effect"))
        return;
    automated.start (sampleRate, 512);
    still.start (sampleRate, 512);

    // A fixed seed makes each run pick the same parameters, values and counts.
    std::mt19937 random (0x7a7c);
    std::uniform_int_distribution<int> pickParameter (0, automated.get()->numParams - 1), pickCount (1, 3);
    std::uniform_real_distribution<float> pickValue (0.0f, 1.0f);
    int changes = 0;
    // Blocks of 32 samples over 3 s at 48 kHz give 144000 samples, so 4500 callbacks with one to
    // three changes each.
    const auto output = play (automated, input, automationInterval, [&] (int)
    {
        // n starts at the picked count and is decremented before the test, so a count of 3 runs n
        // = 2, 1, 0: three changes.
        for (int n = pickCount (random); --n >= 0; ++changes)
            automated.setParameter (pickParameter (random), pickValue (random));
    });

    const int bad = firstBadSample (output);
    check (bad < 0, "under automation every 32 samples: sample " + std::to_string (bad) + " is not finite or is subnormal");
    // A largest difference above 0.01 is required; smaller ones count as automation having no
    // audible effect.
    check (largestDifference (output, play (still, input, automationInterval)) > 0.01, "automation does not change the output");
    std::printf ("[VST2] automation: %d random changes of all %d parameters every %d samples over %.0f s at 48 kHz; %s\n",
                 changes, automated.get()->numParams, automationInterval, seconds,
                 bad < 0 ? "output finite, no subnormals" : "bad output");
}

void checkVst2ChunkRoundTrip (const Vst2CheckContext& context)
{
    constexpr double sampleRate = 48000.0;
    const auto input = makeTestSignal (sampleRate, 0.05);

    Vst2Effect original (context.entry), restored (context.entry);
    if (! check (original.isValid() && restored.isValid(), "chunks: no effect"))
        return;

    // Away from the defaults, with an effect in every slot, so the chunk has something to carry.
    std::mt19937 random (0x5a7e);
    std::uniform_real_distribution<float> pickValue (0.0f, 1.0f);
    const int numParams = original.get()->numParams;
    // Every parameter is set randomly before start, so the saved state is far from the defaults.
    for (int i = 0; i < numParams; ++i)
        original.setParameter (i, pickValue (random));
    original.start (sampleRate, 512);
    play (original, input, 512);
    // Processing and then waiting lets the plug-in's own thread catch up before the chunk is
    // taken.
    letPluginSettle (300);
    const auto saved = original.getChunk();
    check (! saved.empty(), "the saved chunk is empty");

    restored.start (sampleRate, 512);
    // Cleared after start, so only what loading the chunk announces is counted below.
    restored.clearHostMessages();
    restored.setChunk (saved);
    play (restored, input, 512);
    letPluginSettle (300);
    const auto told = restored.getHostMessages();
    const auto savedAgain = restored.getChunk();
    // Byte equality: a restore that loses or reorders anything changes the second chunk.
    check (saved == savedAgain, "chunk saved, loaded into a fresh instance and saved again differs (sizes "
                                    + std::to_string (saved.size()) + " and " + std::to_string (savedAgain.size()) + ")");

    int valueMismatches = 0, untold = 0;
    for (int i = 0; i < numParams; ++i)
    {
        if (! check (std::abs (restored.getParameter (i) - original.getParameter (i)) <= 1.0e-6f,
                     "after loading the chunk, parameter " + std::to_string (i) + " reads " + std::to_string (restored.getParameter (i))
                         + " instead of " + std::to_string (original.getParameter (i))))
            ++valueMismatches;
        // Hosts that show values from audioMasterAutomate must not go stale.
        if (! check (told.automatedValues[(size_t) i] == restored.getParameter (i),
                     "after loading the chunk, the host was last told " + std::to_string (told.automatedValues[(size_t) i])
                         + " for parameter " + std::to_string (i) + ", which reads " + std::to_string (restored.getParameter (i))))
            ++untold;
    }

    std::printf ("[VST2] chunk: %zu bytes with all %d parameters moved, loaded into a fresh instance and saved again: %s;"
                 " %d parameter values differ after loading, %d not told to the host\n",
                 saved.size(), numParams, saved == savedAgain ? "identical" : "DIFFERENT", valueMismatches, untold);
}

void checkVst2LatencyAndAlignment (const Vst2CheckContext& context)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int compareFrom = 24000;
    const auto input = makeToneSum (sampleRate, 1.5);
    // Eight blocks of silence, 4096 samples, are processed after the limiters are switched on and
    // before measuring.
    const StereoSignal silence { std::vector<float> (8 * blockSize), std::vector<float> (8 * blockSize) };

    struct Run { StereoSignal output; int latency = -1; int ioChanges = 0; };
    std::vector<Run> runs;
    for (const auto& latencyCase : latencyCases())
    {
        Vst2Effect effect (context.entry);
        if (! check (effect.isValid(), "latency: no effect"))
            return;
        effect.start (sampleRate, blockSize);
        for (const auto& id : latencyCase.switchedOn)
            effect.setParameter (RendererReference::indexOf (context.reference, id), 1.0f);
        play (effect, silence, blockSize);
        letPluginSettle (200);   // the host hears of a new latency from the plug-in's message thread
        // initialDelay and the IO-change count are read after the settle, since the change arrives
        // from the plug-in's thread.
        runs.push_back ({ play (effect, input, blockSize), effect.get()->initialDelay, effect.getHostMessages().ioChanges });
    }

    // The first case is the unlimited one and must report zero latency; the others are compared
    // against its output.
    const auto& reference = runs.front();
    check (reference.latency == 0, "with every limiter off initialDelay is " + std::to_string (reference.latency));
    std::string figures;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto& name = latencyCases()[i].name;
        const auto& run = runs[i];
        // Compared from sample 24000, half a second at 48 kHz, with each output shifted by its own
        // reported latency.
        const double deviation = differenceWhenDelayed (run.output, reference.output, run.latency, compareFrom);
        // Every limited case must report a positive latency and must have told the host at least
        // once.
        check (i == 0 || (run.latency > 0 && run.ioChanges > 0),
               name + ": initialDelay " + std::to_string (run.latency) + " after " + std::to_string (run.ioChanges)
                   + " audioMasterIOChanged calls");
        check (deviation <= 1.0e-6, name + ": the output is not the unlimited output " + std::to_string (run.latency)
                                        + " samples late (largest difference " + describeDeviation (deviation) + ")");
        figures += (i == 0 ? "" : "; ") + name + ": " + std::to_string (run.latency) + " samples, " + describeDeviation (deviation);
    }
    // Requires exactly four cases, with the fourth's latency equal to the second's plus the
    // third's: limiters in series add.
    check (runs.size() == 4 && runs[3].latency == runs[1].latency + runs[2].latency,
           "band and master limiters together do not report the sum of their latencies");
    std::printf ("[VST2] latency at 48 kHz (initialDelay) and the output against the unlimited one delayed by it: %s\n",
                 figures.c_str());
}

void checkVst2AgainstRenderer (const Vst2CheckContext& context)
{
    constexpr int sampleRate = 48000;
    constexpr int blockSize = 512;
    const auto inputPath = context.workFolder + "/render-input.wav";
    const auto input = makeTestSignal (sampleRate, 2.0, 3);
    // The renderer reads its input from this file, so both sides process the same samples.
    if (! check (FloatWav::write (inputPath, input, sampleRate), "cannot write " + inputPath))
        return;

    double largestOverall = 0.0;
    std::string figures;
    int caseNumber = 0;
    for (const auto& renderCase : renderCases())
    {
        const auto outputPath = context.workFolder + "/render-reference-" + std::to_string (caseNumber++) + ".wav";
        std::string error;
        StereoSignal reference;
        int referenceRate = 0, preRollBlocks = 0;
        // The renderer also reports how many blocks of silence it ran first, used below as the
        // pre-roll.
        if (! check (RendererReference::render (context.renderer, inputPath, outputPath, renderCase.settings, blockSize,
                                                preRollBlocks, error)
                         && FloatWav::read (outputPath, reference, referenceRate, error),
                     renderCase.name + ": " + error))
            return;

        Vst2Effect effect (context.entry);
        if (! check (effect.isValid(), "render: no effect"))
            return;
        for (const auto& setting : renderCase.settings)
        {
            std::string id;
            double value = 0.0;
            const int index = splitSetting (setting, id, value) ? RendererReference::indexOf (context.reference, id) : -1;
            if (! check (index >= 0, renderCase.name + ": cannot apply '" + setting + "'"))
                return;
            // --set takes the parameter's own range; VST2 parameters are 0..1.
            effect.setParameter (index, (float) (value / context.reference[(size_t) index].end));
        }
        // Parameters are set and the plug-in's thread allowed to act before start, so processing
        // begins from the final settings.
        letPluginSettle();
        effect.start (sampleRate, blockSize);
        // The silence the renderer ran first, so both start from the same state.
        const auto preRollLength = (size_t) (preRollBlocks * blockSize);
        play (effect, { std::vector<float> (preRollLength), std::vector<float> (preRollLength) }, blockSize);
        const auto output = play (effect, input, blockSize);

        // The renderer takes the latency off; this host does not compensate.
        const int latency = effect.get()->initialDelay;
        int where = 0;
        // Without latency the outputs are compared directly and the worst sample's index is
        // recorded; with latency the comparison starts at the latency itself, and the index stays
        // 0.
        const double deviation = latency == 0 ? largestDifference (output, reference, &where)
                                              : differenceWhenDelayed (output, reference, latency, latency);
        // A case marked onlyDelays must report a latency, and every other case must report none.
        check (renderCase.onlyDelays == (latency > 0), renderCase.name + ": the host reads a latency of " + std::to_string (latency));
        check (deviation <= renderTolerance, renderCase.name + ": output differs from zutriax-render's by "
                                                 + describeDeviation (deviation) + " at sample " + std::to_string (where)
                                                 + " (latency " + std::to_string (latency) + ")");
        largestOverall = std::max (largestOverall, deviation);
        figures += (figures.empty() ? "" : "; ") + renderCase.name + ": " + describeDeviation (deviation);
    }
    std::printf ("[VST2] against zutriax-render (2 s stereo at 48.0 kHz, blocks of 512): max deviation %s [%s]\n",
                 describeDeviation (largestOverall).c_str(), figures.c_str());
}

void checkVst2TextsAndPrograms (const Vst2CheckContext& context)
{
    Vst2Effect effect (context.entry);
    if (! check (effect.isValid(), "texts: no effect"))
        return;

    int textMismatches = 0;
    for (const auto& c : textCases())
    {
        const int index = RendererReference::indexOf (context.reference, c.id);
        effect.setParameter (index, c.normalised);
        const auto shown = effect.getText (effGetParamDisplay, index);
        if (! check (shown == c.text, c.id + " at " + std::to_string (c.normalised) + " shows '" + shown + "', expected '" + c.text + "'"))
            ++textMismatches;
    }

    // Typed in: the value it names, or no change for nonsense.
    int typedMismatches = 0;
    for (const auto& c : typedCases())
    {
        const int index = RendererReference::indexOf (context.reference, c.id);
        // Starting from 0.5 means a string the plug-in rejects leaves 0.5; a negative expected
        // value in the table marks such nonsense input.
        effect.setParameter (index, 0.5f);
        // Copied because the dispatcher takes a writable pointer.
        std::string typed = c.typed;
        effect.dispatch (effString2Parameter, index, 0, typed.data());
        const float expected = c.normalised < 0.0f ? 0.5f : c.normalised;
        if (! check (std::abs (effect.getParameter (index) - expected) <= 1.0e-5f,
                     c.id + ": typing '" + c.typed + "' set " + std::to_string (effect.getParameter (index))
                         + ", expected " + std::to_string (expected)))
            ++typedMismatches;
    }

    // 1 + the factory bank, "Init" first, then the presets' names: each
    // distinct and shorter than the 24 characters VST2 hosts keep (one that
    // fills them may have been cut).
    const int programs = effect.get()->numPrograms;
    // At least 40 programs: Init plus the factory bank.
    check (programs >= 40, "the host lists " + std::to_string (programs) + " programs");
    check (effect.getText (effGetProgramNameIndexed, 0) == "Init", "program 0 is not Init");
    int unnamed = 0;
    std::set<std::string> programNames;
    for (int i = 1; i < programs; ++i)
    {
        const auto name = effect.getText (effGetProgramNameIndexed, i);
        // A name passes if it is non-empty, under 24 characters, contains no ": " and has not been
        // seen before; insert's second reports a repeat.
        if (! check (! name.empty() && name.size() < 24 && name.find (": ") == std::string::npos
                         && programNames.insert (name).second,
                     "program " + std::to_string (i) + " is '" + name + "'"))
            ++unnamed;
    }

    // Choosing one loads it and tells the host every value it changed.
    const int output = RendererReference::indexOf (context.reference, "master_output");
    // An unusual value the program is expected to overwrite, and messages are cleared so only the
    // program load's announcements are counted.
    effect.setParameter (output, 0.123f);
    effect.clearHostMessages();
    effect.dispatch (effSetProgram, 0, 1);
    // Waiting lets announcements sent from the plug-in's thread arrive before the record is read.
    letPluginSettle (150);
    const auto told = effect.getHostMessages();
    check (effect.dispatch (effGetProgram) == 1, "the chosen program is not current");
    check (effect.getParameter (output) != 0.123f, "choosing a program left master_output where it was");
    // Checks that the last value announced for master_output matches what the parameter now reads.
    check (told.automatedValues[(size_t) output] == effect.getParameter (output), "the host was not told the new master_output");

    std::printf ("[VST2] texts: %zu values shown by effGetParamDisplay, %d mismatches; %zu typed (effString2Parameter),"
                 " %d mismatches; %d programs (%s, %s, ...), %d cut or repeated; program 1 loaded with %d values"
                 " told to the host\n",
                 textCases().size(), textMismatches, typedCases().size(), typedMismatches, programs, effect.getText (effGetProgramNameIndexed, 0).c_str(),
                 effect.getText (effGetProgramNameIndexed, 1).c_str(), unnamed, told.automations);
}
