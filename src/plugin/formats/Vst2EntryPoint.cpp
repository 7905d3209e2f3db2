// The VST2 entry point. JUCE's own entry is renamed at compile time (see
// CMakeLists.txt) and wrapped here, so that the speaker arrangements handed
// to a host always have room for the eight entries many hosts read,
// whatever the channel count. JUCE sizes them for the channel count only.

#undef VSTPluginMain
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

// JUCE's renamed entry; VSTPluginMain calls it and then wraps the dispatcher of the effect it
// returns.
extern "C" AEffect* juceVstPluginMain (audioMasterCallback host);

namespace
{
// Each copy reserves this many speaker entries; an arrangement with more channels is not copied
// and reaches the host as JUCE built it.
constexpr int speakersHostsAssume = 8;

struct HostSizedArrangement
{
    // Header bytes up to speakers plus eight properties, aligned so the cast in get is valid and
    // zeroed at construction.
    alignas (VstSpeakerArrangement) unsigned char bytes[offsetof (VstSpeakerArrangement, speakers)
                                                        + speakersHostsAssume * sizeof (VstSpeakerProperties)] {};

    VstSpeakerArrangement* get() noexcept { return reinterpret_cast<VstSpeakerArrangement*> (bytes); }

    void copyFrom (const VstSpeakerArrangement& source) noexcept
    {
        // Cleared first so entries past numChannels read as zero: with 2 channels, entries 2 to 7
        // are zero. The caller keeps numChannels within 0 to 8, which bounds the memcpy.
        std::memset (bytes, 0, sizeof bytes);
        get()->type = source.type;
        get()->numChannels = source.numChannels;
        std::memcpy (get()->speakers, source.speakers, (size_t) source.numChannels * sizeof (VstSpeakerProperties));
    }
};

struct Arrangements
{
    HostSizedArrangement input, output;
};

std::mutex arrangementsLock;
// One pair per effect, held by pointer, so what the host was handed stays valid until effClose
// erases it.
std::map<AEffect*, std::unique_ptr<Arrangements>> arrangementsByEffect;
// Set by VSTPluginMain; guardedDispatcher forwards every call through it.
AEffectDispatcherProc juceDispatcher = nullptr;

t_fstPtrInt guardedDispatcher (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr, float opt)
{
    // Here value and ptr are the host's out-pointers; JUCE is given local ones instead so the
    // results can be swapped for the roomier copies.
    if (opcode == effGetSpeakerArrangement && value != 0 && ptr != nullptr)
    {
        VstSpeakerArrangement* input = nullptr;
        VstSpeakerArrangement* output = nullptr;
        const auto result = juceDispatcher (effect, opcode, index, (t_fstPtrInt) &input, &output, opt);
        auto** hostInput = reinterpret_cast<VstSpeakerArrangement**> (value);
        auto** hostOutput = static_cast<VstSpeakerArrangement**> (ptr);
        *hostInput = input;
        *hostOutput = output;

        // Copies are made only when the call succeeded and both counts fit; otherwise the host
        // keeps JUCE's pointers.
        if (result != 0 && input != nullptr && output != nullptr
            && input->numChannels >= 0 && input->numChannels <= speakersHostsAssume
            && output->numChannels >= 0 && output->numChannels <= speakersHostsAssume)
        {
            std::lock_guard<std::mutex> lock (arrangementsLock);
            // operator[] creates an empty slot on first use, which the next lines fill.
            auto& arrangements = arrangementsByEffect[effect];
            if (arrangements == nullptr)
                arrangements = std::make_unique<Arrangements>();
            arrangements->input.copyFrom (*input);
            arrangements->output.copyFrom (*output);
            *hostInput = arrangements->input.get();
            *hostOutput = arrangements->output.get();
        }
        return result;
    }

    const auto result = juceDispatcher (effect, opcode, index, value, ptr, opt);

    // Removal comes after JUCE has handled the close, so the copies outlive every call that could
    // use them.
    if (opcode == effClose)
    {
        std::lock_guard<std::mutex> lock (arrangementsLock);
        arrangementsByEffect.erase (effect);
    }
    return result;
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    AEffect* effect = juceVstPluginMain (host);
    if (effect != nullptr)
    {
        juceDispatcher = effect->dispatcher;
        // From here on every host call passes through guardedDispatcher.
        effect->dispatcher = guardedDispatcher;
    }
    return effect;
}
