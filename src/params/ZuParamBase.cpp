/*
 * Builds the parameter layout, creates the value tree state and keeps the A/B snapshots of
 * normalised values in snapshotTree. createParameterTree must run first: until then the setters do
 * nothing, the getters return 0 and the snapshot children do not exist. Every value set here goes
 * through the tree's notifying setter, so the listener, the host and the engine all follow. The
 * snapshot methods copy live values into "snap_a" or "snap_b" and recall them through the same
 * setter.
 */
#include "params/ZuParamBase.h"
#include "params/XmlReading.h"

#include <cmath>

// Each band starts at the identity order before any state is read.
ZuParamBase::ZuParamBase()
{
    for (auto& order : slotOrder)
        order = 12345;
}

ZuParamBase::~ZuParamBase()
{
    // Listeners are only added in createParameterTree, so there is nothing to remove when the tree
    // was never made.
    if (treeState != nullptr)
        for (int i = 0; i < ParamTable::numParams; ++i)
            treeState->removeParameterListener (ParamTable::idOf (i), this);
}

// Per band, positions bandInput up to (not including) bandFxType go straight into the band group,
// and bandFxType to the band's end go into a nested slot group; master and crossover take their
// inclusive index ranges.
juce::AudioProcessorValueTreeState::ParameterLayout ZuParamBase::createParameterLayout()
{
    using namespace ParamTable;
    // Groups take the parameters in table order, so the host indices stay.
    const char* bandIds[] = { "lowband", "midband", "highband" };
    const char* bandNames[] = { "Low band", "Mid band", "High band" };
    const char* slotNames[] = { "Low effect slot", "Mid effect slot", "High effect slot" };

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int band = 0; band < numBands; ++band)
    {
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> (bandIds[band], bandNames[band], " | ");
        for (int k = bandInput; k < bandFxType; ++k)
            group->addChild (std::make_unique<ZuHostParameter> (bandIndex (band, k)));

        auto slot = std::make_unique<juce::AudioProcessorParameterGroup> (juce::String (bandIds[band]) + "_slot", slotNames[band], " | ");
        for (int k = bandFxType; k < paramsPerBand; ++k)
            slot->addChild (std::make_unique<ZuHostParameter> (bandIndex (band, k)));
        group->addChild (std::move (slot));
        layout.add (std::move (group));
    }

    auto master = std::make_unique<juce::AudioProcessorParameterGroup> ("master", "Master", " | ");
    for (int i = masterInput; i <= masterBypass; ++i)
        master->addChild (std::make_unique<ZuHostParameter> (i));
    layout.add (std::move (master));

    auto crossover = std::make_unique<juce::AudioProcessorParameterGroup> ("crossover", "Crossover", " | ");
    for (int i = lowMidFreq; i <= midHighFreq; ++i)
        crossover->addChild (std::make_unique<ZuHostParameter> (i));
    layout.add (std::move (crossover));
    return layout;
}

ParamText::SlotContext ZuParamBase::slotContextOf (int band) const
{
    using namespace ParamTable;
    ParamText::SlotContext context;
    context.type = ParamText::effectTypeOf (getParameterValue (bandIndex (band, bandFxType)));
    // A button counts as on when its raw value is above 0.
    for (int b = 0; b < 4; ++b)
        context.buttons[(size_t) b] = getParameterValue (bandIndex (band, bandButton1 + b)) > 0.0f;
    return context;
}

void ZuParamBase::createParameterTree (juce::AudioProcessor& processor)
{
    treeState = std::make_unique<juce::AudioProcessorValueTreeState> (
        processor, &undoManager, juce::Identifier ("ZU-TRIAX"), createParameterLayout());

    for (int i = 0; i < ParamTable::numParams; ++i)
    {
        treeState->addParameterListener (ParamTable::idOf (i), this);
        // The value passed is the default in the parameter's own range, as parameterChanged
        // expects.
        parameterChanged (ParamTable::idOf (i), ParamTable::defaultOf (i));

        // Effect knobs and buttons read as their slot's current type.
        const int k = i % ParamTable::paramsPerBand;
        // i % paramsPerBand is the position within the band and i / paramsPerBand the band. Only
        // band parameters (below masterInput) at or after bandKnob1 get a slot source.
        if (i < ParamTable::masterInput && k >= ParamTable::bandKnob1)
            if (auto* parameter = dynamic_cast<ZuHostParameter*> (treeState->getParameter (ParamTable::idOf (i))))
                parameter->setSlotSource ([this, band = i / ParamTable::paramsPerBand] { return slotContextOf (band); });
    }

    // A then B, the order isValidSnapshotTree checks; storeSnapshotDefaults finds them by name, so
    // they must exist first.
    snapshotTree.appendChild (juce::ValueTree (snapA), nullptr);
    snapshotTree.appendChild (juce::ValueTree (snapB), nullptr);
    storeSnapshotDefaults();
}

// JUCE 7 reaches the tree's listeners (and so the engine and the editor's
// attachments) only through the notifying setter, which also informs the host.
void ZuParamBase::setParameterNormalised (int index, float normalisedValue)
{
    // A bad index, or a call before the tree exists, is ignored.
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
    // The index changes first; the live values then go into the snapshot being left, before the
    // entered one overwrites them.
    snapshotIndex = toB ? 1 : 0;
    storeLiveValuesInto (snapshot (! toB));

    // A property missing from a restored snapshot recalls as 0.
    const auto entered = snapshot (toB);
    for (int i = 0; i < ParamTable::numParams; ++i)
        setParameterNormalised (i, ParamTable::normalisedFromOutside (i, XmlReading::readNumber (entered.getProperty (ParamTable::idOf (i), 0.0f))));
}

void ZuParamBase::copyActiveSnapshot()
{
    // Any index other than 1 counts as A.
    const bool bIsActive = (int) snapshotIndex.getValue() == 1;
    auto active = snapshot (bIsActive);
    storeLiveValuesInto (active);
    // The other snapshot takes the active one's properties, so both hold the live sound.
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
    // Only the shape is checked, not the properties; missing ones recall as 0.
    return tree.hasType ("snapshot") && tree.getNumChildren() == 2
        && tree.getChild (0).hasType (snapA) && tree.getChild (1).hasType (snapB);
}

float ZuParamBase::getParameterValue (int index) const
{
    if (index < 0 || index >= ParamTable::numParams || treeState == nullptr)
        return 0.0f;

    // The atomic raw value, in the parameter's own range.
    return treeState->getRawParameterValue (ParamTable::idOf (index))->load();
}

void ZuParamBase::resetToDefaults()
{
    if (treeState == nullptr)
        return;

    for (int band = 0; band < ParamTable::numBands; ++band)
        setParameterNormalised (ParamTable::bandIndex (band, ParamTable::bandFxType), 0.0f);

    // Effect types are set again here, to their own defaults, through the parameter directly
    // rather than setParameterNormalised.
    for (int i = 0; i < ParamTable::numParams; ++i)
        if (auto* parameter = treeState->getParameter (ParamTable::idOf (i)))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

    // Slot orders are not parameters, so they are reset apart.
    for (auto& order : slotOrder)
        order = 12345;
}
