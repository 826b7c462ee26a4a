// The counter-based generator: Philox4x32 with 10 rounds (Salmon et al., SC 2011). A history's
// numbers are the outputs for the counters 0, 1, 2, ... under the key (seed, history number), so
// they depend on nothing else: no state is carried from one history to the next, histories can
// run in any order on any stream, and no history draws enough to bring a counter round again.
#pragma once

#include "ap.h"

#include <Random123/philox.h>

#include <cstdint>

namespace kven3n {

class CounterRandom {
  public:
    CounterRandom(std::uint32_t seed, std::uint32_t history) : key_{{seed, history}} {}

    // The six numbers R(1..6) of a step, each in [0, 1] and formed from 32 random bits as the
    // classic generator forms its numbers from a state: the first four outputs of the counter
    // 2n and the first two of 2n + 1 for step n. The two blocks are independent, so that their
    // rounds overlap in the processor.
    void draw6(float* R) {
        r123::Philox4x32::ctr_type c0{{step_, 0, 0, 0}};
        r123::Philox4x32::ctr_type c1{{step_ + 1, 0, 0, 0}};
        const r123::Philox4x32 philox;
        const r123::Philox4x32::ctr_type b0 = philox(c0, key_);
        const r123::Philox4x32::ctr_type b1 = philox(c1, key_);
        step_ += 2;
        R[1] = unit_float(b0[0]);
        R[2] = unit_float(b0[1]);
        R[3] = unit_float(b0[2]);
        R[4] = unit_float(b0[3]);
        R[5] = unit_float(b1[0]);
        R[6] = unit_float(b1[1]);
    }

  private:
    r123::Philox4x32::key_type key_;
    std::uint32_t step_ = 0; // a history ends long before 2**31 steps
};

} // namespace kven3n
