// Each kernel's table of loops: SSE2's built here for every x86-64, AVX2's
// and AVX-512's each from the one file built for it.
#include "scanning/bytes/kernel_loops.h"

#include "scanning/bytes/vector_loops.h"

namespace program {
namespace {

#ifdef __SSE2__
constexpr KernelLoops sse2_loops = loops_of<Sse2>();
#endif

}  // namespace

const KernelLoops* kernel_loops(Kernel kernel)
{
    switch (kernel) {
#ifdef __SSE2__
    case Kernel::sse2: return &sse2_loops;
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: return &avx2_loops();
#endif
#ifdef TILVO_HAVE_AVX512_KERNEL
    case Kernel::avx512: return &avx512_loops();
#endif
    default: return nullptr;
    }
}

}  // namespace program
