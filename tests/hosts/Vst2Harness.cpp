// A minimal VST2 host that loads the built plug-in and drives it the way
// hosts do. It is built with AddressSanitizer: the plug-in's allocations go
// through the sanitizer's allocator, so any read this host makes past what
// the plug-in handed out (speaker arrangements, names, chunks) is reported.
// JUCE's own VST2 hosting is no judge here: with Debian's VST2 headers it
// sizes speaker arrangements wrongly itself.

#include "vst2/Vst2Check.h"
#include "vst2/Vst2HostChecks.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
VstTimeInfo timeInfo {};

t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void* const, float)
{
    switch (opcode)
    {
        case audioMasterVersion:       return 2400;
        case audioMasterGetTime:       return (t_fstPtrInt) &timeInfo;
        case audioMasterGetSampleRate: return 48000;
        case audioMasterGetBlockSize:  return 512;
        default:                       return 0;
    }
}

t_fstPtrInt dispatch (AEffect* effect, int opcode, int index = 0, t_fstPtrInt value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

// Exactly as large as the channel count needs, as a careful host allocates it.
struct Arrangement
{
    explicit Arrangement (int type, int channels)
        : storage (offsetof (VstSpeakerArrangement, speakers) + (size_t) channels * sizeof (VstSpeakerProperties))
    {
        get()->type = type;
        get()->numChannels = channels;
        for (int i = 0; i < channels; ++i)
            std::memset (&get()->speakers[i], 0, sizeof (VstSpeakerProperties));
    }
    VstSpeakerArrangement* get() { return reinterpret_cast<VstSpeakerArrangement*> (storage.data()); }
    std::vector<unsigned char> storage;
};

bool allFiniteAndNormal (const std::vector<float>& samples)
{
    for (float s : samples)
        if (! std::isfinite (s) || (s != 0.0f && std::fpclassify (s) == FP_SUBNORMAL))
            return false;
    return true;
}

void processBlocks (AEffect* effect, int blockSize, int blocks, float amplitude, std::vector<float>* lastLeft = nullptr)
{
    std::vector<float> inL ((size_t) blockSize), inR ((size_t) blockSize), outL ((size_t) blockSize), outR ((size_t) blockSize);
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            inL[(size_t) i] = amplitude * std::sin (0.05f * (float) (block * blockSize + i));
            inR[(size_t) i] = amplitude * std::cos (0.03f * (float) (block * blockSize + i));
        }
        float* inputs[] = { inL.data(), inR.data() };
        float* outputs[] = { outL.data(), outR.data() };
        effect->processReplacing (effect, inputs, outputs, blockSize);
        check (allFiniteAndNormal (outL) && allFiniteAndNormal (outR), "output finite and free of subnormals");
    }
    if (lastLeft != nullptr)
        *lastLeft = outL;
}

std::vector<char> getChunk (AEffect* effect)
{
    void* data = nullptr;
    const auto size = dispatch (effect, effGetChunk, 0, 0, &data);
    if (size <= 0 || data == nullptr)
        return {};
    const char* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s PLUGIN.so ZUTRIAX-RENDER WORK-FOLDER\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();

    void* library = dlopen (argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        std::fprintf (stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }

    using EntryPoint = AEffect* (*) (audioMasterCallback);
    auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));
    if (entry == nullptr)
    {
        std::fprintf (stderr, "VSTPluginMain is not exported\n");
        return 1;
    }

    timeInfo.tempo = 120.0;
    timeInfo.sampleRate = 48000.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;

    AEffect* effect = entry (hostCallback);
    if (effect == nullptr)
    {
        std::fprintf (stderr, "VSTPluginMain returned no effect\n");
        return 1;
    }

    check (effect->magic == 0x56737450, "magic 'VstP'");
    check (effect->uniqueID == (('Z' << 24) | ('u' << 16) | ('1' << 8) | '9'), "unique ID Zu19");
    check (effect->version == 100, "version 1.0.0 reported as 100");
    check (effect->numParams == 65, "65 parameters");
    check (effect->numInputs == 2 && effect->numOutputs == 2, "2 in / 2 out");
    check (effect->numPrograms == 1, "one program");

    dispatch (effect, effOpen);

    char text[256] = {};
    dispatch (effect, effGetEffectName, 0, 0, text);
    check (std::string (text) == "ZU-TRIAX_free", "effect name");
    std::memset (text, 0, sizeof text);
    dispatch (effect, effGetVendorString, 0, 0, text);
    check (std::string (text) == "Zuvane", "vendor");
    std::memset (text, 0, sizeof text);
    dispatch (effect, effGetParamName, 8, 0, text);
    check (std::string (text) == "Low FX Type1", "name of parameter 8");

    // Speaker arrangements: set both supported layouts with exactly sized
    // structures, then read back what the plug-in hands out, entry by entry.
    for (const int inputChannels : { 1, 2 })
    {
        Arrangement input (inputChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo, inputChannels);
        Arrangement output (kSpeakerArrStereo, 2);
        const auto accepted = dispatch (effect, effSetSpeakerArrangement, 0, (t_fstPtrInt) input.get(), output.get());
        check (accepted == 1, "speaker arrangement " + std::to_string (inputChannels) + " in / 2 out accepted");

        VstSpeakerArrangement* pluginInput = nullptr;
        VstSpeakerArrangement* pluginOutput = nullptr;
        dispatch (effect, effGetSpeakerArrangement, 0, (t_fstPtrInt) &pluginInput, &pluginOutput);
        check (pluginInput != nullptr && pluginOutput != nullptr, "speaker arrangement returned");
        if (pluginInput != nullptr && pluginOutput != nullptr)
        {
            check (pluginInput->numChannels == inputChannels, "input channel count read back");
            check (pluginOutput->numChannels == 2, "output channel count read back");
            // Many hosts read eight entries whatever the channel count.
            volatile int sum = 0;
            for (int i = 0; i < 8; ++i)
                sum += pluginInput->speakers[i].type + pluginOutput->speakers[i].type;
            (void) sum;
        }
    }
    {
        Arrangement stereo (kSpeakerArrStereo, 2);
        Arrangement output (kSpeakerArrStereo, 2);
        dispatch (effect, effSetSpeakerArrangement, 0, (t_fstPtrInt) stereo.get(), output.get());
        Arrangement surround (kSpeakerArr51, 6);
        check (dispatch (effect, effSetSpeakerArrangement, 0, (t_fstPtrInt) surround.get(), surround.get()) == 0,
               "5.1 refused");
        dispatch (effect, effSetSpeakerArrangement, 0, (t_fstPtrInt) stereo.get(), output.get());
    }

    dispatch (effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch (effect, effSetBlockSize, 0, 512);
    dispatch (effect, effMainsChanged, 0, 1);

    processBlocks (effect, 512, 40, 0.5f);
    processBlocks (effect, 8192, 2, 0.5f);   // larger than announced
    processBlocks (effect, 1, 64, 0.5f);

    // Parameters: defaults, then set and read back.
    check (std::fabs (effect->getParameter (effect, 0) - 0.5f) < 1e-6f, "lowband_input default 0.5");
    check (std::fabs (effect->getParameter (effect, 9) - 1.0f) < 1e-6f, "slot on by default");
    for (int i = 0; i < effect->numParams; ++i)
    {
        const float value = (float) ((i * 37) % 100) / 100.0f;
        effect->setParameter (effect, i, value);
        check (std::fabs (effect->getParameter (effect, i) - value) < 1e-6f, "parameter " + std::to_string (i) + " reads back");
    }
    effect->setParameter (effect, 62, 0.0f); // keep the engine running
    processBlocks (effect, 512, 10, 0.5f);

    // Chunks: whatever the plug-in hands out can be handed back.
    const auto chunk = getChunk (effect);
    if (! chunk.empty())
    {
        std::vector<char> copy (chunk);
        dispatch (effect, effSetChunk, 0, (t_fstPtrInt) copy.size(), copy.data());
        check (getChunk (effect) == chunk, "chunk survives a round trip");
    }
    std::vector<char> junk (333, 'x');
    dispatch (effect, effSetChunk, 0, (t_fstPtrInt) junk.size(), junk.data());
    dispatch (effect, effSetChunk, 0, 0, junk.data());
    processBlocks (effect, 512, 4, 0.5f);

    dispatch (effect, effMainsChanged, 0, 0);
    dispatch (effect, effSetSampleRate, 0, 0, nullptr, 96000.0f);
    dispatch (effect, effSetBlockSize, 0, 64);
    dispatch (effect, effMainsChanged, 0, 1);
    processBlocks (effect, 64, 50, 0.9f);
    dispatch (effect, effMainsChanged, 0, 0);

    dispatch (effect, effClose);

    // The checks every format goes through, each on fresh instances.
    Vst2CheckContext context { entry, {}, argv[2], argv[3] };
    std::string error;
    context.reference = RendererReference::listParameters (context.renderer, error);
    if (check (! context.reference.empty(), "no parameter table from the renderer: " + error))
    {
        checkVst2Parameters (context);
        checkVst2RatesAndBlockSizes (context);
        checkVst2Automation (context);
        checkVst2ChunkRoundTrip (context);
        checkVst2AgainstRenderer (context);
    }
    dlclose (library);

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    if (vst2Failures() > 0)
    {
        std::fprintf (stderr, "VST2: %d check(s) failed\n", vst2Failures());
        return 1;
    }
    std::printf ("[VST2] all host checks passed in %.1f s\n", seconds);
    return 0;
}
