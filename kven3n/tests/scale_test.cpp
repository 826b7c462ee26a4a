// End-to-end runs of the kven3n program with its options: the default and one thread are the
// single stream byte for byte; the counter generator gives the same results for any number of
// threads and MPI ranks; several classic streams agree with one within the statistical errors;
// the JSON results validate against their schema and carry the numbers of "kven.out"; bad
// options end the program before any history.
#include "fixed_format.h"
#include "outtr3.h"
#include "program_runs.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kven3n {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::example_input;
using test::mask_dates;
using test::read_file;
using test::Result;
using test::with_histories;

// Reads kven.in from tests/data/golden under the source folder; the default-run, refused-stopping,
// bad-option and help tests all start from this input.
std::string golden_input() {
    return read_file(fs::path(test::source_dir()) / "tests" / "data" / "golden" / "kven.in");
}

// The fixture only hands ProgramRuns its prefix string; the tests use the inherited folder, run
// and root_ members to make working folders and start the program.
class Scale : public test::ProgramRuns {
  protected:
    Scale() : ProgramRuns("kven3n_scale_") {}
};

// The JSON results without the fields that say how the run was spread.
json without_layout(json j) {
    // j is taken by value, so the caller's document keeps these keys; after the erase, runs spread
    // over different numbers of threads or ranks compare as whole documents.
    for (const char* key : {"threads", "ranks", "streams"}) {
        j["run"].erase(key);
    }
    return j;
}

// json::parse throws on text that is not JSON, so a broken results file fails the test with an
// exception instead of a comparison.
json load_json(const fs::path& p) {
    return json::parse(read_file(p));
}

// For each input, a run with no options and a run with one thread and the classic generator must
// give the same console output and kven.out after date masking; the golden input is also checked
// against its stored masked file.
TEST_F(Scale, DefaultAndOneThreadAreTheSingleStream) {
    struct Case {
        const char* name;
        std::string kven_in;
    };
    const Case cases[] = {{"golden", golden_input()},
                          {"layers", with_histories(example_input("layers"), 2000)},
                          {"leis_nickel", with_histories(example_input("leis-nickel"), 2000)}};
    for (const Case& c : cases) {
        // Both runs share this folder, so the second run overwrites kven.out.
        const fs::path dir = folder(c.name, c.kven_in);
        const Result plain = run(dir, "");
        ASSERT_EQ(plain.status, 0) << plain.err;
        // kven.out is read here, before the second run replaces it.
        const std::string out = mask_dates(read_file(dir / "kven.out"));
        const Result one = run(dir, "--threads 1 --generator classic");
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(mask_dates(read_file(dir / "kven.out")), out) << c.name;
        EXPECT_EQ(mask_dates(one.out), mask_dates(plain.out)) << c.name;
        // Only the golden input has a stored reference output.
        if (std::string(c.name) == "golden") {
            EXPECT_EQ(out, read_file(fs::path(test::source_dir()) / "tests" / "data" / "golden" /
                                     "kven.out.masked"));
        }
    }
}

TEST_F(Scale, CounterGeneratorGivesTheSameResultsForAnyNumberOfThreads) {
    const fs::path dir = folder("counter", with_histories(example_input("layers"), 1500));
    std::string out;
    json results;
    for (int threads : {1, 2, 4}) {
        const Result r = run(dir, "--generator counter --json r.json --threads " + std::to_string(threads));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string o = mask_dates(read_file(dir / "kven.out"));
        const json j = load_json(dir / "r.json");
        EXPECT_EQ(j["run"]["streams"], threads);
        // The first pass stores the reference and skips the comparison, so 1 must stay first in
        // the list.
        if (threads == 1) {
            out = o;
            results = without_layout(j);
            continue;
        }
        EXPECT_EQ(o, out) << threads << " threads";
        EXPECT_EQ(without_layout(j).dump(1), results.dump(1)) << threads << " threads";
    }
}

#ifdef KVEN3N_MPIEXEC
// A single-process counter run gives the reference; then 2 MPI ranks of 2 threads each, 4 streams
// in all, must give the same kven.out and the same JSON apart from the layout.
TEST_F(Scale, CounterGeneratorGivesTheSameResultsOverMpiRanks) {
    const fs::path dir = folder("mpi", with_histories(example_input("layers"), 1500));
    const Result one = run(dir, "--generator counter --json r.json");
    ASSERT_EQ(one.status, 0) << one.err;
    const std::string out = mask_dates(read_file(dir / "kven.out"));
    const json results = without_layout(load_json(dir / "r.json"));
    // Without this removal, a rank run that wrote no kven.out would still pass the comparison
    // against the file left behind.
    fs::remove(dir / "kven.out");

    // Two ranks on one machine: oversubscribed on a small one, allowed as root in a container,
    // and without the cross-memory copies that containers often forbid.
    // Open MPI keeps some of its allocations until the process ends: no leak report for them in
    // the sanitizer build.
    std::string prefix = "OMPI_MCA_btl_vader_single_copy_mechanism=none OMPI_MCA_rmaps_base_oversubscribe=1 "
                         "ASAN_OPTIONS=detect_leaks=0 ";
    // The two run-as-root variables are added only when the effective user id is 0.
    if (::geteuid() == 0) {
        prefix += "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ";
    }
    // The mpiexec path is quoted for the shell, and run receives the whole prefix as its third
    // argument.
    prefix += std::string("'") + KVEN3N_MPIEXEC + "' -n 2 ";
    const Result two = run(dir, "--generator counter --threads 2 --json r.json", prefix);
    ASSERT_EQ(two.status, 0) << two.out << two.err;
    EXPECT_EQ(mask_dates(read_file(dir / "kven.out")), out);
    const json j = load_json(dir / "r.json");
    EXPECT_EQ(j["run"]["ranks"], 2);
    EXPECT_EQ(j["run"]["streams"], 4);
    EXPECT_EQ(without_layout(j).dump(1), results.dump(1));
    // Rank 0 alone writes the console: one banner, one results summary.
    EXPECT_EQ(two.out.find(" Program KVEN3N"), two.out.rfind(" Program KVEN3N"));
    EXPECT_NE(two.out.find("       1500 = projectile histories calculated"), std::string::npos) << two.out;

    // Classic streams are numbered across the ranks: 2 ranks of 1 thread run the two streams
    // of 1 process with 2 threads, and sum them in the same order.
    ASSERT_EQ(run(dir, "--threads 2").status, 0);
    const std::string classic = mask_dates(read_file(dir / "kven.out"));
    // Same classic run, now two ranks of one thread each; the file must match byte for byte, not
    // just statistically.
    const Result ranks = run(dir, "--threads 1", prefix);
    ASSERT_EQ(ranks.status, 0) << ranks.err;
    EXPECT_EQ(mask_dates(read_file(dir / "kven.out")), classic);
}
#endif

// Fraction and mean of a particle class agree within 4 standard errors of their difference.
void expect_agreement(const json& a, const json& b, const char* cls, const char* mean, const char* error,
                      const std::string& where) {
    // x and y are the same particle class in the two summaries; the tolerance is 4 times the
    // combined error, e.g. errors 0.01 and 0.02 give hypot 0.02236, so fractions may differ by up
    // to 0.0894.
    const json& x = a["summary"][cls];
    const json& y = b["summary"][cls];
    const double df = std::hypot(x["fraction_error"].get<double>(), y["fraction_error"].get<double>());
    EXPECT_LE(std::fabs(x["fraction"].get<double>() - y["fraction"].get<double>()), 4.0 * df) << where << cls;
    // If either run has a null error for the mean, only the fraction is compared.
    if (!x[error].is_null() && !y[error].is_null()) {
        const double dm = std::hypot(x[error].get<double>(), y[error].get<double>());
        EXPECT_LE(std::fabs(x[mean].get<double>() - y[mean].get<double>()), 4.0 * dm) << where << cls;
    }
}

// 3000 histories on one classic stream against three threads; results must differ but agree within
// the errors for each class.
TEST_F(Scale, ClassicStreamsAgreeWithTheSingleStreamWithinTheErrors) {
    for (const char* name : {"layers", "leis-nickel"}) {
        const fs::path dir = folder(name, with_histories(example_input(name), 3000));
        ASSERT_EQ(run(dir, "--json one.json").status, 0);
        const Result r = run(dir, "--threads 3 --json three.json");
        ASSERT_EQ(r.status, 0) << r.err;
        const json one = load_json(dir / "one.json");
        const json three = load_json(dir / "three.json");
        EXPECT_EQ(three["summary"]["histories"], 3000);
        // The implanted depths must differ, showing the three streams draw other numbers than the
        // single stream; otherwise the agreement checks would be trivial.
        EXPECT_NE(one["summary"]["implanted"]["mean_depth_A"], three["summary"]["implanted"]["mean_depth_A"]);
        expect_agreement(one, three, "backscattered", "mean_energy_eV", "mean_energy_error_eV", name);
        expect_agreement(one, three, "transmitted", "mean_energy_eV", "mean_energy_error_eV", name);
        expect_agreement(one, three, "implanted", "mean_depth_A", "mean_depth_error_A", name);
    }
}

// The lines of an energy-angle table body, from its JSON rows.
std::string table_body(const json& rows, bool truncate) {
    // Fills a 101 by 10 CountTable through its 1-based operator() and prints it with
    // write_table_body, so the expected text comes from the same writer that kven.out uses.
    auto t = std::make_unique<CountTable>();
    for (int i = 1; i <= 101; ++i) {
        for (int a = 1; a <= 10; ++a) {
            // With truncate, each value is read as float and the cast drops the fraction toward
            // zero, e.g. 3.7 becomes 3; otherwise it is read as a whole number. The folded rows
            // are passed with truncate set.
            const json& v = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(a - 1)];
            (*t)(i, a) = truncate ? static_cast<std::int32_t>(v.get<float>()) : v.get<std::int32_t>();
        }
    }
    std::ostringstream out;
    write_table_body(out, *t);
    return out.str();
}

// Runs the program with a JSON file, validates it against the schema, then rebuilds kven.out lines
// from the JSON numbers; each rebuilt line must appear verbatim in kven.out.
TEST_F(Scale, JsonValidatesAgainstItsSchemaAndCarriesTheNumbersOfKvenOut) {
    // 1.5 keV helium through 60 A of nickel: backscattered, transmitted and implanted ions.
    const fs::path dir =
        folder("json", "1.5 0 2 0 600 0 0 0 0.05\n0.3 1.5 0 80\n60 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    const Result r = run(dir, "--json results.json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string schema =
        (fs::path(test::source_dir()) / "data" / "kven3n-results.schema.json").string();
    // Python interpreter, validator script, schema and results file, each in single quotes for the
    // shell; a zero return from std::system means the validator exited with status 0.
    const std::string validate = std::string("'") + KVEN3N_PYTHON + "' '" + test::source_dir() +
                                 "/tests/validate_json.py' '" + schema + "' '" +
                                 (dir / "results.json").string() + "'";
    EXPECT_EQ(std::system(validate.c_str()), 0);

    const std::string out = read_file(dir / "kven.out");
    const json j = load_json(dir / "results.json");
    const json& s = j["summary"];
    EXPECT_EQ(j["run"]["generator"], "classic");
    EXPECT_EQ(j["run"]["seed"], 123719);
    EXPECT_EQ(j["program"]["version"], KVEN3N_VERSION);
    ASSERT_GT(s["transmitted"]["count"].get<int>(), 0);
    ASSERT_GT(s["implanted"]["count"].get<int>(), 0);
    ASSERT_GT(s["backscattered"]["count"].get<int>(), 0);

    // A non-fatal check that prints the missing text in brackets, so the remaining lines are still
    // checked after one fails.
    const auto has = [&out](const std::string& text) {
        EXPECT_NE(out.find(text), std::string::npos) << "not in kven.out: [" << text << "]";
    };
    // Values are converted with get<float> or get<int> before formatting, so the JSON numbers must
    // round to exactly what kven.out printed.
    has(Line().x(1).i(s["histories"].get<int>(), 10).a(" = projectile histories calculated").str());
    has(Line()
            .x(1)
            .i(s["backscattered"]["count"].get<int>(), 10)
            .a(" = backscattered particles with average energy =")
            .f(s["backscattered"]["mean_energy_eV"].get<float>(), 10, 0)
            .str());
    has(Line()
            .x(1)
            .i(s["transmitted"]["count"].get<int>(), 10)
            .a(" = transmitted   particles with average energy =")
            .f(s["transmitted"]["mean_energy_eV"].get<float>(), 10, 0)
            .str());
    has(Line()
            .x(1)
            .i(s["implanted"]["count"].get<int>(), 10)
            .a(" = implanted ions with average projected range =")
            .f(s["implanted"]["mean_depth_A"].get<float>(), 10, 0)
            .str());

    const json& h = j["histograms"];
    const json& depth = h["depth"];
    // The upper edge is computed as (I + 1) times the class width rather than read from JSON; for
    // I = 0 and a width of 2 it is 2.
    for (std::size_t I = 0; I < 100; ++I) {
        const float CW = depth["class_width_A"].get<float>();
        has(Line()
                .x(1)
                .f(depth["lower_edges_A"][I].get<float>(), 9, 0)
                .a("-")
                .f(static_cast<float>(I + 1) * CW, 9, 0)
                .x(6)
                .i(depth["counted"][I].get<int>(), 12)
                .x(12)
                .f(depth["folded"][I].get<float>(), 12, 1)
                .str());
    }
    // Both the counted and the folded table bodies must appear as whole contiguous blocks in
    // kven.out.
    for (const char* table : {"transmitted", "backscattered"}) {
        has(table_body(h[table]["counted"], false));
        has(table_body(h[table]["folded"], true));
    }
    const json& spectrum = h["backscattered_spectrum"];
    std::string lines;
    // The 100 spectrum lines are joined and put after the header, so the check needs the header
    // and all rows in this order with nothing in between.
    for (std::size_t i = 0; i < 100; ++i) {
        lines += Line()
                     .x(1)
                     .f(spectrum["lower_edges_keV"][i].get<float>(), 10, 3)
                     .i(spectrum["counts"][i].get<int>(), 10)
                     .str() +
                 "\n";
    }
    has(" Energy [keV]  # of particles\n --------------------------------\n" + lines);
    // Binomial error of the backscattered fraction.
    const double f = s["backscattered"]["fraction"].get<double>();
    // With 600 as the count, f = 0.1 gives sqrt(0.09 / 600) = 0.012247; EXPECT_DOUBLE_EQ allows
    // only a few ulps of difference.
    EXPECT_DOUBLE_EQ(s["backscattered"]["fraction_error"].get<double>(), std::sqrt(f * (1.0 - f) / 600.0));
}

// Naming zbl85 must leave console, kven.out and JSON unchanged, and the plain JSON must have no
// stopping key; every other model must name itself and change kven.out.
TEST_F(Scale, StoppingModelsNameThemselvesAndTheDefaultStaysAsItWas) {
    // Naming the default changes no byte of any output, on every shipped example.
    for (const char* example : {"layers", "leis-nickel", "study"}) {
        const std::string text = with_histories(example_input(example), 300);
        const fs::path plain = folder(std::string("plain-") + example, text);
        const Result p = run(plain, "--json r.json");
        ASSERT_EQ(p.status, 0) << p.err;
        EXPECT_FALSE(load_json(plain / "r.json")["input"].contains("stopping"));
        const fs::path named = folder(std::string("named-") + example, text);
        const Result z = run(named, "--stopping zbl85 --json r.json");
        ASSERT_EQ(z.status, 0) << z.err;
        EXPECT_EQ(mask_dates(z.out), mask_dates(p.out)) << example;
        EXPECT_EQ(mask_dates(read_file(named / "kven.out")), mask_dates(read_file(plain / "kven.out")))
            << example;
        EXPECT_EQ(load_json(named / "r.json"), load_json(plain / "r.json")) << example;
    }
    const std::string input = with_histories(example_input("leis-nickel"), 300);
    // Reads the output left in plain-leis-nickel by the first loop, so that loop must run first
    // and include leis-nickel.
    const std::string plain_out = mask_dates(read_file(root_ / "plain-leis-nickel" / "kven.out"));

    const std::string schema =
        (fs::path(test::source_dir()) / "data" / "kven3n-results.schema.json").string();
    struct Case {
        const char* args;
        const char* model;
        const char* label;
    };
    for (const Case& c :
         {Case{"--stopping icru49", "icru49", "ICRU49"}, Case{"--stopping=ls", "ls", "Lindhard-Scharff"},
          Case{"--stopping-table lab.txt", "table", "table lab.txt"}}) {
        // The banner must appear both in kven.out and on the console.
        const std::string banner = std::string(" stopping power: ") + c.label + "\n";
        const fs::path dir = folder(c.model, input);
        // lab.txt is written in every case folder but named on the command line only in the table
        // case.
        std::ofstream(dir / "lab.txt", std::ios::binary) << "Z1 Z2 E[keV] S[eV/(1e15atoms/cm2)]\n"
                                                            "2 28 0.1 1\n2 28 10 10\n";
        const Result r = run(dir, std::string(c.args) + " --json r.json");
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        const std::string out = read_file(dir / "kven.out");
        EXPECT_NE(out.find(banner), std::string::npos) << c.args;
        EXPECT_NE(r.out.find(banner), std::string::npos) << c.args;
        EXPECT_NE(r.out.find(std::string(" *** getting ") + c.label + " stopping powers ***\n"),
                  std::string::npos)
            << c.args;
        // Each non-default model must change the results relative to the default run.
        EXPECT_NE(mask_dates(out), plain_out) << c.args;
        const json j = load_json(dir / "r.json");
        EXPECT_EQ(j["input"]["stopping"], c.model) << c.args;
        // stopping_table is present exactly when the table model is chosen.
        EXPECT_EQ(j["input"].contains("stopping_table"), std::string(c.model) == "table") << c.args;
        const std::string validate = std::string("'") + KVEN3N_PYTHON + "' '" + test::source_dir() +
                                     "/tests/validate_json.py' '" + schema + "' '" +
                                     (dir / "r.json").string() + "'";
        EXPECT_EQ(std::system(validate.c_str()), 0) << c.args;
    }
}

TEST_F(Scale, RefusedStoppingChoicesKeepTheLastResults) {
    struct Case {
        const char* input;
        const char* table;
        const char* args;
        const char* message;
    };
    const std::string helium = golden_input();
    const std::string nitrogen = "2 0 7 0 10 0 0 0 0.05\n0.5 2 0 90\n100 0 1\n28 0 1\n0 0 0\n0 0 0\n";
    const Case cases[] = {
        {helium.c_str(), "Z1 Z2 E[keV] S[eV*A2]\n2 28 1 4\n2 28 0.5 5\n", "--stopping-table lab.txt",
         "kven3n: error: lab.txt, line 3: the energies of Z1 = 2 in Z2 = 28 must increase"},
        {helium.c_str(), nullptr, "--stopping-table missing.txt",
         "kven3n: error: --stopping-table \"missing.txt\": cannot open the file"},
        {nitrogen.c_str(), nullptr, "--stopping icru49",
         "kven3n: error: --stopping icru49: ICRU Report 49 covers hydrogen and helium ions only; kven.in "
         "gives Z1 "
         "= 7"},
        {helium.c_str(), "Z1 Z2 E[keV] S[eV*A2]\n2 29 1 4\n", "--stopping-table lab.txt",
         "kven3n: error: lab.txt: no stopping of Z1 = 2 in Z2 = 28 (kven.in, layer 1, element 1)"},
        {helium.c_str(), nullptr, "--stopping bethe", "kven3n: --stopping \"bethe\": unknown model"},
        {helium.c_str(), nullptr, "--stopping ls --stopping-table lab.txt",
         "kven3n: --stopping and --stopping-table exclude each other"},
    };
    for (const Case& c : cases) {
        const fs::path dir = folder("refused", c.input);
        // A null table writes no lab.txt, so the missing.txt case finds no table file in the
        // folder.
        if (c.table != nullptr) {
            std::ofstream(dir / "lab.txt", std::ios::binary) << c.table;
        }
        // The marker text proves that the refused run never opened kven.out for writing.
        std::ofstream(dir / "kven.out", std::ios::binary) << "the last results\n";
        const Result r = run(dir, c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(read_file(dir / "kven.out"), "the last results\n") << c.args;
        // Every case uses the folder name refused, so it is removed for the next case to start
        // empty.
        fs::remove_all(dir);
    }
}

// With this seed and two threads, the message must appear once in the console and once in
// kven.out, no history may be counted, and the JSON must report the early end.
TEST_F(Scale, StreamsEndingPrematurelyShowTheMessageOnce) {
    // Seed -2**31 stays -2**31 whatever the jump: every stream repeats in its first step.
    const fs::path dir =
        folder("repeat", "2 0 2 0 100 0 0 -2147483648 0.05\n0.5 2 0 90\n100 0 1\n28 0 1\n0 0 0\n0 0 0\n");
    const Result r = run(dir, "--threads 2 --json r.json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string msg = " VANK execution terminated prematurely.";
    const std::string out = read_file(dir / "kven.out");
    // Pointers let one loop apply the same checks to the console text and to the file.
    for (const std::string* text : {&r.out, &out}) {
        ASSERT_NE(text->find(msg), std::string::npos);
        EXPECT_EQ(text->find(msg), text->rfind(msg));
    }
    EXPECT_NE(r.out.find("          0 = projectile histories calculated"), std::string::npos);
    EXPECT_EQ(load_json(dir / "r.json")["run"]["ended_prematurely"], true);
}

// Option errors must exit with status 2, write nothing to standard output and create no kven.out.
TEST_F(Scale, BadOptionsEndTheProgramBeforeAnyHistory) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--threads 0", "kven3n: --threads \"0\": give a whole number from 1 to 1024"},
        {"--threads abc", "kven3n: --threads \"abc\""},
        {"--generator fast", "kven3n: --generator \"fast\": unknown generator; give classic or counter"},
        {"--json no/such/folder/r.json",
         "kven3n: error: --json \"no/such/folder/r.json\": cannot write the file"},
        {"--json .", "--json \".\": it is a folder"},
        {"--frobnicate", "kven3n: unknown option \"--frobnicate\"\n\nUsage: kven3n"},
    };
    // One folder serves all cases, so the missing-kven.out check holds across all earlier runs
    // too.
    const fs::path dir = folder("bad", golden_input());
    for (const Case& c : cases) {
        const Result r = run(dir, c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_FALSE(fs::exists(dir / "kven.out")) << c.args;
    }
}

// The help folder is made directly, without folder, so it has no scoef.dat; --help and --version
// succeed there.
TEST_F(Scale, HelpVersionAndTheInstalledTable) {
    const fs::path dir = root_ / "help";
    fs::create_directories(dir);
    const Result help = run(dir, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty());
    for (const char* part :
         {"Usage: kven3n", "kven.in", "scoef.dat", "kven.out", "Example:", "share/kven3n/scoef.dat"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const Result version = run(dir, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("kven3n ") + KVEN3N_VERSION + "\n");
    // Without scoef.dat in the folder, the message names the installed copy to take.
    std::ofstream(dir / "kven.in") << golden_input();
    const Result missing = run(dir, "");
    // Status 1 for the missing scoef.dat, unlike status 2 for bad options.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("scoef.dat: cannot open the file"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("copy the installed one, "), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("share/kven3n/scoef.dat"), std::string::npos) << missing.err;
}

} // namespace
} // namespace kven3n
