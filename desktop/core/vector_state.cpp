#include "vector_state.h"

namespace desktop {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

namespace {

// Writing the 128-bit part of a register through the 512-bit encoding zeroes the rest of it;
// registers 16 to 31 are out of reach of vzeroupper.
__attribute__((target("avx512f"))) void zeroUpperRegisters16To31() {
    asm volatile("vpxord %%xmm16, %%xmm16, %%xmm16\n\t"
                 "vpxord %%xmm17, %%xmm17, %%xmm17\n\t"
                 "vpxord %%xmm18, %%xmm18, %%xmm18\n\t"
                 "vpxord %%xmm19, %%xmm19, %%xmm19\n\t"
                 "vpxord %%xmm20, %%xmm20, %%xmm20\n\t"
                 "vpxord %%xmm21, %%xmm21, %%xmm21\n\t"
                 "vpxord %%xmm22, %%xmm22, %%xmm22\n\t"
                 "vpxord %%xmm23, %%xmm23, %%xmm23\n\t"
                 "vpxord %%xmm24, %%xmm24, %%xmm24\n\t"
                 "vpxord %%xmm25, %%xmm25, %%xmm25\n\t"
                 "vpxord %%xmm26, %%xmm26, %%xmm26\n\t"
                 "vpxord %%xmm27, %%xmm27, %%xmm27\n\t"
                 "vpxord %%xmm28, %%xmm28, %%xmm28\n\t"
                 "vpxord %%xmm29, %%xmm29, %%xmm29\n\t"
                 "vpxord %%xmm30, %%xmm30, %%xmm30\n\t"
                 "vpxord %%xmm31, %%xmm31, %%xmm31" ::
                     : "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23", "xmm24",
                       "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31");
}

// Zeroes the upper halves of registers 0 to 15 and ends the processor's dirty-upper state.
__attribute__((target("avx"))) void zeroUpperHalves() {
    asm volatile("vzeroupper" ::
                     : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                       "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
}

struct VectorUnits {
    bool avx = __builtin_cpu_supports("avx");
    bool avx512 = __builtin_cpu_supports("avx512f");
};

} // namespace

void cleanVectorState() {
    static const VectorUnits units;
    if (units.avx512)
        zeroUpperRegisters16To31();
    if (units.avx)
        zeroUpperHalves();
}

#else

void cleanVectorState() {}

#endif

} // namespace desktop
