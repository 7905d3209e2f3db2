// The audio path as a hostile host drives it: any sample rate from 22.05 to
// 192 kHz, block sizes from 1 to 8192 changing from block to block,
// automation of every parameter between blocks and (through the play head,
// which the tempo-synced delays ask during the block) within them, effect
// type switches, state restores, and input carrying NaN, Inf, 1e30,
// subnormals and full-scale squares. Every output sample must be finite;
// libFuzzer's -timeout catches hangs.
#include "FuzzSession.h"
#include "params/ParamTable.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <limits>
#include <vector>

namespace
{
// Each input processes at most this many samples, so runs stay fast; the
// processors live on across inputs, so long-term behaviour is still reached.
constexpr int maxSamplesPerInput = 8192;
constexpr int maxBlockSize = 8192;
constexpr int maxRestoresPerInput = 2;
constexpr int maxPreparesPerInput = 1;

// Block sizes spread evenly over their octaves, 1 to 8192: small and odd
// blocks are where the trouble is, and most inputs stay cheap to run.
int consumeBlockSize (FuzzedDataProvider& input)
{
    const int octave = input.ConsumeIntegralInRange (0, 13);
    return input.ConsumeIntegralInRange (1 << octave, std::min (maxBlockSize, (2 << octave) - 1));
}

constexpr std::array<double, 8> commonRates { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
// A ninth processor takes any rate in the range.
constexpr int anyRateSlot = (int) commonRates.size();

// Parameter changes queued for the middle of a block: the delays read the
// tempo during their processBlock, and this play head applies the changes
// at that moment, as a host's automation thread would.
struct FuzzPlayHead final : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        for (const auto& change : pending)
            processor->setParameterNormalised (change.first, change.second);
        pending.clear();

        PositionInfo info;
        if (reportTempo)
            info.setBpm (bpm);
        return info;
    }

    Zutriax_freeAudioProcessor* processor = nullptr;
    mutable std::vector<std::pair<int, float>> pending;
    bool reportTempo = true;
    double bpm = 120.0;
};

struct Session
{
    std::unique_ptr<Zutriax_freeAudioProcessor> processor;
    FuzzPlayHead playHead;
    juce::MemoryBlock savedState;
    double rate = 0.0;
};

struct Sessions
{
    // Declared first: the message manager outlives the processors' timers.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::array<Session, commonRates.size() + 1> slots;
    juce::AudioBuffer<float> buffer { 2, maxBlockSize };
    juce::MemoryBlock defaultState;
};

Sessions& sessions()
{
    // Never destroyed. The processors are made lazily, so JUCE's own list of
    // objects deleted at shutdown (a function static, first made by the timer
    // thread a processor starts) is constructed after this object and so
    // destroyed before it at exit(); the initialiser's shutdown would then
    // empty that freed list a second time.
    static Sessions& all = *new Sessions();
    return all;
}

Session& sessionFor (int slot, double rate, int announcedBlockSize)
{
    auto& session = sessions().slots[(size_t) slot];
    if (session.processor == nullptr)
    {
        session.processor = std::make_unique<Zutriax_freeAudioProcessor>();
        session.playHead.processor = session.processor.get();
        session.processor->setPlayHead (&session.playHead);
        if (sessions().defaultState.isEmpty())
            session.processor->getStateInformation (sessions().defaultState);
    }
    if (session.rate != rate)
    {
        session.processor->prepareToPlay (rate, announcedBlockSize);
        session.rate = rate;
    }
    return session;
}

float specialSample (FuzzedDataProvider& input)
{
    constexpr float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f,
                                 std::numeric_limits<float>::max(), 1.0e-40f, -1.0e-40f,
                                 std::numeric_limits<float>::denorm_min(), 1.0f, -1.0f, 0.0f };
    return values[input.ConsumeIntegralInRange<size_t> (0, std::size (values) - 1)];
}

void fillInput (FuzzedDataProvider& input, juce::AudioBuffer<float>& buffer, int numSamples)
{
    const int kind = input.ConsumeIntegralInRange (0, 5);
    const int period = input.ConsumeIntegralInRange (2, 4096);
    const float level = kind == 5 ? specialSample (input) : 1.0f;
    juce::Random random (input.ConsumeIntegral<juce::int64>());
    for (int channel = 0; channel < 2; ++channel)
    {
        float* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            switch (kind)
            {
                case 0: samples[i] = 0.0f; break;
                case 1: samples[i] = random.nextFloat() * 2.0f - 1.0f; break;            // full-scale noise
                case 2: samples[i] = (i / (period / 2 + 1)) % 2 == 0 ? 1.0f : -1.0f; break; // full-scale square
                case 3: samples[i] = (random.nextFloat() - 0.5f) * 1.0e-38f; break;      // subnormals
                case 4: samples[i] = input.remaining_bytes() >= sizeof (float)            // raw bits
                                         ? input.ConsumeFloatingPoint<float>()
                                         : 0.0f;
                    break;
                default: samples[i] = level; break;                                       // one value held
            }
        }
        // A few special values dropped anywhere in the block.
        const int dropped = input.ConsumeIntegralInRange (0, 3);
        for (int d = 0; d < dropped; ++d)
            samples[input.ConsumeIntegralInRange (0, numSamples - 1)] = specialSample (input);
    }
}

void setParameter (Session& session, FuzzedDataProvider& input, bool withinBlock)
{
    const int index = input.ConsumeIntegralInRange (0, ParamTable::numParams - 1);
    // Mostly ordinary positions, now and then the ends and the effect types exactly.
    float value = input.ConsumeProbability<float>();
    if (input.ConsumeBool())
        value = (float) input.ConsumeIntegralInRange (0, 28) / 28.0f;
    if (withinBlock)
        session.playHead.pending.emplace_back (index, value);
    else
        session.processor->setParameterNormalised (index, value);
}

void renderBlock (Session& session, FuzzedDataProvider& input, int numSamples)
{
    auto& buffer = sessions().buffer;
    fillInput (input, buffer, numSamples);
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, numSamples);
    juce::MidiBuffer midi;
    session.processor->processBlock (block, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (block.getSample (channel, i)))
            {
                std::fprintf (stderr, "non-finite output %f at sample %d of a %d-sample block, %g Hz\n",
                              (double) block.getSample (channel, i), i, numSamples, session.rate);
                std::abort();
            }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    sessions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);

    // Mostly a common rate, whose processor stays prepared; now and then any
    // rate in the range, which reallocates every delay line.
    const int pick = input.ConsumeIntegralInRange (0, 32 * anyRateSlot);
    const int slot = pick < 32 * anyRateSlot ? pick % anyRateSlot : anyRateSlot;
    const double rate = slot < anyRateSlot ? commonRates[(size_t) slot]
                                           : (double) input.ConsumeIntegralInRange (22050, 192000);
    auto& session = sessionFor (slot, rate, consumeBlockSize (input));

    int samplesLeft = maxSamplesPerInput;
    // A restore parses a whole state and a prepare clears the delay lines;
    // a couple per input reach every path, and inputs full of them would
    // spend the run there instead of on the audio.
    int restoresLeft = maxRestoresPerInput, preparesLeft = maxPreparesPerInput;
    while (input.remaining_bytes() > 0 && samplesLeft > 0)
    {
        // Weighted towards what is cheap and common: automation and blocks;
        // restores and new block sizes (a full prepare) come less often.
        switch (input.ConsumeIntegralInRange (0, 19))
        {
            case 0: case 1: case 2: case 3: case 4: case 5:
                setParameter (session, input, false);
                break;
            case 6: case 7:
                setParameter (session, input, true);
                break;
            case 8: case 9:
            {
                // The effect type of one band, the choice that allocates nothing but swaps kernels.
                const int band = input.ConsumeIntegralInRange (0, ParamTable::numBands - 1);
                session.processor->setParameterNormalised (ParamTable::bandIndex (band, ParamTable::bandFxType),
                                                           (float) input.ConsumeIntegralInRange (0, 28) / 28.0f);
                break;
            }
            case 10:
            {
                if (restoresLeft-- <= 0)
                    break;
                // A state restore: one saved earlier, or the defaults.
                if (input.ConsumeBool())
                    session.processor->getStateInformation (session.savedState);
                const auto& state = input.ConsumeBool() && ! session.savedState.isEmpty() ? session.savedState
                                                                                           : sessions().defaultState;
                session.processor->setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
            case 11:
                session.playHead.reportTempo = input.ConsumeBool();
                session.playHead.bpm = input.ConsumeBool() ? input.ConsumeFloatingPoint<double>()
                                                           : input.ConsumeFloatingPointInRange (1.0, 999.0);
                break;
            case 12:
                // The host announces a new block size (same rate). Rarer than
                // the rest: it clears every delay line, which at 192 kHz costs
                // more than all the blocks of an input together.
                if (preparesLeft-- > 0 && input.ConsumeIntegralInRange (0, 7) == 0)
                    session.processor->prepareToPlay (rate, consumeBlockSize (input));
                break;
            default:
            {
                const int numSamples = std::min (samplesLeft, consumeBlockSize (input));
                renderBlock (session, input, numSamples);
                samplesLeft -= numSamples;
                break;
            }
        }
    }

    // Timers that fell due (slot re-sends after a restore, undo grouping).
    while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    session.playHead.pending.clear();
    return 0;
}
