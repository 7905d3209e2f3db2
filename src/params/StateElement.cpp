#include "params/StateElement.h"
#include "params/XmlReading.h"

#include <cmath>

namespace StateElement
{
namespace
{
constexpr int identityOrder = 12345;

// The code as JUCE would read it as an integer, when that is five distinct
// digits 1 to 5; anything else, including numbers too long for an int
// (which JUCE wraps), is the identity order.
int readSlotOrder (const juce::String& text)
{
    auto position = text.getCharPointer().findEndOfWhitespace();
    while (*position == '0')
        ++position;

    int code = 0, digitsSeen = 0;
    bool seen[6] = {};
    for (; position.isDigit(); ++position)
    {
        const int digit = (int) (*position - '0');
        if (++digitsSeen > 5 || digit < 1 || digit > 5 || seen[digit])
            return identityOrder;
        seen[digit] = true;
        code = code * 10 + digit;
    }
    return digitsSeen == 5 ? code : identityOrder;
}

// 0 (A) or 1 (B); beyond that the nearer of the two.
int readSnapshotIndex (const juce::String& text)
{
    const double index = XmlReading::readNumber (text);
    return std::isnan (index) ? 0 : (int) juce::jlimit (0.0, 1.0, index);
}
} // namespace

const juce::Identifier& slotOrderAttribute (int band)
{
    static const juce::Identifier names[] = { "lowband_slotorder", "midband_slotorder", "highband_slotorder" };
    return names[band];
}

void write (juce::XmlElement& element, const ZuParamBase& parameters, const juce::String& presetName)
{
    element.setAttribute ("pluginVersion", 0);
    element.setAttribute ("presetName", presetName);

    for (int i = 0; i < ParamTable::numParams; ++i)
        element.setAttribute (ParamTable::idOf (i), (double) parameters.getNormalisedValue (i));

    for (int band = 0; band < ParamTable::numBands; ++band)
        element.setAttribute (slotOrderAttribute (band), (int) parameters.slotOrder[band].getValue());

    element.setAttribute ("snapshot_index", (int) parameters.snapshotIndex.getValue());

    if (auto snapshots = parameters.snapshotTree.createXml())
        element.addChildElement (snapshots.release());
}

bool restore (const juce::XmlElement& element, ZuParamBase& parameters, juce::String& presetName)
{
    if (! element.hasTagName (tag))
        return false;

    presetName = element.getStringAttribute ("presetName");
    parameters.snapshotIndex = readSnapshotIndex (element.getStringAttribute ("snapshot_index"));

    // A snapshot child of the wrong shape is ignored: the snapshots stay as they were.
    if (auto* child = element.getFirstChildElement())
    {
        const auto snapshots = juce::ValueTree::fromXml (*child);
        if (ZuParamBase::isValidSnapshotTree (snapshots))
            parameters.snapshotTree.copyPropertiesAndChildrenFrom (snapshots, nullptr);
    }

    for (int i = 0; i < ParamTable::numParams; ++i)
        parameters.setParameterNormalised (i, ParamTable::normalisedFromOutside (i, XmlReading::readNumber (element.getStringAttribute (ParamTable::idOf (i)))));

    for (int band = 0; band < ParamTable::numBands; ++band)
        parameters.slotOrder[band] = readSlotOrder (element.getStringAttribute (slotOrderAttribute (band)));

    return true;
}
}
