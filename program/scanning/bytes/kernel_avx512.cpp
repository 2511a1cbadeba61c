// The AVX-512 kernel's loops, in the one file built for AVX-512's byte
// instructions; they run only where the processor has them.
#include "scanning/bytes/kernel_loops.h"

#ifdef TILVO_HAVE_AVX512_KERNEL
#include "scanning/bytes/vector_loops.h"

namespace program {

const KernelLoops& avx512_loops()
{
    static constexpr KernelLoops loops = loops_of<Avx512>();
    return loops;
}

}  // namespace program
#endif
