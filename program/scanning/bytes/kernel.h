// Kernel: how a vector loop goes over whole blocks of bytes, chosen by name
// at run time (so that a test can run each one), and the ones this processor runs.
#pragma once

#include <vector>

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define TILVO_HAVE_AVX2_KERNEL 1    // kernel_avx2.cpp, built with -mavx2, provides the AVX2 loops
#define TILVO_HAVE_AVX512_KERNEL 1  // kernel_avx512.cpp, built with -mavx512bw, the AVX-512 loops
#endif

namespace program {

// A byte (or a word) at a time, 16 bytes at a time with SSE2, 32 with AVX2,
// or 64 with AVX-512's byte instructions.
enum class Kernel { bytewise, sse2, avx2, avx512 };

// The kernels this processor runs, the fastest last; bytewise always.
const std::vector<Kernel>& available_kernels();
// The fastest of them.
Kernel best_kernel();

}  // namespace program
