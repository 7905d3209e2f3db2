#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <string>
#include <vector>

// A speaker arrangement exactly as large as its channel count needs, as a
// careful host allocates it, so any read past it is the plug-in's.
struct SpeakerArrangement
{
    SpeakerArrangement (int type, int channels);
    VstSpeakerArrangement* get() noexcept { return reinterpret_cast<VstSpeakerArrangement*> (storage.data()); }
    std::vector<unsigned char> storage;
};

// One instance of the plug-in, made through its entry point and driven as a
// VST2 host drives it: opened, started at a rate and block size, processed,
// closed.
class Vst2Effect
{
public:
    using EntryPoint = AEffect* (*) (audioMasterCallback);

    explicit Vst2Effect (EntryPoint entry);
    ~Vst2Effect();
    Vst2Effect (const Vst2Effect&) = delete;
    Vst2Effect& operator= (const Vst2Effect&) = delete;

    bool isValid() const noexcept { return effect != nullptr; }
    AEffect* get() const noexcept { return effect; }

    t_fstPtrInt dispatch (int opcode, int index = 0, t_fstPtrInt value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Stereo in and out, rate and block size set, resumed.
    void start (double sampleRate, int blockSize);
    void stop();

    // One processReplacing call over separate input and output buffers.
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples);

    float getParameter (int index) const { return effect->getParameter (effect, index); }
    void setParameter (int index, float value) { effect->setParameter (effect, index, value); }
    std::string getText (int opcode, int index); // effGetParamName, effGetEffectName, ...

    std::vector<char> getChunk();
    void setChunk (std::vector<char> chunk);

    // What the plug-in told the host: the last value of each parameter sent
    // with audioMasterAutomate (NaN if none), and how many audioMasterAutomate
    // and audioMasterIOChanged calls arrived.
    struct HostMessages
    {
        std::vector<float> automatedValues;
        int automations = 0, ioChanges = 0;
    };
    HostMessages getHostMessages() const;
    void clearHostMessages();

    // What the host callback answers for audioMasterGetSampleRate.
    static double hostSampleRate;

private:
    AEffect* effect = nullptr;
    bool running = false;
};
