#pragma once
// The vector registers as a fresh program has them.
//
// The window toolkit paints with wide vector instructions (256- and 512-bit registers) and the C
// library copies memory with them; what they leave in the upper halves of the registers stays
// there. On processors with wide vector units the maths library's scalar code then runs against
// that state and pays for it on every call: a computation that takes 33 ms in a benchmark took
// 169 ms in the window. Zeroing the registers' upper parts before a command starts gives every
// computation the same speed in the window, in a script and in a benchmark.

namespace desktop {

// Zeroes the upper parts of the vector registers (all 32 of them where the processor has 512-bit
// registers) and marks them clean. Costs a few nanoseconds; does nothing where there are none.
void cleanVectorState();

} // namespace desktop
