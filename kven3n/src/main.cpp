// kven3n: Monte Carlo simulation of light ions in a layered target. Works in the current folder:
// reads "kven.in" and "scoef.dat", writes "kven.out" and the console messages. The options
// spread the histories over threads (and, under mpirun, over processes), choose the generator
// and add a JSON results file; without them the program runs exactly as a single stream.
#include "errors.h"
#include "json_results.h"
#include "kven3n.h"
#include "options.h"

#ifdef KVEN3N_WITH_MPI
#include "mpi_cluster.h"
#endif

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 2;

// The installed "scoef.dat" that goes with this program: the share folder beside its bin folder
// when there is one there (any install prefix, the package), else the configured install path.
std::string installed_scoef() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside =
            (exe.parent_path() / KVEN3N_SCOEF_FROM_BINDIR).lexically_normal();
        if (std::filesystem::is_regular_file(beside, ec)) {
            return beside.string();
        }
    }
    return KVEN3N_INSTALLED_SCOEF;
}

void report(const std::exception& e) {
    std::cout.flush();
    std::fprintf(stderr, "kven3n: error: %s\n", e.what());
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::unique_ptr<kven3n::Cluster> cluster;
#ifdef KVEN3N_WITH_MPI
    cluster = kven3n::join_mpi_run(argc, argv); // null unless started by an MPI launcher
#endif
    const bool root = !cluster || cluster->rank() == 0;

    const kven3n::CommandLine cl =
        kven3n::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
    case kven3n::CommandLine::Action::Help:
        if (root) {
            std::cout << kven3n::usage_text(installed_scoef());
        }
        return 0;
    case kven3n::CommandLine::Action::Version:
        if (root) {
            std::cout << kven3n::version_text(KVEN3N_VERSION);
        }
        return 0;
    case kven3n::CommandLine::Action::Error:
        if (root) {
            std::cerr << "kven3n: " << cl.error << "\n";
            if (cl.unknown_option) {
                std::cerr << "\n" << kven3n::usage_text(installed_scoef());
            } else {
                std::cerr << "Run \"kven3n --help\" for the options.\n";
            }
        }
        return kUsageError;
    case kven3n::CommandLine::Action::Run:
        break;
    }

    kven3n::ProgramSettings settings;
    settings.options = cl.options;
    settings.cluster = cluster.get();
    settings.version = KVEN3N_VERSION;
    settings.installed_scoef = installed_scoef();
    if (root && ::isatty(STDERR_FILENO) != 0) {
        settings.terminal = &std::cerr;
    }

    // The JSON and particle files are checked before anything runs: a run of hours must not end
    // unwritten.
    bool json_ok = true;
    if (root && !settings.options.json_path.empty()) {
        try {
            kven3n::check_json_path(settings.options.json_path);
        } catch (const std::exception& e) {
            report(e);
            json_ok = false;
        }
    }
    if (root && json_ok && !settings.options.particles_path.empty()) {
        try {
            kven3n::check_particles_path(settings.options.particles_path);
        } catch (const std::exception& e) {
            report(e);
            json_ok = false;
        }
    }
    if (cluster) {
        json_ok = cluster->share_status(json_ok);
    }
    if (!json_ok) {
        return kUsageError;
    }

    try {
        kven3n::run_program(".", std::cout, settings);
    } catch (const kven3n::RunAbandoned&) {
        return 1; // rank 0 has reported why
    } catch (const std::exception& e) {
        report(e);
        if (cluster && cluster->started()) {
            cluster->abort(1); // the other ranks may wait for this one
        }
        return 1;
    }
    std::cout.flush();
    return 0;
}
