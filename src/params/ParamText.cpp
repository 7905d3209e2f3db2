/*
 * Turns each parameter's normalised value into the text hosts display, and reads typed text back
 * into a normalised value. lawOf picks a law for each index, and textFor and valueFor dispatch on
 * it. valueFor inverts the stage laws in closed form or by bisection in solve. For pan, notes and
 * crossovers it aims at the middle of each displayed step. An effect knob's text depends on the
 * slot's current type and buttons, and readKnob is the single table both directions use for it.
 */
#include "params/ParamText.h"
#include "params/ParamTable.h"
#include "effects/EffectCatalogue.h"

#include <cmath>
#include <cstdio>

namespace ParamText
{
// This text stands for a knob the current type leaves unused, and for any reading that has no
// unit.
const juce::String unused = juce::String::fromUTF8 ("\xe2\x80\x94"); // an em dash

namespace
{
using namespace ParamTable;

enum class StageLaw
{
    bandGain,     // 24 (2x - 1)^3 dB, the band stage's cubic law
    masterGain,   // 24x - 12 dB
    width,
    pan,
    lowMidFreq,
    midHighFreq,
    effectType,
    effectKnob,
    effectButton,
    onOff
};

// Master indices are tested first, because 57 to 64 taken modulo 19 would land on band positions:
// 57 would read as bandInput.
StageLaw lawOf (int index) noexcept
{
    switch (index)
    {
        case masterInput: case masterOutput: return StageLaw::masterGain;
        case masterWidth: return StageLaw::width;
        case masterPan: return StageLaw::pan;
        case masterLimit: case masterBypass: return StageLaw::onOff;
        case lowMidFreq: return StageLaw::lowMidFreq;
        case midHighFreq: return StageLaw::midHighFreq;
        default: break;
    }

    // Band controls repeat every 19 indices, so 27 is the mid band's effect type and 29 its first
    // knob.
    const int k = index % paramsPerBand;
    if (k == bandInput || k == bandOutput) return StageLaw::bandGain;
    if (k == bandWidth) return StageLaw::width;
    if (k == bandPan) return StageLaw::pan;
    if (k == bandFxType) return StageLaw::effectType;
    if (k >= bandKnob1 && k <= bandKnob5) return StageLaw::effectKnob;
    if (k >= bandButton1 && k <= bandButton4) return StageLaw::effectButton;
    // This leaves limit, mute, solo, bypass and slot on/off.
    return StageLaw::onOff;
}

//==============================================================================
// Number reading: the first number in the text and the unit written after it.
struct TypedNumber
{
    double value = 0.0;
    juce::String unit; // lower case, spaces removed
};

// "Time -3.5 ms" gives -3.5 with the unit "ms", and "1/4" gives 1 with the unit "/4".
std::optional<TypedNumber> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto start = trimmed.indexOfAnyOf ("+-.0123456789");
    if (start < 0)
        return std::nullopt;

    int end = start;
    if (trimmed[end] == '+' || trimmed[end] == '-')
        ++end;
    const int digitsFrom = end;
    while (end < trimmed.length() && (juce::CharacterFunctions::isDigit (trimmed[end]) || trimmed[end] == '.'))
        ++end;
    const auto number = trimmed.substring (start, end);
    // A sign with no digits after it, or a run of points such as "..", is refused.
    if (end == digitsFrom || ! number.containsAnyOf ("0123456789"))
        return std::nullopt;

    // Anything before the number other than a caption word is not a value.
    const auto before = trimmed.substring (0, start).trim();
    if (before.containsAnyOf ("0123456789"))
        return std::nullopt;

    TypedNumber result;
    result.value = number.getDoubleValue();
    // Everything after the number becomes the unit, lowercased with spaces and tabs removed: "350
    // MS" gives "ms".
    result.unit = trimmed.substring (end).removeCharacters (" \t").toLowerCase();
    // A run of hundreds of digits overflows to infinity, which is refused rather than clamped.
    if (! std::isfinite (result.value))
        return std::nullopt;
    return result;
}

bool isOneOf (const juce::String& word, std::initializer_list<const char*> words)
{
    // Words match case-insensitively, but only as whole words after trimming.
    for (auto* w : words)
        if (word.equalsIgnoreCase (w))
            return true;
    return false;
}

// Up to three significant digits, trailing zeros dropped: 0.15, 2.1, 39.8, 346, 3371.
juce::String significant (double v)
{
    const double magnitude = std::abs (v);
    int decimals = 0;
    if (magnitude > 0.0 && magnitude < 100.0)
        decimals = juce::jlimit (0, 4, 2 - (int) std::floor (std::log10 (magnitude)));
    auto text = decimals == 0 ? juce::String ((juce::int64) std::round (v)) : juce::String (v, decimals);
    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    // A tiny negative value rounds to "-0.0000", which trims to "-0" and is caught here.
    return text == "-0" ? juce::String ("0") : text;
}

juce::String signedDecimals (double v, int decimals)
{
    // Rounds at the given places before formatting: 1.234 at 2 places gives "+1.23".
    const double scale = std::pow (10.0, decimals);
    double rounded = std::round (v * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // no "-0.00"
    // Zero gets no sign, positive values get "+", and negative values keep the "-" that String
    // adds.
    return (rounded > 0.0 ? "+" : "") + juce::String (rounded, decimals);
}

// Finds x in 0..1 at which a monotonic law reaches the target; targets beyond
// the law's ends land on the nearer end.
template <typename Law>
float solve (Law law, double target, double low = 0.0, double high = 1.0)
{
    const double atLow = law (low), atHigh = law (high);
    const bool rising = atHigh >= atLow;
    // A target at or beyond the law's value at either end returns that end at once, without
    // bisecting.
    if (rising ? target <= atLow : target >= atLow)
        return (float) low;
    if (rising ? target >= atHigh : target <= atHigh)
        return (float) high;

    // Sixty halvings shrink a 0..1 bracket to about 1e-18, far below a float's resolution, so the
    // middle of the bracket is the answer.
    for (int i = 0; i < 60; ++i)
    {
        const double middle = 0.5 * (low + high);
        // For a falling law the comparison flips, so low still moves toward the target.
        if ((law (middle) < target) == rising)
            low = middle;
        else
            high = middle;
    }
    return (float) (0.5 * (low + high));
}

//==============================================================================
// Stage laws, in the editor's formats.
double bandDecibels (double x)   { const double u = 2.0 * x - 1.0; return 24.0 * u * u * u; }
// Band 0.75 gives 24 x 0.5^3 = +3 dB, and master 0.75 gives +6 dB. Both laws give 0 dB at 0.5.
double masterDecibels (double x) { return 24.0 * x - 12.0; }

// The text has two decimals and no space before the unit, as in "+3.00dB".
juce::String decibelText (double decibels) { return signedDecimals (decibels, 2) + "dB"; }

std::optional<double> typedDecibels (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();
    // "-inf" becomes -1e9, which both gain inverses clamp to their lowest value.
    if (lower.startsWith ("-inf"))
        return -1.0e9;
    const auto number = readNumber (text);
    // A bare number or one followed by dB, in any case, is accepted; "3 dBFS" is not.
    if (! number || (number->unit.isNotEmpty() && number->unit != "db"))
        return std::nullopt;
    return number->value;
}

juce::String panText (double x)
{
    // Both ends read 100 rather than 99 thanks to the offsets.
    if (x == 0.5)
        return "Center";
    // 0 reads "Left 100" and 0.495 reads "Left 1"; on the other side 1 reads "Right 100" and 0.501
    // reads "Right 1". Only exactly 0.5 reads "Center".
    if (x < 0.5)
        return "Left " + juce::String ((int) std::floor (100.0 - 198.0 * x));
    return "Right " + juce::String ((int) std::floor (198.0 * (x - 0.5) + 1.0));
}

std::optional<float> typedPan (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (isOneOf (trimmed, { "center", "centre", "c", "mid", "middle" }))
        return 0.5f;

    const auto number = readNumber (trimmed);
    // The number must come last: in "30 L" the unit is "l", so the text is refused.
    if (! number || number->unit.isNotEmpty())
        return std::nullopt;
    // The side is the first word, so "L 30", "left 30" and "R30" all work. A bare signed number
    // such as "-30" counts as left.
    const auto side = trimmed.upToFirstOccurrenceOf (" ", false, false).toLowerCase();
    double steps = number->value;
    if (side.startsWith ("l"))
        steps = -std::abs (steps);
    else if (side.startsWith ("r"))
        steps = std::abs (steps);
    else if (! juce::String ("+-.0123456789").containsChar (trimmed[0]))
        return std::nullopt;

    // The middle of each step of the text's floor law, so it reads back the same.
    const double n = std::round (std::abs (steps));
    // Zero steps on either side gives the centre.
    if (n < 0.5)
        return 0.5f;
    // "L 30" gives (100 - 30 - 0.5) / 198 = 0.351, which panText floors back to "Left 30". "R 30"
    // gives 0.649 and reads "Right 30". Steps beyond 100 clamp to the ends.
    const double x = steps < 0.0 ? (100.0 - n - 0.5) / 198.0 : 0.5 + (n - 0.5) / 198.0;
    return (float) juce::jlimit (0.0, 1.0, x);
}

juce::String widthText (double x)
{
    // The small allowance keeps 0.505 stored as a float (a hair under) at 101 %.
    return juce::String ((int) std::floor (200.0 * x + 1.0e-4)) + "%";
}

double crossoverHz (bool lowMid, double x)
{
    // A power of the exact ratio, so the ends come out exactly.
    return lowMid ? 50.0 * std::pow (1300.0 / 50.0, x) : 1400.0 * std::pow (14000.0 / 1400.0, x);
}

juce::String crossoverText (bool lowMid, double x)
{
    // Cut (not rounded) to a tenth of a hertz, at most six significant digits.
    char text[32];
    // 254.95 Hz prints as "254.9Hz", and the top of mid/high prints as "14000Hz".
    std::snprintf (text, sizeof (text), "%gHz", std::floor (10.0 * crossoverHz (lowMid, x)) * 0.1);
    return text;
}

std::optional<double> typedHertz (const juce::String& text)
{
    auto number = readNumber (text);
    if (! number)
        return std::nullopt;
    // "1.2k" and "1.2 kHz" both give 1200.
    if (number->unit == "khz" || number->unit == "k")
        return number->value * 1000.0;
    if (number->unit.isEmpty() || number->unit == "hz")
        return number->value;
    return std::nullopt;
}

std::optional<float> onOffValue (const juce::String& text)
{
    const auto word = text.trim();
    // "1" and "0" count as words here, so "2" or "0.5" is refused.
    if (isOneOf (word, { "on", "yes", "true", "1", "enabled" }))
        return 1.0f;
    if (isOneOf (word, { "off", "no", "false", "0", "disabled" }))
        return 0.0f;
    return std::nullopt;
}

//==============================================================================
// Effect knobs: what each knob of each type sets, in the effect's own terms.
enum class Unit { none, percent, hertz, milliseconds, decibels, semitones, ratio, degrees, note, vowel, pan };

// One knob's value in one unit. off marks a position whose text is "Off" whatever the value.
struct Reading
{
    Unit unit = Unit::none;
    double value = 0.0;
    bool off = false; // the knob's end that switches the stage off
};

// skew20 runs from 0 to 1 with a slow start, so 0.5 gives about 0.18. exponential gives low at 0,
// high at 1 and their geometric mean at 0.5.
double skew20 (double x)               { return (std::pow (20.0, x) - 1.0) / 19.0; }
double exponential (double x, double low, double high) { return low * std::pow (high / low, x); }
// hicutHz falls from 18000 Hz at 0 to 100 Hz at 1.
double hicutHz (double x)              { return 18000.0 - (1.0 - skew20 (1.0 - x)) * 17900.0; }

// Free delay time in ms, and the synced note (index into noteNames).
double freeDelayMs (double x, double maxSeconds) { return 1000.0 * std::min (4.0, exponential (x, 0.03, maxSeconds)); }
// 0 gives 13 ("1/32"), 0.5 gives 7 ("1/8") and 1 gives 1 ("1/2"). The float arithmetic sets where
// each step falls.
int syncNoteIndex (double x) { return (int) (13.0f - 12.0f * (float) x); }

const char* const noteNames[] = { "1/1", "1/2", "1/4 dotted", "1/2 triplet", "1/4", "1/8 dotted", "1/4 triplet",
                                  "1/8", "1/16 dotted", "1/8 triplet", "1/16", "1/32 dotted", "1/16 triplet", "1/32" };

Reading percentOf (double amount) { return { Unit::percent, 100.0 * amount }; }

Reading delayTime (double x, double maxSeconds, bool synced)
{
    // With the first button on, the reading is a note name, clamped to the 14 entries.
    if (synced)
        return { Unit::note, (double) juce::jlimit (0, 13, syncNoteIndex (x)) };
    // Free times start at 30 ms and rise to maxSeconds: 4 s for Delay and 1 s for EnvDelay and
    // PingPong.
    return { Unit::milliseconds, freeDelayMs (x, maxSeconds) };
}

double pitchRatio (double amount, bool up, bool detune, double upDetune)
{
    // A full amount gives ratio 2 up or 0.5 down. Detune narrows this to 1 + upDetune up and 0.9
    // down.
    if (up)
        return detune ? 1.0 + upDetune * amount : 1.0 + amount;
    return detune ? 1.0 - 0.100000024 * amount : 1.0 - 0.5 * amount;
}

double compressorRatio (double x)
{
    // Reads 1:1 at 0 and about 56:1 at 1.
    const double v = std::log (1.0 + 100.0 * 0.92 * (std::pow (20.0, x) - 1.0) / 19.0);
    return 1.0 / (1.0 - v / std::log (101.0));
}

Reading readKnob (const SlotContext& slot, int knob, double x)
{
    const auto& b = slot.buttons;
    const int type = EffectCatalogue::selectableType (slot.type);
    // type x 8 + knob gives each type a block of eight cases, so Ring Mod, type 11, uses 88 to 91.
    // Knobs without a case fall through to the shared readings below.
    switch (type * 8 + knob)
    {
        // Delay
        case 8:  return delayTime (x, 4.0, b[0]);
        case 9:  return percentOf (std::sqrt (x));
        // The knob is Off at exactly 0; above that the cut falls from near 18 kHz to 300 Hz at 1.
        case 10: return x > 0.0 ? Reading { Unit::hertz, 18000.0 - 17700.0 * (1.0 - skew20 (1.0 - x)) } : Reading { Unit::hertz, 18000.0, true };
        case 11: return { Unit::pan, x };
        case 12: return percentOf (x);
        // EnvDelay
        case 16: return delayTime (x, 1.0, b[0]);
        // The second button turns the amount negative.
        case 17: return percentOf ((b[1] ? -1.0 : 1.0) * skew20 (x));
        case 18: return percentOf (std::sqrt (x));
        case 19: return { Unit::pan, x };
        case 20: return percentOf (x);
        // PingPong: the offset scales one side's time against the other's
        case 24: return delayTime (x, 1.0, b[0]);
        // Runs from 10 % at 0 to 199 % at 1.
        case 25: return percentOf (1.89 * x + 0.1);
        case 26: return percentOf (x);
        // With the fourth button off, this knob reads Off at every position.
        case 27: return b[3] ? Reading { Unit::hertz, exponential (x, 300.0, 5000.0) } : Reading { Unit::hertz, exponential (x, 300.0, 5000.0), true };
        case 28: return percentOf (x);
        // Reverb
        case 32: return { Unit::milliseconds, exponential (x, 1.0, 500.0) };
        case 33: return percentOf (0.68 * std::sqrt (x) + 0.3);
        // Falls from 1900 Hz at 0 to 800 Hz at 1.
        case 34: return { Unit::hertz, 800.0 + 1100.0 * (1.0 - (std::pow (8.0, x) - 1.0) / 7.0) };
        case 35: return percentOf (x);
        // Chorus, Flanger, Phaser
        case 40: return { Unit::hertz, exponential (x, 0.15, 0.75) };
        case 41: return percentOf (skew20 (x));
        case 42: return percentOf (0.4 * x + 0.1);
        case 48: return { Unit::hertz, exponential (x, 0.05, 10.0) };
        case 49: return percentOf (skew20 (x));
        case 50: return percentOf (0.77 * (1.0 - skew20 (1.0 - x)) + 0.2);
        case 56: return { Unit::hertz, exponential (x, 0.05, 20.0) };
        case 57: return percentOf (skew20 (x));
        case 58: return percentOf (0.87 * (1.0 - skew20 (1.0 - x)) + 0.1);
        // Comb
        case 64: return { Unit::hertz, exponential (x, 0.05, 20.0) };
        case 65: return percentOf (0.8 * skew20 (x) + 0.2);
        case 66: return { Unit::milliseconds, exponential (x, 3.0, 30.0) };
        case 67: return percentOf (0.495 * (1.0 - skew20 (1.0 - x)) + 0.5);
        // Tremolo/Pan
        case 72: return { Unit::hertz, exponential (x, 0.1, 12.0) };
        // Matches the Tremolo/Pan depth law: 65 % at 0 and 100 % at 1.
        case 73: return percentOf (std::pow (0.65, 1.0 - x));
        // Random Pan
        case 80: return { Unit::hertz, exponential (x, 0.1, 20.0) };
        case 81: return percentOf (0.9 * x + 0.1);
        // Ring Mod
        case 88: return { Unit::hertz, exponential (x, 10.0, 1000.0) };
        // 0 to +12 dB, the same law as SpectralMix's Gain knob.
        case 90: return { Unit::decibels, 12.0 * x };
        case 91: return percentOf (x);
        // Formant
        case 96: return { Unit::hertz, exponential (x, 0.05, 8.0) };
        case 97: return percentOf (skew20 (x));
        // x x 4 is truncated, so each vowel takes a quarter of the travel and 1 alone reaches the
        // fifth.
        case 98: return { Unit::vowel, (double) juce::jlimit (0, 4, (int) ((float) x * 4.0f)) };
        // Freq Shift: the offset runs the right carrier up to half a cycle from the left
        case 104: return x > 0.0 ? Reading { Unit::hertz, exponential (x, 10.0, 200.0) } : Reading { Unit::hertz, 10.0, true };
        case 105: return { Unit::degrees, 180.0 * x };
        case 106: return percentOf (0.5 * std::sqrt (x));
        // Pitch Shift: Button1 narrows the shift to a detune, Button2 turns it down
        case 112:
        case 113:
        {
            // The amount is clamped to at least 0.001, so knob 0 gives a shift too small to show,
            // reading +0.0 st.
            const double amount = juce::jlimit (0.001, 1.0, skew20 (x));
            // The second knob reads 0 % to 30 %.
            const double offsetFactor = knob == 1 ? x * 0.29999995 + 1.0 : 1.0;
            if (knob == 0)
                return { Unit::semitones, 12.0 * std::log2 (pitchRatio (amount, ! b[1], b[0], 0.07000005)) };
            return percentOf (offsetFactor - 1.0);
        }
        case 114: return { Unit::decibels, 12.0 * x };
        case 115: return percentOf (x);
        // Clipper
        case 120: return { Unit::decibels, 20.0 * std::log10 (0.9 * x + 0.1) };
        case 121: return percentOf ((b[1] ? -0.33 : 0.33) * skew20 (x));
        case 122: return { Unit::hertz, hicutHz (x) };
        case 123: return { Unit::decibels, 16.0 * x };
        // Lofi
        case 128: return { Unit::hertz, exponential (x, 0.05, 10.0) };
        case 129: return percentOf (0.9 * skew20 (x));
        case 130: return percentOf (skew20 (x));
        case 131: return { Unit::hertz, hicutHz (x) };
        // OverDrive
        case 136: return percentOf (skew20 (x));
        // Rises to about +32 dB, a factor of 40, at 1.
        case 137: return { Unit::decibels, 20.0 * std::log10 (39.0 * skew20 (x) + 1.0) };
        case 138: return { Unit::hertz, hicutHz (x) };
        case 139: return percentOf (x);
        // Compressor
        case 144: return { Unit::decibels, 66.0 * x - 60.0 };
        case 145: return { Unit::ratio, compressorRatio (x) };
        case 146: return { Unit::milliseconds, exponential (x, 0.3, 100.0) };
        case 147: return { Unit::milliseconds, exponential (x, 5.0, 1000.0) };
        case 148: return { Unit::decibels, 16.0 * x };
        // EnvShaper: Button2 and Button3 turn boosts into cuts
        case 152: return percentOf ((b[1] ? -1.0 : 1.0) * x);
        case 153: return percentOf ((b[2] ? -1.0 : 1.0) * x);
        case 154: return { Unit::decibels, 12.0 * x };
        case 155: return percentOf (x);
        // Gate
        case 160: return { Unit::decibels, 66.0 * x - 60.0 };
        case 161: return { Unit::milliseconds, exponential (x, 0.5, 500.0) };
        case 162: return { Unit::milliseconds, exponential (x, 10.0, 1500.0) };
        case 163: return { Unit::decibels, 16.0 * x };
        case 164: return percentOf (x);
        default: break;
    }

    // Shared by the modulation effects: make-up gain, dry/wet, and the
    // shape and smoothing knobs that have no physical unit.
    if (! usesKnob (type, knob))
        return {};
    // A knob the type marks "---" has no reading. Every other knob reads as a percentage unless
    // its caption is exactly "Gain", which reads 0 to +12 dB.
    const juce::String label = EffectCatalogue::entries()[(size_t) type].knobLabels[(size_t) knob];
    if (label == "Gain")
        return { Unit::decibels, 12.0 * x };
    return percentOf (x);
}

juce::String readingText (const Reading& r)
{
    // Off takes precedence over any value or unit.
    if (r.off)
        return "Off";
    switch (r.unit)
    {
        case Unit::percent:      return juce::String ((int) std::round (r.value)) + " %";
        // Below 1000 Hz the reading keeps three significant digits, as in "0.15 Hz"; from 1000 Hz
        // up it is whole hertz, as in "3371 Hz".
        case Unit::hertz:        return r.value >= 1000.0 ? juce::String ((int) std::round (r.value)) + " Hz" : significant (r.value) + " Hz";
        // From 1000 ms up the reading is in seconds, so 4000 ms reads "4 s".
        case Unit::milliseconds: return r.value >= 1000.0 ? significant (r.value / 1000.0) + " s" : significant (r.value) + " ms";
        case Unit::decibels:     return signedDecimals (r.value, 1) + " dB";
        case Unit::semitones:    return signedDecimals (r.value, 1) + " st";
        case Unit::ratio:        return significant (r.value) + ":1";
        case Unit::degrees:      return juce::String ((int) std::round (r.value)) + juce::String::fromUTF8 ("\xc2\xb0");
        // Here value holds an index into noteNames rather than a quantity.
        case Unit::note:         return noteNames[(size_t) r.value];
        // Vowels are shown numbered 1 to 5.
        case Unit::vowel:        return juce::String ((int) r.value + 1);
        case Unit::pan:          return panText (r.value);
        case Unit::none:         break;
    }
    // Unit::none falls through to the em dash.
    return unused;
}

juce::String knobLabel (int type, int knob)
{
    // The type goes through selectableType, as in readKnob, so captions and readings come from the
    // same catalogue entry.
    return EffectCatalogue::entries()[(size_t) EffectCatalogue::selectableType (type)].knobLabels[(size_t) knob];
}

// The typed value in the reading's unit, or nothing when the unit does not fit.
std::optional<double> typedInUnit (Unit unit, const TypedNumber& n)
{
    // readNumber has already lowered the unit and removed its spaces, so "350 MS" and "0.35 s"
    // both give 350 ms.
    const auto& u = n.unit;
    const bool bare = u.isEmpty();
    switch (unit)
    {
        case Unit::percent:      if (bare || u == "%") return n.value;
                                 break;
        case Unit::hertz:        if (bare || u == "hz") return n.value;
                                 if (u == "khz" || u == "k") return n.value * 1000.0;
                                 break;
        case Unit::milliseconds: if (bare || u == "ms") return n.value;
                                 if (u == "s" || u == "sec") return n.value * 1000.0;
                                 break;
        case Unit::decibels:     if (bare || u == "db") return n.value;
                                 break;
        case Unit::semitones:    if (bare || u == "st" || u == "semitones") return n.value;
                                 break;
        // In "4:1" the unit left after the number is ":1".
        case Unit::ratio:        if (bare || u == ":1") return n.value;
                                 break;
        case Unit::degrees:      if (bare || u == juce::String::fromUTF8 ("\xc2\xb0") || u == "deg") return n.value;
                                 break;
        // A vowel takes only a bare number.
        case Unit::vowel:        if (bare) return n.value;
                                 break;
        case Unit::note: case Unit::pan: case Unit::none: break;
    }
    return std::nullopt;
}

std::optional<float> typedKnob (const SlotContext& slot, int knob, const juce::String& typed)
{
    // A knob the current type leaves unused refuses any text.
    if (! usesKnob (EffectCatalogue::selectableType (slot.type), knob))
        return std::nullopt;

    // The caption may be typed back with the value ("Time 350 ms").
    auto text = typed.trim();
    const auto label = knobLabel (slot.type, knob);
    // The caption must be followed by a space, and case is ignored.
    if (text.startsWithIgnoreCase (label + " "))
        text = text.substring (label.length()).trim();

    // Only the unit is used from this reading. For each knob the unit depends on the slot's
    // buttons, not on x.
    const auto reading = readKnob (slot, knob, 0.5);
    const auto law = [&] (double x) { return readKnob (slot, knob, x).value; };

    if (text.equalsIgnoreCase ("off"))
    {
        // Only where the knob's end is what switches the stage off.
        if (readKnob (slot, knob, 0.0).off && ! readKnob (slot, knob, 1.0).off)
            return 0.0f;
        // Delay's hi-cut and Freq Shift's rate accept "off". PingPong's filter is Off at both ends
        // or at neither, so it refuses the word.
        return std::nullopt;
    }

    // Pan knobs use the same text law as the band pans.
    if (reading.unit == Unit::pan)
        return typedPan (text);

    if (reading.unit == Unit::note)
    {
        // The loop starts at 1 because no knob position gives "1/1", and spaces are ignored. "1/8"
        // (index 7) gives 5.5 / 12 = 0.458, which reads back as index 7.
        for (int i = 1; i < 14; ++i)
            if (text.equalsIgnoreCase (noteNames[i]) || text.removeCharacters (" ").equalsIgnoreCase (juce::String (noteNames[i]).removeCharacters (" ")))
                return (float) juce::jlimit (0.0, 1.0, (13.0 - i - 0.5) / 12.0); // the middle of the note's stretch
        return std::nullopt;
    }

    const auto number = readNumber (text);
    if (! number)
        return std::nullopt;
    const auto target = typedInUnit (reading.unit, *number);
    if (! target)
        return std::nullopt;

    // "3" gives 0.5, and 0.5 x 4 reads back as the third vowel.
    if (reading.unit == Unit::vowel)
        return (float) juce::jlimit (0.0, 1.0, (std::round (*target) - 1.0) / 4.0);

    // A knob whose end switches its stage off is solved over the rest.
    const bool offAtZero = readKnob (slot, knob, 0.0).off && ! readKnob (slot, knob, 1.0).off;
    // Starting just above 0 keeps a typed value at the knob's far end, such as 18000 Hz on Delay's
    // hi-cut, off the Off position.
    const double lowest = offAtZero ? 1.0e-6 : 0.0;
    return solve (law, *target, lowest, 1.0);
}
} // namespace

//==============================================================================
int effectTypeOf (float typeValue) noexcept
{
    // As the slot reads its type: the integer part, with a little allowance
    // for a value stored as type / 28 coming back a hair under the type.
    if (! (typeValue > 0.0f))
        return 0;
    // Type 3 stored as 3/28 can come back as 2.9999; adding 0.001 and truncating gives 3, and 3.7
    // still gives 3. NaN and negative values give 0 through the test above.
    return juce::jlimit (0, EffectCatalogue::numMenuEntries - 1, (int) (typeValue + 1.0e-3f));
}

bool isSwitch (int index) noexcept
{
    if (index < 0 || index >= numParams)
        return false;
    const auto law = lawOf (index);
    // Limit, mute, solo, bypass, slot on/off and every effect button count as toggles.
    return law == StageLaw::onOff || law == StageLaw::effectButton;
}

bool isEffectType (int index) noexcept
{
    return index >= 0 && index < numParams && lawOf (index) == StageLaw::effectType;
}

bool usesKnob (int type, int knob) noexcept
{
    type = EffectCatalogue::selectableType (type);
    // A caption of "---" marks a knob the type does not use; knob indices outside the catalogue's
    // range count as unused.
    return knob >= 0 && knob < EffectCatalogue::numKnobs
        && juce::String (EffectCatalogue::entries()[(size_t) type].knobLabels[(size_t) knob]) != "---";
}

juce::String textFor (int index, double normalised, const SlotContext& slot)
{
    // Indices outside the table give empty text.
    if (index < 0 || index >= numParams)
        return {};

    // A host may pass anything; NaN would get through the clamp.
    if (! std::isfinite (normalised))
        normalised = 0.0;
    const double x = juce::jlimit (0.0, 1.0, normalised);
    const int k = index % paramsPerBand;
    switch (lawOf (index))
    {
        case StageLaw::bandGain:    return decibelText (bandDecibels (x));
        case StageLaw::masterGain:  return decibelText (masterDecibels (x));
        case StageLaw::width:       return widthText (x);
        case StageLaw::pan:         return panText (x);
        case StageLaw::lowMidFreq:  return crossoverText (true, x);
        case StageLaw::midHighFreq: return crossoverText (false, x);
        // The type is read from the unclamped value, since effectTypeOf clamps the result itself.
        case StageLaw::effectType:  return EffectCatalogue::menuText (effectTypeOf ((float) normalised * endOf (index)));
        // Effect buttons too, whatever the type: hosts keep a switch's two
        // texts as a fixed list (LV2 scale points are written once).
        case StageLaw::onOff:
        // Any value above 0 reads "On", which matches the rule that a button is on above 0.
        case StageLaw::effectButton: return normalised > 0.0 ? "On" : "Off";
        case StageLaw::effectKnob:
        {
            const int knob = k - bandKnob1;
            if (! usesKnob (slot.type, knob))
                return unused;
            // Ring Mod's rate at 0.5 reads as its caption followed by "100 Hz".
            return knobLabel (slot.type, knob) + " " + readingText (readKnob (slot, knob, x));
        }
    }
    return {};
}

std::optional<float> valueFor (int index, const juce::String& text, const SlotContext& slot)
{
    if (index < 0 || index >= numParams)
        return std::nullopt;

    const auto trimmed = text.trim();
    switch (lawOf (index))
    {
        case StageLaw::bandGain:
            if (const auto db = typedDecibels (trimmed))
            {
                // The typed value is clamped to ±24 dB and inverted through a cube root. "+3 dB"
                // gives cbrt 0.125 = 0.5, so x = 0.75.
                const double u = std::cbrt (juce::jlimit (-24.0, 24.0, *db) / 24.0);
                return (float) juce::jlimit (0.0, 1.0, 0.5 * (u + 1.0));
            }
            return std::nullopt;
        case StageLaw::masterGain:
            if (const auto db = typedDecibels (trimmed))
                return (float) juce::jlimit (0.0, 1.0, (*db + 12.0) / 24.0);
            return std::nullopt;
        case StageLaw::width:
            if (const auto n = readNumber (trimmed); n && (n->unit.isEmpty() || n->unit == "%"))
                return (float) juce::jlimit (0.0, 1.0, n->value / 200.0);
            return std::nullopt;
        case StageLaw::pan:
            return typedPan (trimmed);
        case StageLaw::lowMidFreq:
        case StageLaw::midHighFreq:
            if (const auto hz = typedHertz (trimmed); hz && *hz > 0.0)
            {
                // The middle of the tenth of a hertz the read-out cuts to.
                const bool lowMid = lawOf (index) == StageLaw::lowMidFreq;
                // Adding 0.05 aims at the middle of the tenth of a hertz that the text cuts to, so
                // "254.9" solves for 254.95.
                return solve ([lowMid] (double x) { return crossoverHz (lowMid, x); }, *hz + 0.05);
            }
            return std::nullopt;
        case StageLaw::effectType:
        {
            for (int type = 0; type < EffectCatalogue::numMenuEntries; ++type)
                if (trimmed.equalsIgnoreCase (EffectCatalogue::menuText (type)))
                    return (float) type / endOf (index);
            // Otherwise a bare whole number picks the type, so "5" gives 5/28. "5.0", "-1" and
            // numbers past the last type are refused.
            if (const auto n = readNumber (trimmed); n && n->unit.isEmpty() && trimmed.containsOnly ("0123456789"))
                if (n->value >= 0.0 && n->value < EffectCatalogue::numMenuEntries)
                    return (float) (int) n->value / endOf (index);
            return std::nullopt;
        }
        case StageLaw::onOff:
        case StageLaw::effectButton:
            return onOffValue (trimmed);
        case StageLaw::effectKnob:
            // index % 19 minus the first knob's position gives a knob number from 0 to 4.
            return typedKnob (slot, index % paramsPerBand - bandKnob1, trimmed);
    }
    return std::nullopt;
}
} // namespace ParamText
