#pragma once

#include "bands/CrossoverSection.h"
#include "dsp/Float4.h"

// The stereo three-band split in eight lanes, for CPUs with AVX2 only
// (cpuHasAvx2()): the same arithmetic in every lane as the four-lane loop,
// so the same bits, in about four fifths of the time.
//
// The stages go in with the four-lane layout: the first stage's two channels
// twice over, the second stage's mid/high section (lanes 0-1) and the low
// band's allpass (lanes 2-3); they come out stepped by the block.
namespace ThreeBandSplitWide
{
using StageLanes = CrossoverSection::Filter<Float4>;

// How many samples the first stage runs ahead of the second; a block must be
// longer than this.
constexpr int skew = 2;

void split (StageLanes& firstStage, StageLanes& secondStage, const float* const* input, float* const* low,
            float* const* mid, float* const* high, int numSamples) noexcept;
} // namespace ThreeBandSplitWide
