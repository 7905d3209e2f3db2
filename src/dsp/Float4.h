#pragma once

// Four floats in one register, so a stereo pair (or two stereo sections with
// the same coefficients) runs through one instruction stream. GCC and clang
// lower it to SSE on x86-64 and NEON on ARM, and to plain scalar code on CPUs
// with neither. The arithmetic is IEEE float lane by lane, so a kernel written
// once for float and Float4 gives the same bits in each lane as the float form.
using Float4 = float __attribute__ ((vector_size (16)));
