// The AVX2 kernel's loops, in the one file built for AVX2; they run only
// where the processor has it.
#include "scanning/bytes/kernel_loops.h"

#ifdef TILVO_HAVE_AVX2_KERNEL
#include "scanning/bytes/vector_loops.h"

namespace program {

const KernelLoops& avx2_loops()
{
    static constexpr KernelLoops loops = loops_of<Avx2>();
    return loops;
}

}  // namespace program
#endif
