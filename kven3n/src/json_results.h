// The results of a run as JSON, for programs downstream (fitting, plotting, notebooks): the run
// (input as used, seed, generator, streams, program version, histories), the summary with its
// statistical errors, and every histogram of "kven.out", counted and folded. The layout is
// described by data/kven3n-results.schema.json.
#pragma once

#include "options.h"
#include "run_state.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace kven3n {

struct JsonRun {
    std::string version;
    Generator generator = Generator::Classic;
    int threads = 1;
    int ranks = 1;
    std::int32_t histories_requested = 0; // NH as read
};

// Built from the state after the output stage has prepared the tallies (sum rows and columns,
// collision-class totals, root mean square straggling).
nlohmann::json results_json(const RunState& s, const JsonRun& run);

// Throws InputError when `path` cannot be written; leaves no new file behind.
void check_json_path(const std::string& path);

// Writes results_json() to `path`, CR LF line ends.
void write_json_file(const std::string& path, const RunState& s, const JsonRun& run);

} // namespace kven3n
