// Which kernels this processor runs: bytewise everywhere, SSE2 on every
// x86-64, AVX2 and AVX-512 where the processor says it has them (and, for
// AVX-512, that the system saves its registers).
#include "scanning/bytes/kernel.h"

namespace program {
namespace {

std::vector<Kernel> find_kernels()
{
    std::vector<Kernel> kernels{Kernel::bytewise};
#ifdef __SSE2__
    kernels.push_back(Kernel::sse2);
#endif
#ifdef TILVO_HAVE_AVX2_KERNEL
    if (__builtin_cpu_supports("avx2")) kernels.push_back(Kernel::avx2);
#endif
#ifdef TILVO_HAVE_AVX512_KERNEL
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) kernels.push_back(Kernel::avx512);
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

}  // namespace program
