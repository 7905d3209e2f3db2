/*
 * Writes and reads stereo 32-bit float WAV files. write emits a fixed header made of the RIFF tag,
 * a 16-byte fmt chunk and a data header, then the left and right samples interleaved frame by
 * frame. read loads the whole file and walks its chunks. It accepts a fmt chunk only if it is
 * float (plain or extensible), two channels and 32 bits, then de-interleaves the first data chunk
 * that follows. Any other file fails with a message in error.
 */
#include "FloatWav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace FloatWav
{
namespace
{
constexpr uint16_t formatFloat = 3;
constexpr uint16_t formatExtensible = 0xfffe;

void put32 (std::ofstream& out, uint32_t v) { out.write (reinterpret_cast<const char*> (&v), 4); }
void put16 (std::ofstream& out, uint16_t v) { out.write (reinterpret_cast<const char*> (&v), 2); }

uint32_t get32 (const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t) p[3] << 24); }
uint16_t get16 (const unsigned char* p) { return (uint16_t) (p[0] | (p[1] << 8)); }
} // namespace

bool write (const std::string& path, const StereoSignal& signal, int sampleRate)
{
    std::ofstream out (path, std::ios::binary);
    // Each frame is two channels of four bytes, so 1000 frames give 8000 data bytes.
    const uint32_t dataBytes = (uint32_t) signal.size() * 2u * 4u;
    out.write ("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk with its header
    // (24) and the data header (8). That is 36 plus the samples, so 1000 frames give 8036.
    put32 (out, 36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    put32 (out, 16);
    put16 (out, formatFloat);
    put16 (out, 2);
    put32 (out, (uint32_t) sampleRate);
    // The byte rate comes next, then a block align of 8, since one frame is two 4-byte floats.
    put32 (out, (uint32_t) sampleRate * 8u);
    put16 (out, 8);
    put16 (out, 32);
    out.write ("data", 4);
    put32 (out, dataBytes);
    for (int i = 0; i < signal.size(); ++i)
    {
        out.write (reinterpret_cast<const char*> (&signal.left[(size_t) i]), 4);
        out.write (reinterpret_cast<const char*> (&signal.right[(size_t) i]), 4);
    }
    return out.good();
}

bool read (const std::string& path, StereoSignal& signal, int& sampleRate, std::string& error)
{
    std::ifstream in (path, std::ios::binary);
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
    {
        error = "not a RIFF/WAVE file: " + path;
        return false;
    }

    bool haveFormat = false;
    // Each chunk is an 8-byte header (id, little-endian size) followed by its body. A chunk whose
    // body would run past the end stops the walk, which then reports no data.
    for (size_t pos = 12; pos + 8 <= bytes.size();)
    {
        const unsigned char* chunk = bytes.data() + pos;
        const size_t size = get32 (chunk + 4);
        if (pos + 8 + size > bytes.size())
            break;

        if (std::memcmp (chunk, "fmt ", 4) == 0 && size >= 16)
        {
            uint16_t tag = get16 (chunk + 8);
            // The extensible format keeps the real format code at body offset 24, hence the
            // 26-byte minimum.
            if (tag == formatExtensible && size >= 26)
                tag = get16 (chunk + 8 + 24); // first two bytes of the sub-format GUID
            const uint16_t channels = get16 (chunk + 10);
            const uint16_t bits = get16 (chunk + 22);
            if (tag != formatFloat || channels != 2 || bits != 32)
            {
                error = path + " is not stereo 32-bit float";
                return false;
            }
            sampleRate = (int) get32 (chunk + 12);
            haveFormat = true;
        }
        else if (std::memcmp (chunk, "data", 4) == 0 && haveFormat)
        {
            // A data chunk counts only after a valid fmt chunk. A trailing partial frame is
            // dropped, so 8004 bytes give 1000 frames.
            const size_t frames = size / 8;
            signal.left.resize (frames);
            signal.right.resize (frames);
            for (size_t i = 0; i < frames; ++i)
            {
                std::memcpy (&signal.left[i], chunk + 8 + i * 8, 4);
                std::memcpy (&signal.right[i], chunk + 12 + i * 8, 4);
            }
            return true;
        }
        // A body of odd size is followed by one pad byte, so the next header starts at an even
        // offset.
        pos += 8 + size + (size & 1);
    }
    error = "no format or data chunk in " + path;
    return false;
}
} // namespace FloatWav
