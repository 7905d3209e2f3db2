#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <string>
#include <vector>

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
    std::string getParameterText (int opcode, int index); // effGetParamName, effGetParamLabel, ...

    std::vector<char> getChunk();
    void setChunk (std::vector<char> chunk);

    // What the host callback answers for audioMasterGetSampleRate.
    static double hostSampleRate;

private:
    AEffect* effect = nullptr;
    bool running = false;
};
