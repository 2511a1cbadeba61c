// The AVX-512 kernel's loops, in the one file built for AVX-512's byte
// instructions; they run only where the processor has them.
#include "scanning/bytes/kernel_loops.h"

#ifdef TILVO_HAVE_AVX512_KERNEL
#include "scanning/bytes/vector_loops.h"

namespace program {

const KernelLoops& avx512_loops()
{
    // The finders keep AVX2's 32 bytes: they stop at each hit, and on text
    // without one they ask at every round whether either vector's mask has a
    // bit set, which costs the wider vectors more than they save (a search
    // for either case of a letter in 22 MB of prose: 0.62 ms against 0.47;
    // a pair of quotes in JSON: 0.75 against 0.66).
    static constexpr KernelLoops loops = [] {
        KernelLoops wide = loops_of<Avx512>();
        constexpr KernelLoops narrow = loops_of<Avx2>();
        wide.find_either = narrow.find_either;
        wide.skip_to_pair = narrow.skip_to_pair;
        return wide;
    }();
    return loops;
}

}  // namespace program
#endif
