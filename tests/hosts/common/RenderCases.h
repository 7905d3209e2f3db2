#pragma once

#include <string>
#include <vector>

// Settings every host check renders and compares with zutriax-render. Values
// are written as the renderer's --set takes them: in each parameter's own
// range (effect types 0..28, everything else 0..1).
struct RenderCase
{
    std::string name;
    std::vector<std::string> settings; // "id=value"
    // Limiters that only delay: the renderer takes the delay off, so its
    // output sounds like the defaults and a host's comes out that much later.
    bool onlyDelays = false;
};

inline const std::vector<RenderCase>& renderCases()
{
    static const std::vector<RenderCase> cases {
        { "defaults", {} },
        { "chorus on the mid band",
          { "midband_fxslot1=5", "midband_fx1knob1=0.3", "midband_fx1knob2=0.6", "midband_fx1knob3=0.25",
            "midband_fx1knob5=0.5", "midband_fx1button1=1" } },
        { "delay on the low band",
          { "lowband_fxslot1=1", "lowband_fx1knob1=0.3", "lowband_fx1knob2=0.55", "lowband_fx1knob3=0.6",
            "lowband_fx1knob4=0.4", "lowband_fx1knob5=0.7" } },
        { "overdrive on the high band, band output down",
          { "highband_fxslot1=17", "highband_fx1knob2=0.7", "highband_fx1knob3=0.5", "highband_fx1knob4=0.8",
            "highband_output=0.35" } },
        { "master output, width and pan moved",
          { "master_output=0.8", "master_width=0.85", "master_pan=0.4" } },
        { "low band and master limiters", { "lowband_limit=1", "master_limit=1" }, true },
    };
    return cases;
}

// Splits "id=value"; false if the text has no '=' or the value is not a number.
inline bool splitSetting (const std::string& setting, std::string& id, double& value)
{
    const auto equals = setting.find ('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    id = setting.substr (0, equals);
    try
    {
        size_t used = 0;
        value = std::stod (setting.substr (equals + 1), &used);
        return used == setting.size() - equals - 1;
    }
    catch (...)
    {
        return false;
    }
}
