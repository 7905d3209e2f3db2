#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Two working snapshots of the whole sound, A and B. The snapshot tree holds
// one property per parameter ID (its normalised value) in "snap_a" and
// "snap_b"; the index says which one is live.
class ZuAB_CompareHandler
{
public:
    virtual ~ZuAB_CompareHandler() = default;

    // Stores the live sound into the snapshot being left and recalls the other.
    virtual void compareSwitch (bool toB) = 0;
    // Makes both snapshots equal to the live sound.
    virtual void copyActiveSnapshot() = 0;
    virtual void storeSnapshotDefaults() = 0;

    juce::Value snapshotIndex { juce::var (0) };
    juce::ValueTree snapshotTree { "snapshot" };

    static inline const juce::Identifier snapA { "snap_a" }, snapB { "snap_b" };
};
