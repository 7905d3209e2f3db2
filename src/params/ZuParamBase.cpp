#include "params/ZuParamBase.h"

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
}

// JUCE 7 reaches the tree's listeners (and so the engine and the editor's
// attachments) only through the notifying setter, which also informs the host.
void ZuParamBase::setParameterNormalised (int index, float normalisedValue)
{
    if (index < 0 || index >= ParamTable::numParams || treeState == nullptr)
        return;

    if (auto* parameter = treeState->getParameter (ParamTable::idOf (index)))
        parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalisedValue));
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
