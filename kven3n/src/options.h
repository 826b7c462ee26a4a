// The command line of kven3n. Without arguments the program is the single-stream simulator it
// always was; every option is opt-in and is checked before any file is touched.
#pragma once

#include "stopping_choice.h"

#include <string>
#include <vector>

namespace kven3n {

// Which random generator drives the histories.
enum class Generator {
    Classic, // the shuffled congruential generator, one sequence per stream
    Counter  // Philox4x32-10 keyed by the seed and the history number
};

const char* generator_name(Generator g);

struct RunOptions {
    int threads = 1; // streams on this process
    Generator generator = Generator::Classic;
    std::string json_path;                         // empty: no JSON results file
    std::string particles_path;                    // empty: no particle file
    bool particles_all = false;                    // the particle file also lists the stopped particles
    float incidence = 0.0f;                        // angle of incidence to the surface normal, degrees
    StoppingModel stopping = StoppingModel::Zbl85; // the electronic stopping of the tables
    std::string stopping_table;                    // a user's table of stopping cross-sections (empty: none)
};

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    RunOptions options;
    std::string error;           // for Action::Error: the message (without the program name)
    bool unknown_option = false; // the error is an option the program does not know
};

CommandLine parse_command_line(const std::vector<std::string>& args);

// The text of --help. `installed_scoef` is the installed copy of the coefficient table.
std::string usage_text(const std::string& installed_scoef);

// The first line of --version.
std::string version_text(const std::string& version);

} // namespace kven3n
