/*
 * Fills the 65-entry parameter table on first use, from a per-band template applied three times
 * and a fixed list of master entries. It answers lookups by index, by exact ID and by nearest ID.
 * entries() and indexOf build their data in function-local statics, so later calls only read them.
 * normalisedFromOutside brings values read back from saved data into 0..1.
 */
#include "params/ParamTable.h"

#include <cmath>
#include <unordered_map>

namespace ParamTable
{
namespace
{
std::array<Entry, numParams> buildEntries()
{
    std::array<Entry, numParams> table;
    const char* idPrefixes[] = { "lowband_", "midband_", "highband_" };
    const char* stageNames[] = { "LowBand", "MidBand", "HighBand" };
    const char* slotNames[]  = { "Low", "Mid", "High" };

    for (int band = 0; band < numBands; ++band)
    {
        const juce::String id (idPrefixes[band]);
        const juce::String stage (stageNames[band]);
        const juce::String slot (slotNames[band]);
        auto set = [&] (int k, juce::String pid, juce::String name, float end, float def)
        {
            // bandIndex puts the mid band's third knob at 19 + 12 = 31. Its ID is the band prefix
            // joined to the control's suffix, "midband_fx1knob3", and its name is "Mid FX1 Knob3".
            table[(size_t) bandIndex (band, k)] = { id + pid, std::move (name), end, def };
        };

        set (bandInput,     "input",       stage + " Input",     1.0f, 0.5f);
        set (bandWidth,     "width",       stage + " Width",     1.0f, 0.5f);
        set (bandPan,       "pan",         stage + " Pan",       1.0f, 0.5f);
        set (bandOutput,    "output",      stage + " Output",    1.0f, 0.5f);
        set (bandLimit,     "limit",       stage + " Limit",     1.0f, 0.0f);
        set (bandMute,      "mute",        stage + " Mute",      1.0f, 0.0f);
        set (bandSolo,      "solo",        stage + " Solo",      1.0f, 0.0f);
        set (bandBypass,    "bypass",      stage + " Bypass",    1.0f, 0.0f);
        // This is the only band entry whose end is not 1: the type's range runs from 0 to 28.
        set (bandFxType,    "fxslot1",     slot + " FX Type1",   28.0f, 0.0f);
        set (bandSlotOnOff, "slotonoff1",  slot + " Slot OnOff1", 1.0f, 1.0f);

        // Knobs fill positions 10 to 14 and buttons 15 to 18, which completes the 19 entries per
        // band.
        for (int knob = 1; knob <= 5; ++knob)
            set (bandKnob1 + knob - 1, "fx1knob" + juce::String (knob),
                 slot + " FX1 Knob" + juce::String (knob), 1.0f, 0.0f);

        for (int button = 1; button <= 4; ++button)
            set (bandButton1 + button - 1, "fx1button" + juce::String (button),
                 slot + " FX1 Button" + juce::String (button), 1.0f, 0.0f);
    }

    // The three bands take indices 0 to 56, so the master entries fill 57 to 64.
    table[masterInput]  = { "master_input",  "Master Input",   1.0f, 0.5f };
    table[masterOutput] = { "master_output", "Master Output",  1.0f, 0.5f };
    table[masterWidth]  = { "master_width",  "Master Width",   1.0f, 0.5f };
    table[masterPan]    = { "master_pan",    "Master Pan",     1.0f, 0.5f };
    table[masterLimit]  = { "master_limit",  "Master Limiter", 1.0f, 0.0f };
    table[masterBypass] = { "master_bypass", "Master Bypass",  1.0f, 0.0f };
    table[lowMidFreq]   = { "lowmid_freq",   "Low/Mid Freq",   1.0f, 0.5f };
    table[midHighFreq]  = { "midhigh_freq",  "Mid/High Freq",  1.0f, 0.5f };
    return table;
}

// Levenshtein distance, counting single-character insertions, deletions and substitutions, kept in
// one row. "lowband_imput" against "lowband_input" gives 1.
int editDistance (const juce::String& a, const juce::String& b)
{
    std::vector<int> row ((size_t) b.length() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = (int) j;

    for (int i = 1; i <= a.length(); ++i)
    {
        // diagonal holds the previous row's value one column to the left, which is the
        // substitution predecessor.
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.length(); ++j)
        {
            const int above = row[(size_t) j];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // The three terms are deletion, insertion and substitution, in that order; a matching
            // character costs nothing on the diagonal.
            row[(size_t) j] = std::min ({ above + 1, row[(size_t) j - 1] + 1, diagonal + cost });
            diagonal = above;
        }
    }
    return row.back();
}
} // namespace

const std::array<Entry, numParams>& entries()
{
    static const auto table = buildEntries();
    return table;
}

float normalisedFromOutside (int index, double value) noexcept
{
    // NaN gives the default in normalised form: 0.5 for a band input, and 0 / 28 = 0 for an effect
    // type.
    if (std::isnan (value))
        return defaultOf (index) / endOf (index);
    // Infinities and other out-of-range values clamp to the nearer end.
    return (float) juce::jlimit (0.0, 1.0, value);
}

int indexOf (const juce::String& id) noexcept
{
    // Built once; lookups from the parameter threads only read it.
    static const auto byId = []
    {
        std::unordered_map<juce::String, int> map;
        for (int i = 0; i < numParams; ++i)
            map.emplace (idOf (i), i);
        return map;
    }();

    // The lookup is exact and case-sensitive.
    const auto found = byId.find (id);
    return found == byId.end() ? -1 : found->second;
}

juce::String closestId (const juce::String& id)
{
    // Only a strictly smaller distance replaces best, so ties go to the lower index.
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < numParams; ++i)
    {
        // The input is lowercased and every table ID is lower case, so "Master_Input" matches
        // "master_input" at distance 0.
        const int distance = editDistance (id.toLowerCase(), idOf (i));
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return idOf (best);
}
} // namespace ParamTable
