// The simulator in the calling process: the run of kven3n (set-up, histories in streams, output
// stage) with its results as the JSON object of "kven3n --json". The run goes on a thread of its
// own while the interpreter's thread waits without its lock and looks for Ctrl+C; the console
// text the run writes goes to a sink that ends the run once it is asked to stop.
#include "bindings.h"

#include "errors.h"
#include "json_results.h"
#include "kven3n.h"
#include "options.h"
#include "particle_output.h"
#include "progress.h"
#include "streams.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <streambuf>
#include <thread>

namespace ionsurface {

namespace {

using nlohmann::json;

// Thrown from the sink to unwind a run once stop is set. The worker's catch-all stores it, and
// simulate drops it when it raises the interrupt instead.
struct Cancelled {};

// Swallows the console text and throws Cancelled at the first write after `stop` is set: the
// simulator writes a progress line every 1000 histories, and the live progress of several
// streams a few times a second.
class StopOnWrite : public std::streambuf {
  public:
    // Only a reference is held, so the flag must outlive the sink. In simulate the flag lives
    // until the worker is joined.
    explicit StopOnWrite(const std::atomic<bool>& stop) : stop_(stop) {}

  protected:
    // Returning not_eof(c) reports a single character as written, even though it is dropped.
    int_type overflow(int_type c) override {
        check();
        return traits_type::not_eof(c);
    }
    // Reports all n characters as written and discards them.
    std::streamsize xsputn(const char*, std::streamsize n) override {
        check();
        return n;
    }
    int sync() override {
        // A flush also checks the flag, so a stop request is seen on each flush as well as on each
        // write.
        check();
        return 0;
    }

  private:
    void check() const {
        // Relaxed order is enough, because only the flag itself is read; no other data is
        // published through it.
        if (stop_.load(std::memory_order_relaxed))
            throw Cancelled{};
    }
    const std::atomic<bool>& stop_;
};

struct Request {
    std::string input_text; // the run description, when given as text
    std::string input_path; // else its file
    std::string input_name; // the name in messages
    std::string scoef_path;
    // An empty value keeps the NH of the input.
    std::optional<std::int32_t> histories;
    // An empty value keeps the IR of the input.
    std::optional<std::int32_t> seed;
    int threads = 1;
    kven3n::Generator generator = kven3n::Generator::Counter;
    float incidence = 0.0f;         // angle of incidence, degrees
    bool particles = false;         // keep the particles of the histories
    bool stopped_particles = false; // those that stop inside the target too
    kven3n::StoppingModel stopping = kven3n::StoppingModel::Zbl85;
    std::string stopping_table; // a user's table of stopping cross-sections (empty: none)
};

// Filled by the worker thread and read by the interpreter's thread only after the worker is
// joined.
struct Outcome {
    json results;
    kven3n::ParticleCollector particles;
};

// The streams of one process, as the program runs them: the tallies summed in stream order, the
// particles handed to the sink in history order.
void run_streams(kven3n::RunState& s, const kven3n::StreamPlan& plan, kven3n::Progress& progress,
                 const kven3n::ParticleRequest& particles) {
    // The streams run first, then their tallies are summed into one total that is stored in the
    // run state. After that the particles are delivered, and finally the progress is closed.
    progress.begin();
    std::vector<std::vector<kven3n::LeavingParticle>> lists;
    kven3n::ParticleCapture capture;
    capture.include_stopped = particles.include_stopped;
    std::vector<kven3n::StreamTallies> local = kven3n::run_local_streams(
        s, plan, progress, nullptr, capture, particles.sink != nullptr ? &lists : nullptr);
    auto total = std::make_unique<kven3n::StreamTallies>();
    for (const kven3n::StreamTallies& t : local)
        kven3n::add_tallies(*total, t);
    kven3n::put_tallies(s, *total, plan.generator);
    if (particles.sink != nullptr) {
        // The number of histories each stream ran goes to deliver_particles along with that
        // stream's list.
        std::vector<std::int32_t> histories;
        for (const kven3n::StreamTallies& t : local)
            histories.push_back(t.histories);
        kven3n::deliver_particles(lists, histories, plan.generator, *particles.sink);
    }
    // The repeat notice is given only when some history was repeated.
    if (total->repeated != 0)
        progress.repeat();
    progress.end();
}

// Steps run in a fixed order: stopping model, scoef file, input, argument overrides, validation,
// set-up, histories, output, JSON. The overrides come after read_input so they replace the input's
// NH and IR, and before derive_and_validate so their values are checked.
void run(const Request& r, const std::atomic<bool>& stop, Outcome& outcome) {
    StopOnWrite sink(stop);
    std::ostream screen(&sink);
    // The ostream catches exceptions from its buffer and sets badbit. With badbit in exceptions(),
    // it rethrows the original exception, so Cancelled reaches the worker.
    screen.exceptions(std::ios::badbit); // a Cancelled from the sink goes through
    std::ostream file(nullptr);          // "kven.out" is not written

    auto state = std::make_unique<kven3n::RunState>();
    kven3n::RunState& s = *state;
    std::unique_ptr<kven3n::StoppingTable> table;
    s.stopping.model = r.stopping;
    // A user table replaces the named model. The table object lives in `table` until run returns,
    // and setup gets nullptr when there is none.
    if (!r.stopping_table.empty()) {
        table = std::make_unique<kven3n::StoppingTable>(
            kven3n::read_stopping_table(r.stopping_table, r.stopping_table));
        s.stopping.model = kven3n::StoppingModel::Table;
        s.stopping.set_table(r.stopping_table);
    }
    {
        kven3n::ListDirectedReader scoef = kven3n::ListDirectedReader::open(r.scoef_path, r.scoef_path);
        kven3n::read_scoef(scoef, s.coef);
    }
    {
        // An empty input_path means the run description is read from input_text. input_name labels
        // the messages either way.
        kven3n::ListDirectedReader in = r.input_path.empty()
                                            ? kven3n::ListDirectedReader(r.input_name, r.input_text)
                                            : kven3n::ListDirectedReader::open(r.input_path, r.input_name);
        kven3n::read_input(in, s);
    }
    if (r.histories)
        s.main.NH = *r.histories;
    if (r.seed)
        s.main.IR = *r.seed;
    kven3n::derive_and_validate(s, r.incidence);
    kven3n::setup(s, screen, table.get());

    kven3n::StreamPlan plan;
    plan.generator = r.generator;
    plan.threads = r.threads;
    // NH is taken after the overrides. It serves as the progress total, clamped at 0, and as
    // histories_requested in the JSON.
    const std::int32_t planned = s.main.NH;
    kven3n::ParticleRequest particles;
    if (r.particles) {
        particles.sink = &outcome.particles;
        particles.include_stopped = r.stopped_particles;
    }
    // One classic stream goes through run_histories directly; every other plan goes through
    // run_streams.
    if (plan.streams() == 1 && plan.generator == kven3n::Generator::Classic) {
        kven3n::run_histories(s, &screen, nullptr, nullptr, particles);
    } else {
        kven3n::Progress progress(&screen, nullptr, &screen, std::max(planned, 0));
        run_streams(s, plan, progress, particles);
    }
    // The output stage writes its console text to the discarding sink and its file text to a
    // stream without a buffer.
    kven3n::write_output(s, screen, file);
    kven3n::JsonRun run;
    run.version = IONSURFACE_VERSION;
    run.generator = plan.generator;
    run.threads = plan.threads;
    // A run in this process counts as a single rank.
    run.ranks = 1;
    run.histories_requested = planned;
    outcome.results = kven3n::results_json(s, run);
}

// The particles as a structured array: the fields of read_particles and the further columns
// of the particle file.
py::array particle_array(const std::vector<kven3n::LeavingParticle>& particles) {
    // A zeroed array is made with the structured dtype, then filled in place through a C++ struct
    // of the same layout.
    py::module_ np = py::module_::import("numpy");
    py::list fields;
    for (const char* name : {"energy", "depth", "dir_x", "dir_y", "dir_z"})
        fields.append(py::make_tuple(name, "<f8"));
    fields.append(py::make_tuple("history", "<i8"));
    // "<U5" holds five UCS-4 characters, 20 bytes, the same size as char32_t[5].
    fields.append(py::make_tuple("fate", "<U5"));
    fields.append(py::make_tuple("collisions", "<i4"));
    py::array a = np.attr("zeros")(particles.size(), np.attr("dtype")(fields));
    struct Record {
        double energy, depth, dir_x, dir_y, dir_z;
        std::int64_t history;
        char32_t fate[5];
        std::int32_t collisions;
    };
    // The struct has no padding: the five doubles and history end at byte 48, fate at 68 and
    // collisions at 72, which is a multiple of 8. A dtype built from a list of tuples is packed,
    // so its itemsize is also 72, and the runtime check below confirms it.
    static_assert(sizeof(Record) == 5 * 8 + 8 + 20 + 4);
    if (a.itemsize() != static_cast<py::ssize_t>(sizeof(Record)))
        throw std::logic_error("unexpected layout of the particle records");
    auto* out = static_cast<Record*>(a.mutable_data());
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const kven3n::LeavingParticle& p = particles[i];
        Record& r = out[i];
        r.energy = p.energy;
        r.depth = p.depth;
        r.dir_x = p.dir_x;
        r.dir_y = p.dir_y;
        r.dir_z = p.dir_z;
        r.history = p.history;
        const std::string_view word = kven3n::fate_word(p.fate);
        // Each character of the word is widened to char32_t. A word shorter than five characters
        // is padded with NUL, and a longer one is cut at five.
        for (std::size_t k = 0; k < 5; ++k)
            r.fate[k] = k < word.size() ? static_cast<char32_t>(word[k]) : U'\0';
        r.collisions = p.collisions;
    }
    return a;
}

// Converts JSON to Python recursively. Signed and unsigned integers become int, object keys keep
// the order items() gives, and any other JSON type becomes None.
py::object to_python(const json& j) {
    switch (j.type()) {
    case json::value_t::null:
        return py::none();
    case json::value_t::boolean:
        return py::bool_(j.get<bool>());
    case json::value_t::number_integer:
        return py::int_(j.get<std::int64_t>());
    case json::value_t::number_unsigned:
        return py::int_(j.get<std::uint64_t>());
    case json::value_t::number_float:
        return py::float_(j.get<double>());
    case json::value_t::string:
        return py::str(j.get_ref<const std::string&>());
    case json::value_t::array: {
        py::list l;
        for (const json& v : j)
            l.append(to_python(v));
        return l;
    }
    case json::value_t::object: {
        py::dict d;
        for (const auto& [k, v] : j.items())
            d[py::str(k)] = to_python(v);
        return d;
    }
    default:
        return py::none();
    }
}

// An optional argument that must be a 32-bit whole number, as NH and IR of the input.
std::optional<std::int32_t> whole_number(const py::object& value, const char* name) {
    if (value.is_none())
        return std::nullopt;
    try {
        // pybind11 raises cast_error for any value that does not fit an int32; histories = 2**31,
        // for example, gives the ValueError below.
        return value.cast<std::int32_t>();
    } catch (const py::cast_error&) {
        throw py::value_error(std::string(name) + " = " + py::repr(value).cast<std::string>() +
                              ": a whole number from -2147483648 to 2147483647 is needed");
    }
}

// All arguments are checked and every file is probed before the worker starts, so argument and OS
// errors raise in the caller's thread. While the run goes on, the interpreter polls for signals
// every 50 ms. Afterwards the run's exceptions are mapped to Python ones.
py::object simulate(const std::string& input_text, const std::string& input_path,
                    const std::string& input_name, const std::string& scoef_path, py::object histories,
                    py::object seed, int threads, const std::string& generator, double incidence,
                    bool particles, bool stopped_particles, const std::string& stopping,
                    const std::string& stopping_table) {
    Request r;
    if (!kven3n::stopping_from_name(stopping, r.stopping))
        throw py::value_error("stopping = '" + stopping +
                              "': choose 'zbl85', 'icru49' or 'ls' (or stopping_table=PATH)");
    // A table may only be given together with the default name "zbl85".
    if (!stopping_table.empty() && stopping != "zbl85")
        throw py::value_error("stopping = '" + stopping +
                              "' and stopping_table exclude each other: the table is "
                              "the model");
    r.stopping_table = stopping_table;
    // The negated form also rejects NaN.
    if (!(incidence >= 0 && incidence < 90))
        throw py::value_error("incidence = " + std::to_string(incidence) +
                              " degrees: the angle of incidence must lie in 0 <= incidence < 90");
    r.incidence = static_cast<float>(incidence);
    r.particles = particles;
    r.stopped_particles = stopped_particles;
    r.input_text = input_text;
    r.input_path = input_path;
    r.input_name = input_name;
    r.scoef_path = scoef_path;
    r.histories = whole_number(histories, "histories");
    r.seed = whole_number(seed, "seed");
    if (threads < 1)
        throw py::value_error("threads = " + std::to_string(threads) + ": at least one thread is needed");
    r.threads = threads;
    if (generator == "classic")
        r.generator = kven3n::Generator::Classic;
    else if (generator == "counter")
        r.generator = kven3n::Generator::Counter;
    else
        throw py::value_error("generator = '" + generator + "': choose 'classic' or 'counter'");
    if (!input_path.empty())
        check_readable(input_path);
    check_readable(scoef_path);
    if (!stopping_table.empty())
        check_readable(stopping_table);

    // The flag, mutex, condition, done, outcome and error are all shared with the worker by
    // reference. The worker is joined on every path out of this function, so they outlive it.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    auto outcome = std::make_unique<Outcome>();
    std::exception_ptr error;
    // The catch-all keeps any exception from leaving the thread, which would call std::terminate;
    // the exception is stored in `error` instead.
    std::thread worker([&] {
        try {
            run(r, stop, *outcome);
        } catch (...) {
            error = std::current_exception();
        }
        // done is set under the mutex after outcome and error are written, so the waiting thread
        // sees both once the wait ends.
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    for (;;) {
        bool over = false;
        {
            // The wait happens without the GIL; PyErr_CheckSignals below runs with it held, as
            // Python's signal handlers need.
            py::gil_scoped_release unlocked;
            std::unique_lock lock(mutex);
            over = finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
        if (over)
            break;
        // The exception raised by the signal handler, usually KeyboardInterrupt, is already set.
        // It is raised after the join, and whatever the worker stored is dropped.
        if (PyErr_CheckSignals() != 0) { // Ctrl+C: the run stops at its next progress report
            stop = true;
            {
                py::gil_scoped_release unlocked;
                worker.join();
            }
            throw py::error_already_set();
        }
    }
    worker.join();
    // ArithmeticFault becomes ArithmeticError, while InputError and ValidationError become
    // ValueError. Any other stored exception is rethrown as it is, for pybind11 to translate.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const kven3n::ArithmeticFault& e) {
            PyErr_SetString(PyExc_ArithmeticError, e.what());
            throw py::error_already_set();
        } catch (const kven3n::InputError& e) {
            throw py::value_error(e.what());
        } catch (const kven3n::ValidationError& e) {
            throw py::value_error(e.what());
        }
    }
    py::object results = to_python(outcome->results);
    if (!particles)
        return results;
    // A tuple is returned only when particles were requested; otherwise just the results.
    return py::make_tuple(results, particle_array(outcome->particles.particles));
}

} // namespace

void add_simulate(py::module_& m) {
    m.def("simulate", &simulate, py::arg("input_text"), py::arg("input_path"), py::arg("input_name"),
          py::arg("scoef_path"), py::arg("histories"), py::arg("seed"), py::arg("threads"),
          py::arg("generator"), py::arg("incidence"), py::arg("particles"), py::arg("stopped_particles"),
          py::arg("stopping"), py::arg("stopping_table"));
}

} // namespace ionsurface
