#include "editor/EffectTypeTables.h"

namespace EffectTypeTables
{
namespace
{
struct TypeLook
{
    juce::uint32 colour;
    std::array<float, EffectCatalogue::numControls> defaults;
    ControlLayout layout;
};

constexpr juce::uint32 emptyColour = 0xFF323232;

// Indexed by type 0 to 20, in catalogue order.
const std::array<TypeLook, EffectCatalogue::numTypes>& looks()
{
    static const std::array<TypeLook, EffectCatalogue::numTypes> table { {
        //  colour        K1     K2    K3    K4    K5   B1 B2 B3 B4   knobs  B1  B2  B3  B4 (under knob)
        { emptyColour, { 0,     0,    0,    0,    0,   0, 0, 0, 0 }, { 0, { -1, -1, -1, -1 } } }, // None
        { 0xFF72C076,  { 0.5f,  0.5f, 0,    0.5f, 0.5f, 0, 0, 0, 0 }, { 5, {  0, -1, -1, -1 } } }, // Delay
        { 0xFFBADCAD,  { 0.5f,  0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 }, { 5, {  0,  1, -1, -1 } } }, // EnvDelay
        { 0xFF808000,  { 0.5f,  0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 }, { 5, {  0, -1, -1,  3 } } }, // PingPong
        { 0xFFB3FFFF,  { 0.3f,  0.5f, 0.5f, 0.5f, 0,   0, 0, 0, 0 }, { 4, { -1, -1, -1, -1 } } }, // Reverb
        { 0xFF2196F3,  { 0.3f,  0.5f, 0,    0,    0.5f, 1, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Chorus
        { 0xFFADCC29,  { 0.35f, 0.6f, 0.5f, 0,    0.5f, 0, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Flanger
        { 0xFFFF9447,  { 0.35f, 0.5f, 0.5f, 0,    0.5f, 0, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Phaser
        { 0xFF28CECD,  { 0.35f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Comb
        { 0xFF96514D,  { 0.4f,  1,    0,    0,    1,   0, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Tremolo/Pan
        { 0xFFC0A2C7,  { 0.5f,  0.5f, 0,    0,    1,   0, 0, 0, 0 }, { 5, { -1, -1, -1, -1 } } }, // Random Pan
        { 0xFFE56AFB,  { 0.3f,  0,    0,    0.5f, 0,   0, 0, 0, 0 }, { 4, {  1, -1, -1, -1 } } }, // Ring Mod
        { 0xFF8DA0B6,  { 0.3f,  0,    0,    0,    1,   0, 0, 0, 0 }, { 5, {  1, -1, -1, -1 } } }, // Formant
        // Freq Shift has a Button1 caption but no Button1 on the panel.
        { 0xFFF2DEA8,  { 0,     0,    0,    0,    1,   0, 0, 0, 0 }, { 5, { -1, -1, -1, -1 } } }, // Freq Shift
        { 0xFFF09199,  { 0,     0,    0,    1,    0,   0, 0, 0, 0 }, { 4, {  1,  0, -1, -1 } } }, // Pitch Shift
        { 0xFFFFD700,  { 1,     0,    0,    0,    1,   0, 0, 0, 0 }, { 5, {  0,  1, -1, -1 } } }, // Clipper
        { 0xFFC0C0C0,  { 0.3f,  0,    0,    0,    1,   0, 0, 0, 0 }, { 5, {  0, -1, -1, -1 } } }, // Lofi
        { 0xFF547858,  { 0,     0,    0,    1,    0,   0, 0, 0, 0 }, { 4, { -1, -1, -1, -1 } } }, // OverDrive
        { 0xFFFF5148,  { 1,     0,    0.3f, 0.5f, 0,   0, 0, 0, 0 }, { 5, { -1, -1, -1, -1 } } }, // Compressor
        { 0xFFD2A446,  { 0,     0,    0,    1,    0,   0, 0, 0, 0 }, { 4, { -1,  0,  1, -1 } } }, // EnvShaper
        { 0xFFE8D3D1,  { 0.5f,  0.3f, 0.5f, 0,    1,   0, 0, 0, 0 }, { 5, { -1, -1, -1, -1 } } }, // Gate
    } };
    return table;
}

const TypeLook& lookOf (int type)
{
    return looks()[(size_t) (isEffect (type) ? type : 0)];
}

// The menu's fillers, and anything outside the menu, have no captions.
bool isFiller (int type) noexcept { return type < 0 || type >= EffectCatalogue::numTypes; }
} // namespace

juce::Colour colourOf (int type)
{
    return juce::Colour (lookOf (type).colour);
}

juce::String menuTextOf (int type)
{
    return EffectCatalogue::menuText (type);
}

juce::String knobLabelOf (int type, int knob)
{
    if (isFiller (type) || knob < 0 || knob >= numKnobs)
        return {};
    return EffectCatalogue::entries()[(size_t) type].knobLabels[(size_t) knob];
}

juce::String button1TextOf (int type)
{
    return isFiller (type) ? "---" : EffectCatalogue::entries()[(size_t) type].button1Label;
}

const std::array<float, EffectCatalogue::numControls>& defaultsOf (int type)
{
    return lookOf (type).defaults;
}

ControlLayout layoutOf (int type)
{
    return lookOf (type).layout;
}
} // namespace EffectTypeTables
