#include "params/ZuParamBase.h"
#include "params/XmlReading.h"

#include <cmath>

ZuParamBase::ZuParamBase()
{
    for (auto& order : slotOrder)
        order = 12345;
}

ZuParamBase::~ZuParamBase()
{
    if (treeState != nullptr)
        for (int i = 0; i < ParamTable::numParams; ++i)
            treeState->removeParameterListener (ParamTable::idOf (i), this);
}

juce::AudioProcessorValueTreeState::ParameterLayout ZuParamBase::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        const auto& name = ParamTable::nameOf (i);
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { ParamTable::idOf (i), 1 },
            name,
            juce::NormalisableRange<float> (0.0f, ParamTable::endOf (i)),
            ParamTable::defaultOf (i),
            // Hosts show the display name as the unit text after the value.
            juce::AudioParameterFloatAttributes().withLabel (name)));
    }
    return layout;
}

void ZuParamBase::createParameterTree (juce::AudioProcessor& processor)
{
    treeState = std::make_unique<juce::AudioProcessorValueTreeState> (
        processor, &undoManager, juce::Identifier ("ZU-TRIAX"), createParameterLayout());

    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        treeState->addParameterListener (ParamTable::idOf (i), this);
        parameterChanged (ParamTable::idOf (i), ParamTable::defaultOf (i));
    }

    snapshotTree.appendChild (juce::ValueTree (snapA), nullptr);
    snapshotTree.appendChild (juce::ValueTree (snapB), nullptr);
    storeSnapshotDefaults();
}

// JUCE 7 reaches the tree's listeners (and so the engine and the editor's
// attachments) only through the notifying setter, which also informs the host.
void ZuParamBase::setParameterNormalised (int index, float normalisedValue)
{
    if (index < 0 || index >= ParamTable::numParams || treeState == nullptr)
        return;

    // Saved states and presets come from outside: never pass on NaN or
    // values beyond the range.
    if (auto* parameter = treeState->getParameter (ParamTable::idOf (index)))
        parameter->setValueNotifyingHost (ParamTable::normalisedFromOutside (index, normalisedValue));
}

float ZuParamBase::getNormalisedValue (int index) const
{
    if (index < 0 || index >= ParamTable::numParams || treeState == nullptr)
        return 0.0f;
    return treeState->getParameter (ParamTable::idOf (index))->getValue();
}

void ZuParamBase::storeLiveValuesInto (juce::ValueTree destination)
{
    for (int i = 0; i < ParamTable::numParams; ++i)
        destination.setProperty (ParamTable::idOf (i), getNormalisedValue (i), nullptr);
}

void ZuParamBase::compareSwitch (bool toB)
{
    snapshotIndex = toB ? 1 : 0;
    storeLiveValuesInto (snapshot (! toB));

    // A property missing from a restored snapshot recalls as 0.
    const auto entered = snapshot (toB);
    for (int i = 0; i < ParamTable::numParams; ++i)
        setParameterNormalised (i, ParamTable::normalisedFromOutside (i, XmlReading::readNumber (entered.getProperty (ParamTable::idOf (i), 0.0f))));
}

void ZuParamBase::copyActiveSnapshot()
{
    const bool bIsActive = (int) snapshotIndex.getValue() == 1;
    auto active = snapshot (bIsActive);
    storeLiveValuesInto (active);
    snapshot (! bIsActive).copyPropertiesFrom (active, nullptr);
}

void ZuParamBase::storeSnapshotDefaults()
{
    for (const bool b : { false, true })
    {
        auto destination = snapshot (b);
        for (int i = 0; i < ParamTable::numParams; ++i)
            destination.setProperty (ParamTable::idOf (i), ParamTable::defaultOf (i) / ParamTable::endOf (i), nullptr);
    }
}

bool ZuParamBase::isValidSnapshotTree (const juce::ValueTree& tree)
{
    return tree.hasType ("snapshot") && tree.getNumChildren() == 2
        && tree.getChild (0).hasType (snapA) && tree.getChild (1).hasType (snapB);
}

float ZuParamBase::getParameterValue (int index) const
{
    if (index < 0 || index >= ParamTable::numParams || treeState == nullptr)
        return 0.0f;

    return treeState->getRawParameterValue (ParamTable::idOf (index))->load();
}

void ZuParamBase::resetToDefaults()
{
    if (treeState == nullptr)
        return;

    for (int band = 0; band < ParamTable::numBands; ++band)
        setParameterNormalised (ParamTable::bandIndex (band, ParamTable::bandFxType), 0.0f);

    for (int i = 0; i < ParamTable::numParams; ++i)
        if (auto* parameter = treeState->getParameter (ParamTable::idOf (i)))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    for (auto& order : slotOrder)
        order = 12345;
}
