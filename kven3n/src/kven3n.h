// Unit KVEN3N: the run driver. It reads "scoef.dat" and "kven.in" from the working folder,
// builds the target model and its tables, runs the histories with their progress lines and
// writes "kven.out". Each phase is a separate function so that tests and the benchmark can run
// them on a state of their own.
#pragma once

#include "cluster.h"
#include "electronic_stopping.h"
#include "fixed_format.h"
#include "list_directed_reader.h"
#include "options.h"
#include "particle_output.h"
#include "progress.h"
#include "run_state.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace kven3n {

// Reads the 184 rows of "scoef.dat" into SCOEF (8 values per row for rows 1..92, 9 after).
void read_scoef(ListDirectedReader& in, Coef& coef);

// Reads the run description: record 1, record 2 (with the clamps of the spectrum window), the
// layer and element records; refuses atomic numbers outside 1..92 as soon as they are read.
void read_input(ListDirectedReader& in, RunState& s);

// Applies the defaults and derived values of the target model (projectile mass, energies,
// classes, seed, boundaries, densities, normalised fractions, mean mass and atomic number) and
// refuses the inputs that would end in an arithmetic fault. Throws ValidationError.
// `incidence` is the angle of incidence ALFA in degrees (0 <= ALFA < 90).
void derive_and_validate(RunState& s, float incidence = 0.0f);

// Set-up messages and tables: banner and parameter header to `screen`, the stopping tables, the
// multiple-scattering and straggling tables, the Gaussian table, the collision constants, the
// first-layer report, the hot tables and the random generator with its repeat watch. The
// electronic stopping is that of s.stopping; `table` is the user's table of the Table model.
void setup(RunState& s, std::ostream& screen, const StoppingTable* table = nullptr);

// The table-building part of setup() without any message (tests, benchmark).
void build_tables(RunState& s, const StoppingTable* table = nullptr);
void init_random(RunState& s);

// The history loop. Writes the progress line to `screen` before histories 1, 1001, 2001, ...
// (no progress line when `screen` is null). On a premature end, lowers NH, writes the repeat
// message to `screen` and `file` (when not null) and returns true.
// `terminal` (may be null) gets the count before each of those histories. With a sink in
// `particles`, each history's particle goes to it as the history ends.
bool run_histories(RunState& s, std::ostream* screen, std::ostream* file,
                   TerminalProgress* terminal = nullptr, const ParticleRequest& particles = {});

// The message of a premature end (the random numbers repeat).
void write_repeat_message(std::ostream& out);

// The output stage: the message, the results file body and the results summary on `screen`.
void write_output(RunState& s, std::ostream& screen, std::ostream& file);

// Text blocks shared by the console and the results file.
// The stopping line names the model when it is not the classic one.
void write_banner(std::ostream& out, const StoppingChoice& stopping = {});
void write_parameter_header(const Main& m, std::ostream& out);
void write_first_layer_report(const Main& m, std::ostream& out);
std::string progress_line(const Main& m, std::int32_t IH);
void build_progress_line(Line& line, const Main& m, std::int32_t IH); // into a reused line

// How the program runs beyond its input files: the command-line options and what main knows
// of its surroundings.
struct ProgramSettings {
    RunOptions options;
    Cluster* cluster = nullptr;       // the processes of an MPI run; null for a lone process
    std::ostream* terminal = nullptr; // standard error when it is a terminal: the live line
    std::string version;              // the program version, for the JSON results
    std::string installed_scoef;      // the installed coefficient table, named when none is found
    // A sink for the particles of the run besides the file of options.particles_path (null: none;
    // used on rank 0 only). options.particles_all also chooses the particles it gets.
    ParticleSink* particle_sink = nullptr;
};

// The description of a set-up run that its particle sink gets first.
ParticleRun particle_run(const RunState& s, const ProgramSettings& settings, const std::string& date);

// The whole program in the working folder `dir`. Errors are thrown (InputError,
// ValidationError) for main to report.
void run_program(const std::filesystem::path& dir, std::ostream& screen,
                 const ProgramSettings& settings = ProgramSettings{});

} // namespace kven3n
