/*
 * Wraps one plug-in instance behind a host callback that answers time, rate, block size and
 * version queries. It also records each audioMasterAutomate and audioMasterIOChanged call in a map
 * keyed by the instance's AEffect pointer. A Vst2Effect opens the plug-in on construction, and
 * start and stop bracket processing with effMainsChanged. On destruction it stops, closes and
 * drops its record. The callback's time info and answered sample rate are shared by every
 * instance, so the last start sets them for all.
 */
#include "Vst2Effect.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

// Starts at 48 kHz until a start call overwrites it; the callback reports it truncated to an
// integer, so 44100.0 becomes 44100.
double Vst2Effect::hostSampleRate = 48000.0;

namespace
{
// One time info for all instances; its address is what audioMasterGetTime returns, so it must
// outlive every plug-in.
VstTimeInfo timeInfo {};

// The plug-in may call back from its own message thread.
std::mutex messagesLock;
// One record per live instance; the lock guards it because both the test thread and the plug-in's
// thread write here.
std::map<const AEffect*, Vst2Effect::HostMessages> messages;

t_fstPtrInt hostCallback (AEffect* effect, int opcode, int index, t_fstPtrInt, void* const, float opt)
{
    switch (opcode)
    {
        case audioMasterAutomate:
        {
            const std::lock_guard<std::mutex> lock (messagesLock);
            auto& record = messages[effect];
            if (index >= 0)
            {
                // Grows the vector only as far as the highest index seen, filling gaps with NaN:
                // index 5 on an empty record gives six entries, 0 to 4 NaN and 5 the value; a
                // negative index is counted but stores no value.
                if ((size_t) index >= record.automatedValues.size())
                    record.automatedValues.resize ((size_t) index + 1, NAN);
                record.automatedValues[(size_t) index] = opt;
            }
            ++record.automations;
            return 0;
        }
        case audioMasterIOChanged:
        {
            const std::lock_guard<std::mutex> lock (messagesLock);
            ++messages[effect].ioChanges;
            return 1;
        }
        case audioMasterVersion:       return 2400;
        case audioMasterGetTime:       return (t_fstPtrInt) &timeInfo;
        case audioMasterGetSampleRate: return (t_fstPtrInt) Vst2Effect::hostSampleRate;
        case audioMasterGetBlockSize:  return 512;
        default:                       return 0;
    }
}
} // namespace

SpeakerArrangement::SpeakerArrangement (int type, int channels)
    : storage (offsetof (VstSpeakerArrangement, speakers) + (size_t) channels * sizeof (VstSpeakerProperties))
{
    get()->type = type;
    get()->numChannels = channels;
    // Zeroes each speaker entry; the storage is sized exactly for them, so channels of 2 clears
    // two entries and nothing past them.
    for (int i = 0; i < channels; ++i)
        std::memset (&get()->speakers[i], 0, sizeof (VstSpeakerProperties));
}

Vst2Effect::Vst2Effect (EntryPoint entry)
{
    timeInfo.tempo = 120.0;
    timeInfo.sampleRate = hostSampleRate;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;

    // Records created before the constructor returns are keyed by the same pointer, so they stay
    // visible to getHostMessages.
    effect = entry (hostCallback);
    if (effect != nullptr)
        dispatch (effOpen);
}

Vst2Effect::~Vst2Effect()
{
    if (effect == nullptr)
        return;
    stop();
    dispatch (effClose);
    // Erasing the record means a later instance that reuses this address starts with no counts.
    clearHostMessages();
}

t_fstPtrInt Vst2Effect::dispatch (int opcode, int index, t_fstPtrInt value, void* ptr, float opt)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

void Vst2Effect::start (double sampleRate, int blockSize)
{
    // Suspends first, so restarting a running instance never changes rate or block size while it
    // is resumed.
    stop();
    hostSampleRate = timeInfo.sampleRate = sampleRate;
    // Both arrangements are destroyed when start returns, so the plug-in can only read them during
    // this dispatch.
    SpeakerArrangement input (kSpeakerArrStereo, 2), output (kSpeakerArrStereo, 2);
    dispatch (effSetSpeakerArrangement, 0, (t_fstPtrInt) input.get(), output.get());
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    running = true;
}

void Vst2Effect::stop()
{
    if (running)
        dispatch (effMainsChanged, 0, 0);
    running = false;
}

void Vst2Effect::process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples)
{
    float* inputs[] = { const_cast<float*> (inLeft), const_cast<float*> (inRight) };
    float* outputs[] = { outLeft, outRight };
    effect->processReplacing (effect, inputs, outputs, numSamples);
}

std::string Vst2Effect::getText (int opcode, int index)
{
    // Hosts allow more than the 8 characters VST2 names; JUCE writes up to 33 bytes.
    char text[256] = {};
    // The buffer starts zeroed, so a plug-in that writes nothing yields an empty string.
    dispatch (opcode, index, 0, text);
    return text;
}

std::vector<char> Vst2Effect::getChunk()
{
    void* data = nullptr;
    // The plug-in returns the size and writes a pointer to bytes it owns; they are copied before
    // any later call can change them.
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    const char* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}

Vst2Effect::HostMessages Vst2Effect::getHostMessages() const
{
    const std::lock_guard<std::mutex> lock (messagesLock);
    // operator[] creates an empty record for an instance that has sent nothing; it is copied out
    // under the lock.
    auto record = messages[effect];
    // Pads with NaN up to numParams so callers can index every parameter, and unannounced ones
    // compare unequal to any value.
    if (record.automatedValues.size() < (size_t) effect->numParams)
        record.automatedValues.resize ((size_t) effect->numParams, NAN);
    return record;
}

void Vst2Effect::clearHostMessages()
{
    const std::lock_guard<std::mutex> lock (messagesLock);
    messages.erase (effect);
}

void Vst2Effect::setChunk (std::vector<char> chunk)
{
    // The chunk is held by value, so its bytes stay alive for the whole dispatch.
    dispatch (effSetChunk, 0, (t_fstPtrInt) chunk.size(), chunk.data());
}
