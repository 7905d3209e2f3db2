#pragma once

#include "dsp/AntiderivativeShaper.h"

#include <vector>

// An anti-aliased shaper whose curve may change from one block to the next.
// A curve that steps at block edges clicks, so while it moves each block is
// shaped with the last block's curve as well, by a second shaper that runs
// on from the same audio, and the two are crossfaded across the block.
//
// Curve: as for AntiderivativeShaper, plus operator== and a default curve.
template <typename Curve>
class MovingCurveShaper
{
public:
    // Allocates room for runs of up to maxSamples; not on the audio thread.
    explicit MovingCurveShaper (int maxSamples)
        : shaper (maxSamples), previousShaper (maxSamples), previousShaped ((size_t) maxSamples)
    {
    }

    // Audio thread: forgets the audio before, and the last curve with it.
    void reset() noexcept
    {
        shaper.reset();
        known = false;
    }

    // Audio thread, at a block start.
    void beginBlock (const Curve& curve) noexcept
    {
        current = curve;
        moving = known && ! (curve == previous);
        if (moving)
            previousShaper.continueFrom (shaper);
        shaper.follow (curve);
    }

    // One run of the block, samples start .. start + count of total, from
    // input to a different output.
    void process (const float* input, float* output, int start, int count, int total) noexcept
    {
        shaper.process (current, input, output, count);
        if (! moving)
            return;
        previousShaper.process (previous, input, previousShaped.data(), count);
        fadeAcrossBlock (previousShaped.data(), output, start, count, (float) total);
    }

    // Audio thread, after the block.
    void endBlock() noexcept
    {
        previous = current;
        known = true;
    }

private:
    // Shaped with the last block's curve (from) and with this one's (to,
    // overwritten), faded from the one to the other across the block.
    static void fadeAcrossBlock (const float* from, float* to, int start, int count, float total) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            const float along = (float) (start + i + 1) / total;
            to[i] = from[i] + (to[i] - from[i]) * along;
        }
    }

    AntiderivativeShaper shaper, previousShaper;
    std::vector<float> previousShaped;
    Curve current {}, previous {};
    bool known = false, moving = false;
};
