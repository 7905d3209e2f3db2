// A minimal VST2 host that loads the built plug-in and drives it the way
// hosts do. It is built with AddressSanitizer: the plug-in's allocations go
// through the sanitizer's allocator, so any read this host makes past what
// the plug-in handed out (speaker arrangements, names, chunks) is reported.
// JUCE's own VST2 hosting is no judge here: with Debian's VST2 headers it
// sizes speaker arrangements wrongly itself.

#include "vst2/Vst2Check.h"
#include "vst2/Vst2HostChecks.h"

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
bool allFiniteAndNormal (const std::vector<float>& samples)
{
    for (float s : samples)
        if (! std::isfinite (s) || (s != 0.0f && std::fpclassify (s) == FP_SUBNORMAL))
            return false;
    return true;
}

void processBlocks (Vst2Effect& effect, int blockSize, int blocks, float amplitude)
{
    std::vector<float> inL ((size_t) blockSize), inR ((size_t) blockSize), outL ((size_t) blockSize), outR ((size_t) blockSize);
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            inL[(size_t) i] = amplitude * std::sin (0.05f * (float) (block * blockSize + i));
            inR[(size_t) i] = amplitude * std::cos (0.03f * (float) (block * blockSize + i));
        }
        effect.process (inL.data(), inR.data(), outL.data(), outR.data(), blockSize);
        check (allFiniteAndNormal (outL) && allFiniteAndNormal (outR), "output finite and free of subnormals");
    }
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

    auto entry = reinterpret_cast<Vst2Effect::EntryPoint> (dlsym (library, "VSTPluginMain"));
    if (entry == nullptr)
    {
        std::fprintf (stderr, "VSTPluginMain is not exported\n");
        return 1;
    }

    {
        Vst2Effect instance (entry);
        if (! instance.isValid())
        {
            std::fprintf (stderr, "VSTPluginMain returned no effect\n");
            return 1;
        }
        const AEffect& effect = *instance.get();

        check (effect.magic == 0x56737450, "magic 'VstP'");
        check (effect.uniqueID == (('Z' << 24) | ('u' << 16) | ('1' << 8) | '9'), "unique ID Zu19");
        check (effect.version == 100, "version 1.0.0 reported as 100");
        check (effect.numParams == 65, "65 parameters");
        check (effect.numInputs == 2 && effect.numOutputs == 2, "2 in / 2 out");
        check (effect.numPrograms > 1, "the factory programs");

        check (instance.getText (effGetEffectName, 0) == "ZU-TRIAX_free", "effect name");
        check (instance.getText (effGetVendorString, 0) == "Zuvane", "vendor");
        check (instance.getText (effGetParamName, 8) == "Low FX Type1", "name of parameter 8");

        // Speaker arrangements: set both supported layouts with exactly sized
        // structures, then read back what the plug-in hands out, entry by entry.
        for (const int inputChannels : { 1, 2 })
        {
            SpeakerArrangement input (inputChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo, inputChannels);
            SpeakerArrangement output (kSpeakerArrStereo, 2);
            const auto accepted = instance.dispatch (effSetSpeakerArrangement, 0, (t_fstPtrInt) input.get(), output.get());
            check (accepted == 1, "speaker arrangement " + std::to_string (inputChannels) + " in / 2 out accepted");

            VstSpeakerArrangement* pluginInput = nullptr;
            VstSpeakerArrangement* pluginOutput = nullptr;
            instance.dispatch (effGetSpeakerArrangement, 0, (t_fstPtrInt) &pluginInput, &pluginOutput);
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
            SpeakerArrangement surround (kSpeakerArr51, 6);
            check (instance.dispatch (effSetSpeakerArrangement, 0, (t_fstPtrInt) surround.get(), surround.get()) == 0,
                   "5.1 refused");
        }

        instance.start (48000.0, 512);   // back to stereo
        processBlocks (instance, 512, 40, 0.5f);
        processBlocks (instance, 8192, 2, 0.5f);   // larger than announced
        processBlocks (instance, 1, 64, 0.5f);

        // Parameters: defaults, then set and read back.
        check (std::fabs (instance.getParameter (0) - 0.5f) < 1e-6f, "lowband_input default 0.5");
        check (std::fabs (instance.getParameter (9) - 1.0f) < 1e-6f, "slot on by default");
        for (int i = 0; i < effect.numParams; ++i)
        {
            const float value = (float) ((i * 37) % 100) / 100.0f;
            instance.setParameter (i, value);
            check (std::fabs (instance.getParameter (i) - value) < 1e-6f, "parameter " + std::to_string (i) + " reads back");
        }
        instance.setParameter (62, 0.0f); // keep the engine running
        processBlocks (instance, 512, 10, 0.5f);

        // Chunks: whatever the plug-in hands out can be handed back.
        const auto chunk = instance.getChunk();
        if (! chunk.empty())
        {
            instance.setChunk (chunk);
            check (instance.getChunk() == chunk, "chunk survives a round trip");
        }
        std::vector<char> junk (333, 'x');
        instance.setChunk (junk);
        instance.dispatch (effSetChunk, 0, 0, junk.data());
        processBlocks (instance, 512, 4, 0.5f);

        instance.start (96000.0, 64);
        processBlocks (instance, 64, 50, 0.9f);
    }   // stopped and closed here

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
        checkVst2LatencyAndAlignment (context);
        checkVst2AgainstRenderer (context);
        checkVst2TextsAndPrograms (context);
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
