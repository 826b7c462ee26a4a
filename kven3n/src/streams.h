// The history loop split over streams. Each stream has a run state of its own (its generator
// state, shuffle table, repeat watch and tallies; the set-up tables are copies) and runs on a
// thread of its own; the processes of an MPI run each run some of the streams. The tallies of
// the streams are summed in the order of the streams, so the result does not depend on timing.
//
// Classic generator: stream g of S starts from the seed advanced by g*(2**29 div S) draws of the
// congruential sequence and runs NH div S histories (the first NH mod S streams one more); it
// ends early when its sequence repeats or when it has used up its stretch of 2**29 div S draws.
// Counter generator: history h draws from Philox keyed by (seed, h) on whichever stream runs it;
// the sums of reals are exact, so any split gives the same tallies.
#pragma once

#include "cluster.h"
#include "exact_sums.h"
#include "options.h"
#include "particle_output.h"
#include "progress.h"
#include "run_state.h"

#include <cstdint>
#include <vector>

namespace kven3n {

// Everything a stream adds to the run: plain data, so that it can be sent between processes.
struct StreamTallies {
    std::int32_t histories = 0; // histories completed
    std::int32_t repeated = 0;  // 1 when the stream's sequence repeated
    std::int32_t IB = 0, IS = 0, IT = 0;
    std::int64_t ICSUMB = 0, ICSUMS = 0, ICSUMT = 0;
    float EB = 0, ET = 0, XSUM = 0;
    double EBD = 0, ETD = 0, XSUMD = 0, EB2 = 0, ET2 = 0, XSUM2 = 0;
    Array1<std::int32_t, 1, 101> IRP;
    Array1<float, 1, 101> MRS;
    Array3<std::int32_t, 5, 101, 10> MBS;
    Array2<float, 101, 10> MESBS;
    Array1<std::int32_t, 1, 101> MBSRES;
    Array2<std::int32_t, 101, 10> MTR;
    Array2<float, 101, 10> MESTR;
    ExactSums exact; // counter generator only
};

// How the streams of a run are laid out: `threads` on each of `ranks` processes.
struct StreamPlan {
    Generator generator = Generator::Classic;
    int threads = 1;
    int rank = 0;
    int ranks = 1;
    int streams() const { return threads * ranks; }
};

// The state IR*65539**n modulo 2**32: n draws of the congruential sequence in one jump, by
// binary exponentiation of the multiplier.
std::int32_t advance_state(std::int32_t IR, std::uint64_t n);

// The draws between the starts of two classic streams of S: 2**29 div S.
std::uint64_t stream_stride(int S);

// The starting state of classic stream g of S for the seed INITIAL.
std::int32_t stream_seed(std::int32_t INITIAL, int g, int S);

// The numbers a classic stream of S may draw in its histories before its states would run into
// the next stream's start: the stride less the 258 states of the generator's initialisation. A
// stream that reaches it ends as on a repeat of its sequence.
std::int64_t stream_draw_limit(int S);

// Histories of classic stream g of S in a run of NH.
std::int32_t stream_histories(std::int32_t NH, int g, int S);

// The tallies held in a run state, and their sum in stream order.
void take_tallies(const RunState& s, StreamTallies& t);
void add_tallies(StreamTallies& total, const StreamTallies& t);

// Puts the summed tallies into the run state: NH becomes the histories completed; with the
// counter generator the sums of reals are the exact sums rounded once.
void put_tallies(RunState& s, const StreamTallies& total, Generator generator);

// Which particles the streams keep.
struct ParticleCapture {
    bool include_stopped = false;
};

// Runs this process's streams of the plan on the set-up state `s` (left unchanged) and returns
// their tallies in stream order. Progress and the premature-end message go to `progress`. With
// a `cluster`, every stream runs on a thread of its own while the calling thread watches the
// progress of the whole run. With `particles`, each stream also keeps the particles of its
// histories there (one list per stream, in stream order): a classic stream numbers them from 1
// within the stream, a counter stream with their history numbers.
std::vector<StreamTallies> run_local_streams(const RunState& s, const StreamPlan& plan, Progress& progress,
                                             Cluster* cluster = nullptr, const ParticleCapture& capture = {},
                                             std::vector<std::vector<LeavingParticle>>* particles = nullptr);

// Hands the particles of all streams (in stream order, as run_local_streams keeps them) to the
// sink in history order: classic streams one after the other, numbered on across them with the
// `histories` each completed; counter streams merged by history number. Empties the lists.
void deliver_particles(std::vector<std::vector<LeavingParticle>>& streams,
                       const std::vector<std::int32_t>& histories, Generator generator, ParticleSink& sink);

} // namespace kven3n
