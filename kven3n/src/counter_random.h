// The counter-based generator: Philox4x32 with 10 rounds (Salmon et al., SC 2011). A history's
// numbers are the outputs for the counters 0, 1, 2, ... under the key (seed, history number), so
// they depend on nothing else: no state is carried from one history to the next, histories can
// run in any order on any stream, and the 128-bit counter never comes round again.
#pragma once

#include "ap.h"

#include <Random123/philox.h>

#include <cstdint>

namespace kven3n {

class CounterRandom {
  public:
    CounterRandom(std::uint32_t seed, std::uint32_t history) : key_{{seed, history}} {}

    // The next number in [0, 1], formed from 32 random bits as the classic generator forms its
    // numbers from a state.
    float next() {
        if (used_ == 4) {
            block_ = r123::Philox4x32()(counter_, key_);
            counter_.incr();
            used_ = 0;
        }
        return unit_float(block_[used_++]);
    }

  private:
    r123::Philox4x32::key_type key_;
    r123::Philox4x32::ctr_type counter_{{0, 0, 0, 0}};
    r123::Philox4x32::ctr_type block_{{0, 0, 0, 0}};
    unsigned used_ = 4;
};

} // namespace kven3n
