#pragma once

#include "effects/EffectCatalogue.h"
#include "effects/ZuFxProcessorBase.h"
#include "dsp/SwitchFade.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// A band's effect slot. It owns one instance of every effect type, all built
// up front, so choosing a type never allocates: it only changes which
// instance runs. A new type fades in while the one that is left fades out
// (both run for the fade), and the one left is then reset; switching the
// slot on or off fades between the effect and the dry signal. The band's
// knobs and buttons are routed to the running one by index.
class ZuTRIAX_FxSlotProcessor final : public ZuFxProcessorBase
{
public:
    using EffectFactory = std::function<std::unique_ptr<ZuFxProcessorBase> (int type)>;

    explicit ZuTRIAX_FxSlotProcessor (int bandIndex, const EffectFactory& createEffect = EffectCatalogue::createEffect);

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    using ZuFxProcessorBase::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void setParameterById (const juce::String& parameterId, float value) override;
    void forgetSampleRate() noexcept override;

    // A type chosen since the last block counts as moving: it starts with that block.
    bool isGliding() const noexcept override;

    // The type chosen last, 0 to 28 (21 and above select nothing).
    int getSelectedType() const noexcept { return selectedType.load(); }
    bool isSlotOff() const noexcept { return slotOff.load(); }
    ZuFxProcessorBase& getEffect (int type) noexcept { return *effects[(size_t) EffectCatalogue::selectableType (type)]; }

    // Type values arrive as floats that went through a 0..1 normalisation;
    // 4/28 * 28 may come back a hair under 4, which must still select type 4.
    static int typeFromValue (float value) noexcept;

private:
    void handOverControls (int type);
    void resizeScratch (int numSamples);
    void dropOutgoing() noexcept;

    const int band;
    std::array<std::unique_ptr<ZuFxProcessorBase>, EffectCatalogue::numTypes> effects;

    std::atomic<int> selectedType { 0 };
    std::atomic<bool> slotOff { false };

    // The band's latest knob and button values, whatever type they arrived
    // under: an effect taking over the slot starts from them, so it sounds
    // like the values the host shows even when they came before the type.
    static constexpr int numControls = 9;
    std::array<std::atomic<float>, numControls> controlValues;

    // Audio thread only: the effect that ran last, and the one fading out
    // (-1: none), reset once it is silent.
    int runningType = 0;
    int outgoingType = -1;
    SwitchFade typeFade, onOffFade;
    juce::AudioBuffer<float> dryScratch, outgoingScratch;
    bool firstBlockDone = false;
};
