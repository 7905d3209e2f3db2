#pragma once

#include "TestSignal.h"

#include <string>

// Stereo 32-bit float WAV files, enough to hand material to zutriax-render
// and read its --bits 32f output back, without any framework.
namespace FloatWav
{
bool write (const std::string& path, const StereoSignal& signal, int sampleRate);

// Reads a two-channel 32-bit float file; on failure returns false with a reason.
bool read (const std::string& path, StereoSignal& signal, int& sampleRate, std::string& error);
}
