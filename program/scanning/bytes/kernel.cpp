// Which kernels this processor runs (bytewise everywhere, SSE2 on every
// x86-64, AVX2 where the processor says it has it), and each one's loops.
#include "scanning/bytes/kernel.h"

#include "scanning/bytes/kernel_loops.h"
#include "scanning/bytes/vector_loops.h"

namespace program {
namespace {

#ifdef __SSE2__
constexpr KernelLoops sse2_loops = loops_of<Sse2>();
#endif

std::vector<Kernel> find_kernels()
{
    std::vector<Kernel> kernels{Kernel::bytewise};
#ifdef __SSE2__
    kernels.push_back(Kernel::sse2);
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    if (__builtin_cpu_supports("avx2")) kernels.push_back(Kernel::avx2);
#endif
    return kernels;
}

}  // namespace

const std::vector<Kernel>& available_kernels()
{
    static const std::vector<Kernel> kernels = find_kernels();
    return kernels;
}

Kernel best_kernel()
{
    static const Kernel best = available_kernels().back();
    return best;
}

const KernelLoops* kernel_loops(Kernel kernel)
{
    switch (kernel) {
#ifdef __SSE2__
    case Kernel::sse2: return &sse2_loops;
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    case Kernel::avx2: return &avx2_loops();
#endif
    default: return nullptr;
    }
}

}  // namespace program
