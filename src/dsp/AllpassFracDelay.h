#pragma once

#include "dsp/Float4.h"
#include "dsp/ZeroedSampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Delay line with a first-order allpass fractional read, for delays whose
// time moves (glides, chorus, flanger).
// The allpass coefficient is 1 - fraction, not the textbook
// (1 - f) / (1 + f): every modulated effect here was voiced with this read.
// A side effect: at whole-sample delays the pole sits at -1, so a read that
// starts in step with the line (as after clear()) stays exact, but an error
// carried over from a fractional read rings at Nyquist instead of dying out.
//
// Per sample, read first and then write: a delay of n reads the sample
// written n calls ago.
class AllpassFracDelay
{
public:
    // Prepare time only: the one place this block allocates.
    void allocate (float maxSeconds, float sampleRate)
    {
        // Two slots at least, so the two taps of a read are always distinct.
        const int newLength = std::max (2, (int) std::floor (maxSeconds * sampleRate));
        if (newLength == length)
        {
            clear();
            return;
        }
        length = newLength;
        buffer.allocate ((size_t) length);
        writePos = 0;
        wrapped = false;
        previousOutput = 0.0f;
    }

    // Zeroes only what was written since the last clear: hosts prepare
    // often, and a band keeps several seconds-long lines of which most
    // never ran. Writes restart at slot 0, so that part is always a prefix.
    void clear() noexcept
    {
        std::fill (buffer.data(), buffer.data() + (wrapped ? length : writePos), 0.0f);
        writePos = 0;
        wrapped = false;
        previousOutput = 0.0f;
    }

    int getLength() const noexcept { return length; }

    // delaySamples is clamped to [0, length - 1] so both taps stay inside the
    // ring whatever a modulation overshoot or a rate change asks for (NaN reads
    // as 0). Below 1 the first tap is the slot about to be overwritten, i.e. the
    // oldest sample; callers keep delays of at least one sample.
    float readFractional (float delaySamples) noexcept
    {
        return readFractional (delaySamples, previousOutput);
    }

    // The same read with a caller-held interpolator memory, for lines read by
    // several taps at once: each tap needs its own, or they smear into each other.
    float readFractional (float delaySamples, float& tapState) const noexcept
    {
        return read<false> (delaySamples, 0.0f, tapState);
    }

    // The same read moved towards plain linear interpolation by linearShare
    // (0: the allpass read above, 1: linear). For a delay that moves by a good
    // part of a sample every sample: the allpass recursion then no longer
    // matches the taps it reads and adds energy, mostly near Nyquist, which a
    // feedback loop near 1 turns into a runaway. Linear interpolation only
    // ever weighs two stored samples, so it cannot add any.
    float readBlended (float delaySamples, float linearShare) noexcept
    {
        return read<false> (delaySamples, linearShare, previousOutput);
    }

    float readBlended (float delaySamples, float linearShare, float& tapState) const noexcept
    {
        return read<false> (delaySamples, linearShare, tapState);
    }

    // The blended read, except that a whole-sample delay returns the sample
    // itself and brings the interpolator back in step, so an error left by
    // earlier fractional reads cannot ring on at Nyquist. For lines whose
    // delay comes to rest on whole samples, such as a finished glide.
    float readBlendedSettling (float delaySamples, float linearShare) noexcept
    {
        return read<true> (delaySamples, linearShare, previousOutput);
    }

    // The interpolation every read does, for one line or for several side by
    // side in vector lanes (the same arithmetic in each lane): the allpass
    // read between the newer and the older ring value, the linear read, part
    // of the one blended into the other, and the memory the next read takes,
    // offset to keep the feedback term out of denormals in silence.
    template <typename Value>
    static Value allpassBetween (Value eta, Value newer, Value older, Value tapState) noexcept
    {
        return eta * newer + older - eta * tapState;
    }
    template <typename Value>
    static Value linearBetween (Value eta, Value newer, Value older) noexcept
    {
        return eta * newer + (1.0f - eta) * older;
    }
    template <typename Value>
    static Value blendTowards (Value y, Value linear, Value share) noexcept
    {
        return y + share * (linear - y);
    }
    template <typename Value>
    static Value nextTapState (Value y) noexcept
    {
        return y + 1.0e-25f;
    }

    // The linear share for a read that moves by `samplesPerSample` against a
    // fixed delay: none up to 0.05 (slow LFO sweeps keep the allpass read and
    // its sound), all of it from 0.25 on.
    static float linearShareAtSpeed (float samplesPerSample) noexcept
    {
        return std::clamp ((samplesPerSample - allpassUpTo) / (linearFrom - allpassUpTo), 0.0f, 1.0f);
    }

    // The same four at a time, std::clamp lane by lane (NaN passes through).
    static Float4 linearShareAtSpeed (Float4 samplesPerSample) noexcept
    {
        Float4 share = (samplesPerSample - allpassUpTo) / (linearFrom - allpassUpTo);
        share = share < 0.0f ? Float4 {} : share;
        return 1.0f < share ? Float4 { 1.0f, 1.0f, 1.0f, 1.0f } : share;
    }

    void write (float x) noexcept
    {
        if (length == 0)
            return;

        buffer[(size_t) writePos] = x;
        if (++writePos >= length)
        {
            writePos = 0;
            wrapped = true;
        }
    }

    // The ring's place and the interpolator memory held in locals for one
    // block, so a per-sample loop keeps them in registers: its stores into
    // the ring could otherwise alias the line's own members and force a
    // reload of each every sample. Reads and writes are the line's own.
    class Cursor
    {
    public:
        float readFractional (float delaySamples) noexcept
        {
            return AllpassFracDelay::read<false> (data, length, writePos, delaySamples, 0.0f, tapState);
        }

        float readBlended (float delaySamples, float linearShare) noexcept
        {
            return AllpassFracDelay::read<false> (data, length, writePos, delaySamples, linearShare, tapState);
        }

        float readBlendedSettling (float delaySamples, float linearShare) noexcept
        {
            return AllpassFracDelay::read<true> (data, length, writePos, delaySamples, linearShare, tapState);
        }

        // A read whose place placeTaps worked out ahead.
        float readPlaced (int whole, float eta, float linearShare) noexcept
        {
            return AllpassFracDelay::readPlaced<false> (data, length, writePos, whole, eta, linearShare, tapState);
        }

        // The same with a caller-held interpolator memory, for a line read by
        // several taps (see readFractional).
        float readPlaced (int whole, float eta, float linearShare, float& ownTapState) const noexcept
        {
            return AllpassFracDelay::readPlaced<false> (data, length, writePos, whole, eta, linearShare, ownTapState);
        }

        int getLength() const noexcept { return length; }

        // The two ring values a read placed `whole` samples back
        // interpolates between, and the interpolator memory, for loops that
        // do the interpolation themselves, several lines side by side in
        // vector lanes. The line must not be empty.
        void tapsAt (int whole, float& newer, float& older) const noexcept
        {
            int newerSlot = 0, olderSlot = 0;
            tapSlots (length, writePos, whole, newerSlot, olderSlot);
            newer = data[newerSlot];
            older = data[olderSlot];
        }
        float getTapState() const noexcept { return tapState; }
        void setTapState (float memory) noexcept { tapState = memory; }

        void write (float x) noexcept
        {
            if (length == 0)
                return;

            data[writePos] = x;
            if (++writePos >= length)
            {
                writePos = 0;
                wrapped = true;
            }
        }

    private:
        friend class AllpassFracDelay;
        Cursor (float* ring, int ringLength, int position, bool hasWrapped, float memory) noexcept
            : data (ring), length (ringLength), writePos (position), wrapped (hasWrapped), tapState (memory) {}

        float* data;
        int length, writePos;
        bool wrapped;
        float tapState;
    };

    // placeTap below, lane by lane, for four or eight lanes (inlined, so an
    // AVX2 caller compiles it as AVX2).
    template <typename Floats, typename Ints>
    __attribute__ ((always_inline)) static void placeTapLanes (const Floats& delaySamples, float maxDelay, Ints& whole,
                                                               Floats& eta) noexcept
    {
        Floats delay = delaySamples >= 0.0f ? delaySamples : Floats {};
        delay = delay > maxDelay ? Floats {} + maxDelay : delay;
        whole = __builtin_convertvector (delay, Ints);
        eta = 1.0f - (delay - __builtin_convertvector (whole, Floats));
    }

    // Where reads of delaySamples land in a ring of ringLength, four at a
    // time: the newer tap's distance back from the write position and the
    // allpass coefficient, exactly as a read works them out. For delays that
    // do not depend on the signal, so a loop can place all its reads ahead
    // of the recursion and read with Cursor::readPlaced.
    static void placeTaps (const float* delaySamples, int numSamples, int ringLength, int* whole, float* eta) noexcept
    {
        const float maxDelay = (float) (ringLength - 1);
        int i = 0;
        for (; i + 4 <= numSamples; i += 4)
        {
            Int4 wholeLanes;
            Float4 etaLanes;
            placeTapLanes (loadFloat4 (delaySamples + i), maxDelay, wholeLanes, etaLanes);
            storeFloat4 (eta + i, etaLanes);
            std::memcpy (whole + i, &wholeLanes, sizeof (wholeLanes));
        }
        for (; i < numSamples; ++i)
            placeTap (delaySamples[i], ringLength, whole[i], eta[i]);
    }

    Cursor startBlock() noexcept { return { buffer.data(), length, writePos, wrapped, previousOutput }; }

    void finishBlock (const Cursor& cursor) noexcept
    {
        writePos = cursor.writePos;
        wrapped = cursor.wrapped;
        previousOutput = cursor.tapState;
    }

    // A run of plain allpass reads (as readFractional) at one delay, each
    // followed by one write, for lines whose delay only changes between runs.
    // The positions and the interpolator memory live in the run object, so a
    // loop keeps them in registers instead of going through memory every
    // sample. Take it with beginFixedDelayRun, then per sample read() and
    // write(), and hand it back with endFixedDelayRun; the line is the same
    // as after as many readFractional/write pairs.
    class FixedDelayRun
    {
    public:
        float read() noexcept
        {
            const float y = allpassBetween (eta, data[newer], data[older], tapState);
            tapState = nextTapState (y);
            return y;
        }

        // As readBlendedSettling at this delay with no linear share: a
        // whole-sample delay returns the stored sample itself.
        float readSettling() noexcept
        {
            const float y = eta == 1.0f ? data[newer] : allpassBetween (eta, data[newer], data[older], tapState);
            tapState = nextTapState (y);
            return y;
        }

        void write (float x) noexcept
        {
            data[writePos] = x;
            if (++writePos == length)
            {
                writePos = 0;
                wrapped = true;
            }
            if (++newer == length)
                newer = 0;
            if (++older == length)
                older = 0;
        }

    private:
        friend class AllpassFracDelay;
        float* data = nullptr;
        size_t length = 0, writePos = 0, newer = 0, older = 0;
        float eta = 1.0f, tapState = 0.0f;
        bool wrapped = false;
    };

    // The line must be allocated.
    FixedDelayRun beginFixedDelayRun (float delaySamples) noexcept
    {
        int whole = 0, newer = 0, older = 0;
        float eta = 1.0f;
        placeTap (delaySamples, length, whole, eta);
        tapSlots (length, writePos, whole, newer, older);
        FixedDelayRun run;
        run.data = buffer.data();
        run.length = (size_t) length;
        run.writePos = (size_t) writePos;
        run.newer = (size_t) newer;
        run.older = (size_t) older;
        run.eta = eta;
        run.tapState = previousOutput;
        run.wrapped = wrapped;
        return run;
    }

    void endFixedDelayRun (const FixedDelayRun& run) noexcept
    {
        writePos = (int) run.writePos;
        wrapped = run.wrapped;
        previousOutput = run.tapState;
    }

private:
    static constexpr float allpassUpTo = 0.05f, linearFrom = 0.25f;

    template <bool settleOnWholeSamples>
    float read (float delaySamples, float linearShare, float& tapState) const noexcept
    {
        return read<settleOnWholeSamples> (buffer.data(), length, writePos, delaySamples, linearShare, tapState);
    }

    template <bool settleOnWholeSamples>
    static float read (const float* ring, int ringLength, int position, float delaySamples, float linearShare,
                       float& tapState) noexcept
    {
        int whole = 0;
        float eta = 1.0f;
        placeTap (delaySamples, ringLength, whole, eta);
        return readPlaced<settleOnWholeSamples> (ring, ringLength, position, whole, eta, linearShare, tapState);
    }

    static void placeTap (float delaySamples, int ringLength, int& whole, float& eta) noexcept
    {
        const float maxDelay = (float) (ringLength - 1);
        if (! (delaySamples >= 0.0f))
            delaySamples = 0.0f;
        else if (delaySamples > maxDelay)
            delaySamples = maxDelay;

        whole = (int) delaySamples;
        eta = 1.0f - (delaySamples - (float) whole);
    }

    // The slots of the newer and the older tap of a read whole samples back.
    static void tapSlots (int ringLength, int position, int whole, int& newer, int& older) noexcept
    {
        newer = position - whole;
        if (newer < 0)
            newer += ringLength;
        older = newer - 1;
        if (older < 0)
            older += ringLength;
    }

    template <bool settleOnWholeSamples>
    static float readPlaced (const float* ring, int ringLength, int position, int whole, float eta, float linearShare,
                             float& tapState) noexcept
    {
        if (ringLength == 0)
            return 0.0f;

        int newer = 0, older = 0;
        tapSlots (ringLength, position, whole, newer, older);

        float y = 0.0f;
        if constexpr (settleOnWholeSamples)
            y = eta == 1.0f ? ring[newer] : allpassBetween (eta, ring[newer], ring[older], tapState);
        else
            y = allpassBetween (eta, ring[newer], ring[older], tapState);
        if (linearShare > 0.0f)
            y = blendTowards (y, linearBetween (eta, ring[newer], ring[older]), linearShare);
        tapState = nextTapState (y);
        return y;
    }

    ZeroedSampleBuffer buffer;
    int length = 0;
    int writePos = 0;
    bool wrapped = false; // since the last clear
    float previousOutput = 0.0f;
};
