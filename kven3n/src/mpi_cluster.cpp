#include "mpi_cluster.h"

#include "streams.h"

#include <mpi.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <type_traits>
#include <vector>

namespace kven3n {

namespace {

constexpr int kProgressTag = 1;
constexpr std::int64_t kRepeated = 1; // flags of a progress message
constexpr std::int64_t kFinal = 2;

// A progress message: the counts of one rank so far and the flags.
struct ProgressMessage {
    std::int64_t v[8];
};

ProgressMessage to_message(const ProgressCounts& c, std::int64_t flags) {
    return {{c.done, c.IB, c.IS, c.IT, c.ICSUMB, c.ICSUMS, c.ICSUMT, flags}};
}

ProgressCounts from_message(const ProgressMessage& m) {
    ProgressCounts c;
    c.done = m.v[0];
    c.IB = m.v[1];
    c.IS = m.v[2];
    c.IT = m.v[3];
    c.ICSUMB = m.v[4];
    c.ICSUMS = m.v[5];
    c.ICSUMT = m.v[6];
    return c;
}

ProgressCounts difference(const ProgressCounts& a, const ProgressCounts& b) {
    ProgressCounts d;
    d.done = a.done - b.done;
    d.IB = a.IB - b.IB;
    d.IS = a.IS - b.IS;
    d.IT = a.IT - b.IT;
    d.ICSUMB = a.ICSUMB - b.ICSUMB;
    d.ICSUMS = a.ICSUMS - b.ICSUMS;
    d.ICSUMT = a.ICSUMT - b.ICSUMT;
    return d;
}

// Waits for a non-blocking operation with short sleeps. A blocking call would spin on a core
// while it waits (for rank 0 reading the input, or for the slowest rank at the end), and take it
// from the streams of other ranks on the same machine.
void wait_for(MPI_Request& request) {
    for (;;) {
        int done = 0;
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        if (done != 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class MpiCluster : public Cluster {
  public:
    MpiCluster() {
        MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
        MPI_Comm_size(MPI_COMM_WORLD, &size_);
    }
    ~MpiCluster() override { MPI_Finalize(); }

    int rank() const override { return rank_; }
    int size() const override { return size_; }

    bool share_status(bool ok) override {
        int v = ok ? 1 : 0;
        MPI_Request request;
        MPI_Ibcast(&v, 1, MPI_INT, 0, MPI_COMM_WORLD, &request);
        wait_for(request);
        return v != 0;
    }

    void broadcast(void* data, std::size_t bytes) override {
        auto* p = static_cast<char*>(data);
        while (bytes > 0) {
            const int n = bytes > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
            MPI_Request request;
            MPI_Ibcast(p, n, MPI_BYTE, 0, MPI_COMM_WORLD, &request);
            wait_for(request);
            p += n;
            bytes -= static_cast<std::size_t>(n);
        }
    }

    bool started() const override { return started_; }
    void mark_started() override { started_ = true; }
    void abort(int status) override { MPI_Abort(MPI_COMM_WORLD, status); }

    void watch(Progress& progress, const std::atomic<int>& running) override {
        if (rank_ == 0) {
            collect(progress, running);
        } else {
            report(progress, running);
        }
    }

    void gather(const StreamTallies* mine, int count, StreamTallies* all) override {
        static_assert(std::is_trivially_copyable_v<StreamTallies>);
        // One message per stream keeps every count far below the int range.
        if (rank_ != 0) {
            for (int k = 0; k < count; ++k) {
                MPI_Request request;
                MPI_Isend(mine + k, static_cast<int>(sizeof(StreamTallies)), MPI_BYTE, 0, 2 + k,
                          MPI_COMM_WORLD, &request);
                wait_for(request);
            }
            return;
        }
        for (int k = 0; k < count; ++k) {
            all[k] = mine[k];
        }
        for (int r = 1; r < size_; ++r) {
            for (int k = 0; k < count; ++k) {
                MPI_Recv(all + r * count + k, static_cast<int>(sizeof(StreamTallies)), MPI_BYTE, r, 2 + k,
                         MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            }
        }
    }

    void gather_particles(std::vector<std::vector<LeavingParticle>>& lists) override {
        static_assert(std::is_trivially_copyable_v<LeavingParticle>);
        const int count = static_cast<int>(lists.size());
        if (rank_ != 0) {
            for (int k = 0; k < count; ++k) {
                auto& list = lists[static_cast<std::size_t>(k)];
                std::uint64_t n = list.size();
                MPI_Request request;
                MPI_Isend(&n, 1, MPI_UINT64_T, 0, kParticleTag + 2 * k, MPI_COMM_WORLD, &request);
                wait_for(request);
                send_bytes(list.data(), n * sizeof(LeavingParticle), kParticleTag + 2 * k + 1);
                std::vector<LeavingParticle>().swap(list);
            }
            return;
        }
        lists.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(size_));
        for (int r = 1; r < size_; ++r) {
            for (int k = 0; k < count; ++k) {
                std::uint64_t n = 0;
                MPI_Recv(&n, 1, MPI_UINT64_T, r, kParticleTag + 2 * k, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
                auto& list = lists[static_cast<std::size_t>(r * count + k)];
                list.resize(static_cast<std::size_t>(n));
                receive_bytes(list.data(), n * sizeof(LeavingParticle), r, kParticleTag + 2 * k + 1);
            }
        }
    }

  private:
    // Tags of the particle lists: above those of the stream tallies (2 + stream).
    static constexpr int kParticleTag = 8192;

    // Large lists go in pieces that keep every count within the int range.
    static void send_bytes(const void* data, std::uint64_t bytes, int tag) {
        const char* p = static_cast<const char*>(data);
        while (bytes > 0) {
            const int n = bytes > (1u << 30) ? (1 << 30) : static_cast<int>(bytes);
            MPI_Request request;
            MPI_Isend(p, n, MPI_BYTE, 0, tag, MPI_COMM_WORLD, &request);
            wait_for(request);
            p += n;
            bytes -= static_cast<std::uint64_t>(n);
        }
    }
    static void receive_bytes(void* data, std::uint64_t bytes, int from, int tag) {
        char* p = static_cast<char*>(data);
        while (bytes > 0) {
            const int n = bytes > (1u << 30) ? (1 << 30) : static_cast<int>(bytes);
            MPI_Recv(p, n, MPI_BYTE, from, tag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            p += n;
            bytes -= static_cast<std::uint64_t>(n);
        }
    }

    static constexpr auto kPoll = std::chrono::milliseconds(20);
    static constexpr auto kReportEvery = std::chrono::milliseconds(250);

    // Rank 0: adds what the other ranks report to the progress until all have finished.
    void collect(Progress& progress, const std::atomic<int>& running) {
        std::vector<ProgressCounts> last(static_cast<std::size_t>(size_));
        int remaining = size_ - 1;
        while (running.load() > 0 || remaining > 0) {
            int flag = 0;
            MPI_Status status;
            MPI_Iprobe(MPI_ANY_SOURCE, kProgressTag, MPI_COMM_WORLD, &flag, &status);
            if (flag == 0) {
                std::this_thread::sleep_for(kPoll);
                continue;
            }
            ProgressMessage m;
            MPI_Recv(m.v, 8, MPI_INT64_T, status.MPI_SOURCE, kProgressTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
            const ProgressCounts now = from_message(m);
            auto& before = last[static_cast<std::size_t>(status.MPI_SOURCE)];
            progress.add(difference(now, before));
            before = now;
            if ((m.v[7] & kRepeated) != 0) {
                progress.repeat();
            }
            if ((m.v[7] & kFinal) != 0) {
                --remaining;
            }
        }
    }

    // The other ranks: their counts to rank 0 a few times a second, and once more at the end.
    void report(Progress& progress, const std::atomic<int>& running) {
        auto next = std::chrono::steady_clock::now();
        for (;;) {
            const bool finished = running.load() == 0;
            if (finished || std::chrono::steady_clock::now() >= next) {
                const std::int64_t flags = (progress.repeated() ? kRepeated : 0) | (finished ? kFinal : 0);
                ProgressMessage m = to_message(progress.counts(), flags);
                MPI_Request request;
                MPI_Isend(m.v, 8, MPI_INT64_T, 0, kProgressTag, MPI_COMM_WORLD, &request);
                wait_for(request);
                next += kReportEvery;
            }
            if (finished) {
                return;
            }
            std::this_thread::sleep_for(kPoll);
        }
    }

    int rank_ = 0;
    int size_ = 1;
    bool started_ = false;
};

bool started_by_launcher() {
    for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK"}) {
        if (std::getenv(name) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<Cluster> join_mpi_run(int& argc, char**& argv) {
    if (!started_by_launcher()) {
        return nullptr;
    }
    int provided = 0;
    // Only the main thread of each rank talks to the other ranks.
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    return std::make_unique<MpiCluster>();
}

} // namespace kven3n
