/*
 * Turns sample peaks into a count of lit segments and draws that count from two prebuilt pictures.
 * On the meter thread, process() folds each buffered block into a running peak and, every
 * holdBlockLength samples, raises the atomic held level. On the message thread, tick() turns that
 * level into decibels and then into litSegments, decays the level, and asks for a repaint when the
 * count or the pictures have changed. resized() rebuilds the lit and unlit pictures, and paint()
 * shows the lit one with the unlit one laid over the rows above the lit height.
 */
#include "editor/SegmentedMeter.h"

#include "editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

SegmentedMeter::SegmentedMeter() = default;

void SegmentedMeter::process()
{
    // The block's peak joins the running peak before the samples are counted, so a hold period
    // that ends inside this block carries it.
    const float blockPeak = *std::max_element (buffer.begin(), buffer.begin() + numBufferedSamples);
    runningPeak = std::max (runningPeak, blockPeak);

    for (int i = 0; i < numBufferedSamples; ++i)
    {
        if (++sampleCounter < holdBlockLength)
            continue;

        // Only ever raises the level; the message thread may be decaying it meanwhile.
        float held = heldLevel.load();
        // A failed exchange reloads held with the other thread's value, and the loop stops once
        // the stored level is at least runningPeak.
        while (runningPeak > held && ! heldLevel.compare_exchange_weak (held, runningPeak)) {}

        runningPeak = 0.0f;
        sampleCounter = 0;
    }
}

void SegmentedMeter::tick()
{
    float held = heldLevel.load();
    // A held level of 1.0 is 0 dB and gives 0 / 3 + 14 = 14 segments. Silence gives -999 dB, which
    // is far below zero segments, and the max turns that into 0.
    const float decibels = held > 0.0f ? 20.0f * std::log10 (held) : -999.0f;
    litSegments = std::max (0, EditorGeometry::nearest (decibels / decibelsPerSegment
                                                        + (float) (totalSegments - topSegments)));

    // If process() raises the level between the load and this exchange, the exchange fails and
    // reloads held, so the newer value is the one decayed by 0.9.
    while (! heldLevel.compare_exchange_weak (held, std::max (0.0f, held * decayPerTick))) {}

    // A rebuild sets imagesStale and paint clears it, so a resize forces one repaint even when the
    // count stays the same.
    if (litSegments != previousLitSegments || imagesStale)
        repaint();
    previousLitSegments = litSegments;
}

void SegmentedMeter::resized()
{
    renderSegmentImages();
}

void SegmentedMeter::renderSegmentImages()
{
    const int width = getWidth(), height = getHeight();
    // A zero-sized component gets null pictures, and paint() then draws only the background.
    if (width <= 0 || height <= 0)
    {
        litImage = unlitImage = {};
        return;
    }

    litImage = juce::Image (juce::Image::ARGB, width, height, true);
    unlitImage = juce::Image (juce::Image::ARGB, width, height, true);

    const auto green = EditorGeometry::brightened (juce::Colour (0xFF008000), 0.8f);
    const auto orange = EditorGeometry::brightened (juce::Colour (0xFFFFA500), 0.4f);
    const auto red = EditorGeometry::brightened (juce::Colour (0xFFFF0000), 0.4f);

    juce::Graphics lit (litImage), unlit (unlitImage);
    const float bottom = (float) height - 1.0f;
    // Segment 1 is the lowest, with its top one segment height above bottom; segment totalSegments
    // reaches the top row.
    const float segmentHeight = bottom / (float) totalSegments;

    for (int segment = 1; segment <= totalSegments; ++segment)
    {
        const float top = bottom - (float) segment * segmentHeight;
        const juce::Rectangle<float> area (1.0f, top, (float) width - 2.0f, segmentHeight);

        // With 10, 4 and 2 segments, segments 1 to 10 are green, 11 to 14 orange, and 15 and 16
        // red.
        lit.setColour (segment <= bottomSegments ? green
                       : segment <= bottomSegments + middleSegments ? orange : red);
        lit.fillRect (area);
        unlit.setColour (juce::Colour (unlitColour));
        unlit.fillRect (area);

        for (auto* g : { &lit, &unlit })
        {
            g->setColour (juce::Colours::black);
            // A black line on each segment's top edge separates it from the next one, drawn the
            // same way on both pictures so that they line up.
            g->drawLine (0.0f, top, (float) width - 1.0f, top);
        }
    }

    for (auto* g : { &lit, &unlit })
    {
        g->setColour (juce::Colours::black);
        g->drawRect (0, 0, width, height);
    }

    imagesStale = true;
}

void SegmentedMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF121212));
    if (litImage.isNull())
        return;

    g.drawImageAt (litImage, 0, 0);

    // The unlit picture covers everything above the lit part, which grows from the bottom.
    const int unlitRows = getHeight() - EditorGeometry::nearest ((float) litSegments / (float) totalSegments
                                                                 * (float) litImage.getHeight());
    // A 161-row picture with 4 of 16 segments lit keeps about 40 rows at the bottom lit and covers
    // the top 121 rows with the unlit picture; when the lit height fills the picture, nothing is
    // covered.
    if (unlitRows > 0)
        g.drawImage (unlitImage, 0, 0, getWidth(), unlitRows, 0, 0, unlitImage.getWidth(), unlitRows);

    imagesStale = false;
}
