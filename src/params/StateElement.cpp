#include "params/StateElement.h"
#include "params/XmlReading.h"

#include <cmath>

namespace StateElement
{
namespace
{
constexpr int identityOrder = 12345;

double finiteOrZero (double value) { return std::isfinite (value) ? value : 0.0; }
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
    parameters.snapshotIndex = juce::jlimit (0, 1, element.getIntAttribute ("snapshot_index", 0));

    // A snapshot child of the wrong shape is ignored: the snapshots stay as they were.
    if (auto* child = element.getFirstChildElement())
    {
        const auto snapshots = juce::ValueTree::fromXml (*child);
        if (ZuParamBase::isValidSnapshotTree (snapshots))
            parameters.snapshotTree.copyPropertiesAndChildrenFrom (snapshots, nullptr);
    }

    for (int i = 0; i < ParamTable::numParams; ++i)
        parameters.setParameterNormalised (i, (float) finiteOrZero (XmlReading::readNumber (element.getStringAttribute (ParamTable::idOf (i)))));

    for (int band = 0; band < ParamTable::numBands; ++band)
        parameters.slotOrder[band] = element.getIntAttribute (slotOrderAttribute (band), identityOrder);

    return true;
}
}
