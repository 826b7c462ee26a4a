#include "options.h"

#include <charconv>
#include <system_error>

namespace kven3n {

const char* generator_name(Generator g) {
    return g == Generator::Counter ? "counter" : "classic";
}

namespace {

// Thread counts beyond this are surely a typing error: each stream holds a copy of the tables.
constexpr int kMaxThreads = 1024;

bool parse_threads(const std::string& text, int& threads) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last || value < 1 || value > kMaxThreads) {
        return false;
    }
    threads = value;
    return true;
}

// An angle of incidence in degrees, 0 <= DEG < 90.
bool parse_incidence(const std::string& text, float& degrees) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last || !(value >= 0.0 && value < 90.0)) {
        return false;
    }
    degrees = static_cast<float>(value);
    return degrees < 90.0f; // a value just below 90 must not round up to it
}

CommandLine error(std::string message) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(message);
    return c;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine c;
    bool stopping_named = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string name = args[k];
        std::string value;
        bool has_value = false;
        // Both "--threads 4" and "--threads=4".
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            has_value = true;
        }
        const bool takes_value = name == "--threads" || name == "--generator" || name == "--json" ||
                                 name == "--particles" || name == "--incidence" || name == "--stopping" ||
                                 name == "--stopping-table";
        if (takes_value && !has_value) {
            if (k + 1 >= args.size()) {
                return error("option " + name + " needs a value");
            }
            value = args[++k];
        }
        if (name == "--help" || name == "-h") {
            c.action = CommandLine::Action::Help;
            return c;
        }
        if (name == "--version") {
            c.action = CommandLine::Action::Version;
            return c;
        }
        if (name == "--threads") {
            if (!parse_threads(value, c.options.threads)) {
                return error("--threads \"" + value + "\": give a whole number from 1 to " +
                             std::to_string(kMaxThreads));
            }
        } else if (name == "--generator") {
            if (value == "classic") {
                c.options.generator = Generator::Classic;
            } else if (value == "counter") {
                c.options.generator = Generator::Counter;
            } else {
                return error("--generator \"" + value + "\": unknown generator; give classic or counter");
            }
        } else if (name == "--json") {
            if (value.empty()) {
                return error("--json needs a file name");
            }
            c.options.json_path = value;
        } else if (name == "--particles") {
            if (value.empty()) {
                return error("--particles needs a file name");
            }
            c.options.particles_path = value;
        } else if (name == "--particles-all" && !has_value) {
            c.options.particles_all = true;
        } else if (name == "--incidence") {
            if (!parse_incidence(value, c.options.incidence)) {
                return error("--incidence \"" + value +
                             "\": give the angle to the surface normal in degrees, at least 0 and below 90");
            }
        } else if (name == "--stopping") {
            if (!stopping_from_name(value, c.options.stopping)) {
                return error("--stopping \"" + value +
                             "\": unknown model; give zbl85, icru49 or ls (or --stopping-table FILE)");
            }
            stopping_named = true;
        } else if (name == "--stopping-table") {
            if (value.empty()) {
                return error("--stopping-table needs a file name");
            }
            c.options.stopping_table = value;
        } else {
            CommandLine c = error("unknown option \"" + args[k] + "\"");
            c.unknown_option = true;
            return c;
        }
    }
    if (stopping_named && !c.options.stopping_table.empty()) {
        return error("--stopping and --stopping-table exclude each other: the table is the model");
    }
    if (c.options.particles_all && c.options.particles_path.empty()) {
        return error("--particles-all needs --particles FILE");
    }
    return c;
}

std::string usage_text(const std::string& installed_scoef) {
    return "Usage: kven3n [--threads N] [--generator classic|counter] [--json FILE]\n"
           "              [--particles FILE [--particles-all]] [--incidence DEG]\n"
           "              [--stopping zbl85|icru49|ls | --stopping-table FILE]\n"
           "       kven3n --help | --version\n"
           "\n"
           "Monte Carlo simulation of light ions backscattered from, transmitted through and\n"
           "implanted into a flat target of up to 10 layers.\n"
           "\n"
           "Without options the program runs one random sequence on one core.\n"
           "\n"
           "Options:\n"
           "  --threads N          run the histories in N streams on N threads (default 1);\n"
           "                       under mpirun every rank runs N streams\n"
           "  --generator NAME     classic (default): the shuffled congruential generator, one\n"
           "                       sequence per stream; counter: Philox4x32 keyed by the seed and\n"
           "                       the history number, the same results for any number of\n"
           "                       threads and ranks\n"
           "  --json FILE          also write the run, the summary with statistical errors and\n"
           "                       every histogram to FILE as JSON\n"
           "  --particles FILE     also write one line per backscattered and transmitted particle\n"
           "                       (energy, depth, direction) to FILE, in history order, in the\n"
           "                       B-row layout that vankimp opens\n"
           "  --particles-all      with --particles: the particles that stop in the target too\n"
           "  --incidence DEG      start every ion at DEG degrees (0 <= DEG < 90) to the surface\n"
           "                       normal, in the x-z plane (default 0: along the normal)\n"
           "  --stopping NAME      the electronic stopping: zbl85 (default) the classic ZBL\n"
           "                       model; icru49 ICRU Report 49, hydrogen and helium ions only;\n"
           "                       ls Lindhard-Scharff, proportional to the velocity\n"
           "  --stopping-table FILE\n"
           "                       the electronic stopping from a table of stopping\n"
           "                       cross-sections: a header line \"Z1 Z2 E[keV]\n"
           "                       S[eV/(1e15atoms/cm2)]\" (E in eV, keV, MeV or keV/u; S in\n"
           "                       eV/(1e15atoms/cm2), 1e-15eV*cm2 or eV*A2), then one line\n"
           "                       Z1 Z2 E S per point, interpolated log-log\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "\n"
           "Files (all in the working folder):\n"
           "  kven.in    read: the run description\n"
           "  scoef.dat  read: the element and stopping coefficients; it must be in the working\n"
           "             folder: copy the installed one,\n"
           "             " +
           installed_scoef +
           "\n"
           "  kven.out   written: the results\n"
           "\n"
           "Example:\n"
           "  cp " +
           installed_scoef + " . && kven3n --threads 4 --json results.json\n";
}

std::string version_text(const std::string& version) {
    return "kven3n " + version + "\n";
}

} // namespace kven3n
