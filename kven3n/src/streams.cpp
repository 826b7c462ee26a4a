#include "streams.h"

#include "kven3n.h"
#include "trajectory.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace kven3n {

std::int32_t advance_state(std::int32_t IR, std::uint64_t n) {
    std::uint32_t result = static_cast<std::uint32_t>(IR);
    std::uint32_t power = 65539u; // 65539**(2**k) modulo 2**32
    for (; n != 0; n >>= 1) {
        if ((n & 1u) != 0) {
            result *= power;
        }
        power *= power;
    }
    return static_cast<std::int32_t>(result);
}

std::uint64_t stream_stride(int S) {
    return (std::uint64_t{1} << 29) / static_cast<std::uint64_t>(S);
}

std::int32_t stream_seed(std::int32_t INITIAL, int g, int S) {
    return advance_state(INITIAL, static_cast<std::uint64_t>(g) * stream_stride(S));
}

std::int64_t stream_draw_limit(int S) {
    // RNINIT advances the state 256 times and the repeat watch draws RINI1 and RINI2.
    return static_cast<std::int64_t>(stream_stride(S)) - 258;
}

std::int32_t stream_histories(std::int32_t NH, int g, int S) {
    if (NH <= 0) {
        return 0;
    }
    return NH / S + (g < NH % S ? 1 : 0);
}

void take_tallies(const RunState& s, StreamTallies& t) {
    const Main& m = s.main;
    t.IB = m.IB;
    t.IS = m.IS;
    t.IT = m.IT;
    t.ICSUMB = m.ICSUMB;
    t.ICSUMS = m.ICSUMS;
    t.ICSUMT = m.ICSUMT;
    t.EB = m.EB;
    t.ET = m.ET;
    t.XSUM = m.XSUM;
    t.EBD = m.EBD;
    t.ETD = m.ETD;
    t.XSUMD = m.XSUMD;
    t.EB2 = m.EB2;
    t.ET2 = m.ET2;
    t.XSUM2 = m.XSUM2;
    t.IRP = s.comimp.IRP;
    t.MRS = s.comimp.MRS;
    t.MBS = s.combs.MBS;
    t.MESBS = s.combs.MESBS;
    t.MBSRES = s.combs.MBSRES;
    t.MTR = s.comtr.MTR;
    t.MESTR = s.comtr.MESTR;
}

void add_tallies(StreamTallies& total, const StreamTallies& t) {
    total.histories += t.histories;
    total.repeated = total.repeated != 0 || t.repeated != 0 ? 1 : 0;
    total.IB += t.IB;
    total.IS += t.IS;
    total.IT += t.IT;
    total.ICSUMB += t.ICSUMB;
    total.ICSUMS += t.ICSUMS;
    total.ICSUMT += t.ICSUMT;
    total.EB = total.EB + t.EB;
    total.ET = total.ET + t.ET;
    total.XSUM = total.XSUM + t.XSUM;
    total.EBD += t.EBD;
    total.ETD += t.ETD;
    total.XSUMD += t.XSUMD;
    total.EB2 += t.EB2;
    total.ET2 += t.ET2;
    total.XSUM2 += t.XSUM2;
    for (int i = 1; i <= 101; ++i) {
        total.IRP(i) += t.IRP(i);
        total.MRS(i) = total.MRS(i) + t.MRS(i);
        total.MBSRES(i) += t.MBSRES(i);
        for (int a = 1; a <= 10; ++a) {
            for (int c = 1; c <= 5; ++c) {
                total.MBS(c, i, a) += t.MBS(c, i, a);
            }
            total.MESBS(i, a) = total.MESBS(i, a) + t.MESBS(i, a);
            total.MTR(i, a) += t.MTR(i, a);
            total.MESTR(i, a) = total.MESTR(i, a) + t.MESTR(i, a);
        }
    }
    total.exact.add(t.exact);
}

void put_tallies(RunState& s, const StreamTallies& total, Generator generator) {
    Main& m = s.main;
    m.NH = total.histories;
    m.IB = total.IB;
    m.IS = total.IS;
    m.IT = total.IT;
    m.ICSUMB = total.ICSUMB;
    m.ICSUMS = total.ICSUMS;
    m.ICSUMT = total.ICSUMT;
    s.comimp.IRP = total.IRP;
    s.combs.MBS = total.MBS;
    s.combs.MBSRES = total.MBSRES;
    s.comtr.MTR = total.MTR;
    if (generator == Generator::Counter) {
        const ExactSums& x = total.exact;
        m.EB = fixed_to_float(x.EB);
        m.ET = fixed_to_float(x.ET);
        m.XSUM = fixed_to_float(x.XSUM);
        m.EBD = fixed_to_double(x.EB);
        m.ETD = fixed_to_double(x.ET);
        m.XSUMD = fixed_to_double(x.XSUM);
        m.EB2 = fixed_to_double(x.EB2);
        m.ET2 = fixed_to_double(x.ET2);
        m.XSUM2 = fixed_to_double(x.XSUM2);
        for (int i = 1; i <= 101; ++i) {
            s.comimp.MRS(i) = fixed_to_float(x.MRS(i));
            for (int a = 1; a <= 10; ++a) {
                s.combs.MESBS(i, a) = fixed_to_float(x.MESBS(i, a));
                s.comtr.MESTR(i, a) = fixed_to_float(x.MESTR(i, a));
            }
        }
        return;
    }
    m.EB = total.EB;
    m.ET = total.ET;
    m.XSUM = total.XSUM;
    m.EBD = total.EBD;
    m.ETD = total.ETD;
    m.XSUMD = total.XSUMD;
    m.EB2 = total.EB2;
    m.ET2 = total.ET2;
    m.XSUM2 = total.XSUM2;
    s.comimp.MRS = total.MRS;
    s.combs.MESBS = total.MESBS;
    s.comtr.MESTR = total.MESTR;
}

namespace {

// Sets every tally of a copied state to zero.
void clear_tallies(RunState& s) {
    Main& m = s.main;
    m.IB = m.IS = m.IT = 0;
    m.ICSUMB = m.ICSUMS = m.ICSUMT = 0;
    m.EB = m.ET = m.XSUM = 0.0f;
    m.EBD = m.ETD = m.XSUMD = m.EB2 = m.ET2 = m.XSUM2 = 0.0;
    s.comimp.IRP.fill(0);
    s.comimp.MRS.fill(0.0f);
    s.combs.MBS.fill(0);
    s.combs.MESBS.fill(0.0f);
    s.combs.MBSRES.fill(0);
    s.comtr.MTR.fill(0);
    s.comtr.MESTR.fill(0.0f);
}

// What a history added to the progress counts of its stream.
class StreamProgress {
  public:
    StreamProgress(Progress& progress, const Main& m) : progress_(progress), m_(m) {}
    void history_done() {
        ProgressCounts d;
        d.done = 1;
        d.IB = m_.IB - last_.IB;
        d.IS = m_.IS - last_.IS;
        d.IT = m_.IT - last_.IT;
        d.ICSUMB = m_.ICSUMB - last_.ICSUMB;
        d.ICSUMS = m_.ICSUMS - last_.ICSUMS;
        d.ICSUMT = m_.ICSUMT - last_.ICSUMT;
        last_.add(d);
        progress_.add(d);
    }

  private:
    Progress& progress_;
    const Main& m_;
    ProgressCounts last_;
};

bool keep(const LeavingParticle& p, const ParticleCapture& capture) {
    return capture.include_stopped || p.fate != ParticleFate::Stopped;
}

// Classic stream g: its own sequence from the jumped seed, its share of the histories. The
// particles it keeps are numbered from 1 within the stream.
void run_classic_stream(RunState& st, int g, int S, std::int32_t NH, Progress& progress,
                        const std::atomic<bool>& failed, StreamTallies& out, const ParticleCapture& capture,
                        std::vector<LeavingParticle>* particles) {
    st.main.IR = stream_seed(st.main.INITIAL, g, S);
    init_random(st);
    st.main.draws = 0;
    st.main.draw_limit = stream_draw_limit(S);
    StreamProgress report(progress, st.main);
    const std::int32_t count = stream_histories(NH, g, S);
    std::int32_t done = 0;
    LeavingParticle p;
    for (; done < count && !failed.load(std::memory_order_relaxed); ++done) {
        const HistoryEnd end = particles != nullptr ? run_stream_history(st, p) : run_stream_history(st);
        if (end == HistoryEnd::Repeat) {
            out.repeated = 1;
            progress.repeat();
            break;
        }
        if (particles != nullptr && keep(p, capture)) {
            p.history = done + 1;
            particles->push_back(p);
        }
        report.history_done();
    }
    take_tallies(st, out);
    out.histories = done;
}

// Counter streams of one process share its range of histories, taken in small batches.
struct HistoryRange {
    std::atomic<std::int64_t> next;
    std::int64_t end; // one past the last history of the range
};

// The particles a counter stream keeps carry their history numbers, increasing along the stream.
void run_counter_stream(RunState& st, HistoryRange& range, Progress& progress,
                        const std::atomic<bool>& failed, StreamTallies& out, const ParticleCapture& capture,
                        std::vector<LeavingParticle>* particles) {
    constexpr std::int64_t kBatch = 16;
    const auto seed = static_cast<std::uint32_t>(st.main.INITIAL);
    StreamProgress report(progress, st.main);
    std::int32_t done = 0;
    for (;;) {
        const std::int64_t first = range.next.fetch_add(kBatch);
        if (first >= range.end || failed.load(std::memory_order_relaxed)) {
            break;
        }
        const std::int64_t last = std::min(first + kBatch, range.end);
        for (std::int64_t h = first; h < last; ++h) {
            if (particles != nullptr) {
                LeavingParticle p;
                run_counter_history(st, seed, static_cast<std::uint32_t>(h), out.exact, p);
                if (keep(p, capture)) {
                    p.history = h;
                    particles->push_back(p);
                }
            } else {
                run_counter_history(st, seed, static_cast<std::uint32_t>(h), out.exact);
            }
            report.history_done();
            ++done;
        }
    }
    take_tallies(st, out);
    out.histories = done;
}

} // namespace

std::vector<StreamTallies> run_local_streams(const RunState& s, const StreamPlan& plan, Progress& progress,
                                             Cluster* cluster, const ParticleCapture& capture,
                                             std::vector<std::vector<LeavingParticle>>* particles) {
    const int T = plan.threads;
    const int S = plan.streams();
    const std::int32_t NH = std::max(s.main.NH, 0);
    std::vector<StreamTallies> tallies(static_cast<std::size_t>(T));
    if (particles != nullptr) {
        particles->assign(static_cast<std::size_t>(T), {});
    }

    // Histories 1..NH; each process takes a contiguous share for the counter generator.
    HistoryRange range;
    range.next = 1 + std::int64_t{NH} * plan.rank / plan.ranks;
    range.end = 1 + std::int64_t{NH} * (plan.rank + 1) / plan.ranks;
    std::atomic<bool> failed{false};

    std::vector<std::unique_ptr<RunState>> states;
    for (int t = 0; t < T; ++t) {
        states.push_back(std::make_unique<RunState>(s));
        clear_tallies(*states.back());
    }
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(T));
    std::atomic<int> running{T};
    const auto work = [&](int t) {
        const auto k = static_cast<std::size_t>(t);
        try {
            std::vector<LeavingParticle>* mine = particles != nullptr ? &(*particles)[k] : nullptr;
            if (plan.generator == Generator::Classic) {
                run_classic_stream(*states[k], plan.rank * T + t, S, NH, progress, failed, tallies[k],
                                   capture, mine);
            } else {
                run_counter_stream(*states[k], range, progress, failed, tallies[k], capture, mine);
            }
        } catch (...) {
            errors[k] = std::current_exception();
            failed = true; // the other streams stop at their next history
        }
        --running;
    };
    std::vector<std::thread> threads;
    for (int t = cluster != nullptr ? 0 : 1; t < T; ++t) {
        threads.emplace_back(work, t);
    }
    if (cluster != nullptr) {
        cluster->watch(progress, running);
    } else {
        work(0); // stream 0 on the calling thread
    }
    for (std::thread& th : threads) {
        th.join();
    }
    for (const std::exception_ptr& e : errors) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
    return tallies;
}

void deliver_particles(std::vector<std::vector<LeavingParticle>>& streams,
                       const std::vector<std::int32_t>& histories, Generator generator, ParticleSink& sink) {
    if (generator == Generator::Classic) {
        // Stream after stream, each numbered on from the histories completed before it.
        std::int64_t offset = 0;
        for (std::size_t k = 0; k < streams.size(); ++k) {
            for (LeavingParticle& p : streams[k]) {
                p.history += offset;
                sink.add(p);
            }
            offset += k < histories.size() ? histories[k] : 0;
            std::vector<LeavingParticle>().swap(streams[k]);
        }
        return;
    }
    // Counter streams: each in increasing history order; merged by always taking the lowest.
    std::vector<std::size_t> next(streams.size(), 0);
    for (;;) {
        std::size_t best = streams.size();
        for (std::size_t k = 0; k < streams.size(); ++k) {
            if (next[k] < streams[k].size() &&
                (best == streams.size() || streams[k][next[k]].history < streams[best][next[best]].history)) {
                best = k;
            }
        }
        if (best == streams.size()) {
            break;
        }
        sink.add(streams[best][next[best]++]);
    }
    for (auto& v : streams) {
        std::vector<LeavingParticle>().swap(v);
    }
}

} // namespace kven3n
