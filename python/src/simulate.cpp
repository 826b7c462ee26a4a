// The simulator in the calling process: the run of kven3n (set-up, histories in streams, output
// stage) with its results as the JSON object of "kven3n --json". The run goes on a thread of its
// own while the interpreter's thread waits without its lock and looks for Ctrl+C; the console
// text the run writes goes to a sink that ends the run once it is asked to stop.
#include "bindings.h"

#include "errors.h"
#include "json_results.h"
#include "kven3n.h"
#include "options.h"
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

struct Cancelled {};

// Swallows the console text and throws Cancelled at the first write after `stop` is set: the
// simulator writes a progress line every 1000 histories, and the live progress of several
// streams a few times a second.
class StopOnWrite : public std::streambuf {
  public:
    explicit StopOnWrite(const std::atomic<bool>& stop) : stop_(stop) {}

  protected:
    int_type overflow(int_type c) override {
        check();
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        check();
        return n;
    }
    int sync() override {
        check();
        return 0;
    }

  private:
    void check() const {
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
    std::optional<std::int32_t> histories;
    std::optional<std::int32_t> seed;
    int threads = 1;
    kven3n::Generator generator = kven3n::Generator::Counter;
};

// The streams of one process, as the program runs them: the tallies summed in stream order.
void run_streams(kven3n::RunState& s, const kven3n::StreamPlan& plan, kven3n::Progress& progress) {
    progress.begin();
    std::vector<kven3n::StreamTallies> local = kven3n::run_local_streams(s, plan, progress);
    auto total = std::make_unique<kven3n::StreamTallies>();
    for (const kven3n::StreamTallies& t : local)
        kven3n::add_tallies(*total, t);
    kven3n::put_tallies(s, *total, plan.generator);
    if (total->repeated != 0)
        progress.repeat();
    progress.end();
}

json run(const Request& r, const std::atomic<bool>& stop) {
    StopOnWrite sink(stop);
    std::ostream screen(&sink);
    screen.exceptions(std::ios::badbit); // a Cancelled from the sink goes through
    std::ostream file(nullptr);          // "kven.out" is not written

    auto state = std::make_unique<kven3n::RunState>();
    kven3n::RunState& s = *state;
    {
        kven3n::ListDirectedReader scoef = kven3n::ListDirectedReader::open(r.scoef_path, r.scoef_path);
        kven3n::read_scoef(scoef, s.coef);
    }
    {
        kven3n::ListDirectedReader in = r.input_path.empty()
                                            ? kven3n::ListDirectedReader(r.input_name, r.input_text)
                                            : kven3n::ListDirectedReader::open(r.input_path, r.input_name);
        kven3n::read_input(in, s);
    }
    if (r.histories)
        s.main.NH = *r.histories;
    if (r.seed)
        s.main.IR = *r.seed;
    kven3n::derive_and_validate(s);
    kven3n::setup(s, screen);

    kven3n::StreamPlan plan;
    plan.generator = r.generator;
    plan.threads = r.threads;
    const std::int32_t planned = s.main.NH;
    if (plan.streams() == 1 && plan.generator == kven3n::Generator::Classic) {
        kven3n::run_histories(s, &screen, nullptr);
    } else {
        kven3n::Progress progress(&screen, nullptr, &screen, std::max(planned, 0));
        run_streams(s, plan, progress);
    }
    kven3n::write_output(s, screen, file);
    kven3n::JsonRun run;
    run.version = IONSURFACE_VERSION;
    run.generator = plan.generator;
    run.threads = plan.threads;
    run.ranks = 1;
    run.histories_requested = planned;
    return kven3n::results_json(s, run);
}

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

py::object simulate(const std::string& input_text, const std::string& input_path,
                    const std::string& input_name, const std::string& scoef_path, py::object histories,
                    py::object seed, int threads, const std::string& generator, bool particles) {
    if (particles)
        throw py::value_error("particles=True: this build of the simulator has no particle output");
    Request r;
    r.input_text = input_text;
    r.input_path = input_path;
    r.input_name = input_name;
    r.scoef_path = scoef_path;
    if (!histories.is_none())
        r.histories = histories.cast<std::int32_t>();
    if (!seed.is_none())
        r.seed = seed.cast<std::int32_t>();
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

    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    json result;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            result = run(r, stop);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    for (;;) {
        bool over = false;
        {
            py::gil_scoped_release unlocked;
            std::unique_lock lock(mutex);
            over = finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
        }
        if (over)
            break;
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
    return to_python(result);
}

} // namespace

void add_simulate(py::module_& m) {
    m.def("simulate", &simulate, py::arg("input_text"), py::arg("input_path"), py::arg("input_name"),
          py::arg("scoef_path"), py::arg("histories"), py::arg("seed"), py::arg("threads"),
          py::arg("generator"), py::arg("particles"));
}

} // namespace ionsurface
