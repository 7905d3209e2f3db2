#pragma once

#include <string>
#include <vector>

// Texts every host must show for a value, as the editor shows it (a table
// parameter ID, a normalised value, the text); the effect knob is read with
// the slot's default type, which uses none of its knobs.
struct TextCase
{
    std::string id;
    float normalised;
    std::string text;
};

inline const std::vector<TextCase>& textCases()
{
    static const std::vector<TextCase> cases {
        { "lowband_output", 0.75f, "+3.00dB" },   // the band's cubic law, not 24x - 12
        { "midband_input", 0.6f, "+0.19dB" },
        { "master_output", 0.75f, "+6.00dB" },
        { "master_width", 0.25f, "50%" },
        { "highband_pan", 0.0f, "Left 100" },
        { "master_pan", 0.5f, "Center" },
        { "lowmid_freq", 0.5f, "254.9Hz" },
        { "midhigh_freq", 1.0f, "14000Hz" },
        { "midband_fxslot1", 5.0f / 28.0f, "Chorus" },
        { "lowband_fxslot1", 0.0f, "None" },
        { "master_limit", 1.0f, "On" },
        { "highband_mute", 0.0f, "Off" },
        { "lowband_fx1knob1", 0.5f, "\xe2\x80\x94" },
    };
    return cases;
}

// Typed into a host: the text, and the normalised value it must set
// (negative: the value must stay as it was).
struct TypedCase
{
    std::string id;
    std::string typed;
    float normalised;
};

inline const std::vector<TypedCase>& typedCases()
{
    static const std::vector<TypedCase> cases {
        { "lowband_output", "-3 dB", 0.25f },
        { "master_input", "-3 dB", 0.375f },
        { "lowmid_freq", "1300 Hz", 1.0f },
        { "midband_fxslot1", "Reverb", 4.0f / 28.0f },
        { "master_bypass", "on", 1.0f },
        { "master_width", "loud", -1.0f },
    };
    return cases;
}
