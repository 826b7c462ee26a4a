// The processes of one run. A lone process needs none of this; an MPI run (one process per
// rank) implements it over the message-passing library, so that the simulator itself does not
// depend on one. Rank 0 reads the input and writes every output; the others run streams.
#pragma once

#include "progress.h"

#include "particle_output.h"

#include <atomic>
#include <cstddef>
#include <vector>

namespace kven3n {

struct StreamTallies;

// Thrown on the ranks other than 0 when rank 0 could not start the run (and reports why).
struct RunAbandoned {};

class Cluster {
  public:
    virtual ~Cluster() = default;
    virtual int rank() const = 0;
    virtual int size() const = 0;

    // Rank 0's verdict to every rank: false ends the run everywhere (rank 0 reports why).
    virtual bool share_status(bool ok) = 0;

    // Rank 0's bytes to every rank.
    virtual void broadcast(void* data, std::size_t bytes) = 0;

    // Runs on each rank's main thread while its streams run, until `running` falls to 0 here
    // and (on rank 0) every other rank has finished: the other ranks' progress is added to
    // rank 0's `progress`, which writes the lines.
    virtual void watch(Progress& progress, const std::atomic<int>& running) = 0;

    // True once every rank holds the run state: from then on an error on one rank must end all.
    virtual bool started() const = 0;
    virtual void mark_started() = 0;
    // Ends every rank of the run with `status`.
    virtual void abort(int status) = 0;

    // Every rank's `count` stream tallies to rank 0, which receives all of them in rank order
    // in `all` (size() * count entries; not used on the other ranks).
    virtual void gather(const StreamTallies* mine, int count, StreamTallies* all) = 0;

    // Every rank's particle lists (one per stream, the same number on every rank) to rank 0,
    // which ends with the lists of all ranks in rank order in `lists`; the other ranks' lists
    // are emptied once sent.
    virtual void gather_particles(std::vector<std::vector<LeavingParticle>>& lists) = 0;
};

} // namespace kven3n
