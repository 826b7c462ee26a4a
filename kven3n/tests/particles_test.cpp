// End-to-end runs with --particles and --incidence: the particle file has the layout the
// analyser imports, one row per backscattered and transmitted particle in history order, rows
// that rebin into the histograms of "kven.out", the same bytes for any number of threads and
// ranks with the counter generator, and "kven.out" and the JSON results are not touched by it.
#include "fixed_format.h"
#include "program_runs.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// 1.5 keV helium through 60 A of nickel: backscattered, transmitted and implanted ions.
const char* kThinNickel = "1.5 0 2 0 4000 0 0 0 0.05\n0.3 1.5 0 80\n60 0 1\n28 0 1\n0 0 0\n0 0 0\n";

// The lines of a text file without their CR LF ends (every line must have one).
std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at byte " << at;
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The file without its first line, which holds the date and time of the run.
std::string without_date(const std::string& text) {
    return text.substr(text.find("\r\n"));
}

struct Row {
    std::string fate;
    double energy, depth, x, y, z;
    long long history, collisions;
    int decimals_energy; // decimals written in the energy field
};

double field(const std::string& row, std::size_t first, std::size_t last) {
    std::string t = row.substr(first - 1, last - first + 1);
    t.erase(0, t.find_first_not_of(' '));
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    EXPECT_TRUE(ec == std::errc() && end == t.data() + t.size()) << "[" << row << "] " << first;
    return v;
}

std::vector<Row> rows_of(const std::vector<std::string>& lines) {
    std::vector<Row> rows;
    for (std::size_t k = 12; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        EXPECT_EQ(l.size(), 90u) << "line " << k + 1;
        EXPECT_EQ(l[0], 'B') << "line " << k + 1;
        if (l.size() != 90) {
            continue;
        }
        Row r;
        std::string fate = l.substr(1, 9);
        r.fate = fate.substr(fate.find_first_not_of(' '));
        r.energy = field(l, 11, 22);
        r.depth = field(l, 27, 37);
        r.history = static_cast<long long>(field(l, 38, 49));
        r.collisions = static_cast<long long>(field(l, 50, 60));
        r.x = field(l, 61, 70);
        r.y = field(l, 71, 80);
        r.z = field(l, 81, 90);
        const std::string e = l.substr(10, 12);
        r.decimals_energy = static_cast<int>(e.size() - e.find('.') - 1);
        rows.push_back(r);
    }
    return rows;
}

class Particles : public test::ProgramRuns {
  protected:
    Particles() : ProgramRuns("kven3n_particles_") {}
};

TEST_F(Particles, KvenOutAndJsonStayByteForByte) {
    struct Case {
        const char* name;
        std::string kven_in;
        const char* options;
    };
    const Case cases[] = {
        {"golden", read_file(fs::path(test::source_dir()) / "tests" / "data" / "golden" / "kven.in"), ""},
        {"layers", example_input("layers"), ""},
        {"leis-nickel", example_input("leis-nickel"), ""},
        {"layers-counter", with_histories(example_input("layers"), 3000), "--generator counter --threads 2 "},
        {"layers-classic", with_histories(example_input("layers"), 3000), "--threads 2 "},
    };
    for (const Case& c : cases) {
        const fs::path dir = folder(c.name, c.kven_in);
        const Result plain = run(dir, std::string(c.options) + "--json plain.json");
        ASSERT_EQ(plain.status, 0) << plain.err;
        const std::string out = mask_dates(read_file(dir / "kven.out"));
        for (const char* extra : {"--particles p.txt", "--particles p.txt --particles-all"}) {
            const Result with = run(dir, std::string(c.options) + extra + " --json with.json");
            ASSERT_EQ(with.status, 0) << with.err;
            EXPECT_EQ(mask_dates(read_file(dir / "kven.out")), out) << c.name << " " << extra;
            EXPECT_EQ(read_file(dir / "with.json"), read_file(dir / "plain.json")) << c.name << " " << extra;
            if (std::string(c.options).empty()) { // progress lines of streams follow the timing
                EXPECT_EQ(mask_dates(with.out), mask_dates(plain.out)) << c.name << " " << extra;
            }
        }
    }
}

TEST_F(Particles, RowsAreTheLeavingParticlesAndRebinIntoTheHistograms) {
    const fs::path dir = folder("thin", kThinNickel);
    const Result r = run(dir, "--particles p.txt --json r.json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = crlf_lines(read_file(dir / "p.txt"));
    ASSERT_GE(lines.size(), 37u);
    EXPECT_EQ(lines[0].rfind(" kven3n ", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("1.500 keV"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("generator classic, seed 123719"), std::string::npos) << lines[3];
    for (std::size_t k = 0; k < 12; ++k) {
        EXPECT_NE(lines[k].rfind('B', 0), 0u) << "header line " << k + 1 << " looks like a row";
    }
    EXPECT_EQ(lines[36][0], 'B'); // the analyser's layout line

    const std::vector<Row> rows = rows_of(lines);
    const json j = json::parse(read_file(dir / "r.json"));
    const int IB = j["summary"]["backscattered"]["count"];
    const int IT = j["summary"]["transmitted"]["count"];
    ASSERT_GT(IT, 100);
    ASSERT_GT(IB, 100);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(IB + IT));

    // Rebinned by the simulator's classes, from the written values. A value written within
    // half a unit of its last digit of a class edge may land on the other side; such rows are
    // counted, must be rare, and bound the differences.
    const float E0 = 1500.0f;
    std::vector<std::vector<int>> bs(101, std::vector<int>(10, 0)), tr = bs;
    int near_edge = 0;
    int turned_back = 0;
    long long previous = 0;
    for (const Row& row : rows) {
        EXPECT_GT(row.history, previous);
        previous = row.history;
        EXPECT_NEAR(row.x * row.x + row.y * row.y + row.z * row.z, 1.0, 1e-5);
        const bool back = row.fate == "back";
        EXPECT_TRUE(back || row.fate == "trans") << row.fate;
        // The last multiple-scattering deflection, at the face it leaves by, rarely turns a
        // particle back; it still counts as it left.
        turned_back += back != (row.x < 0) ? 1 : 0;
        EXPECT_GE(row.depth, 0.0);
        EXPECT_LE(row.depth, 60.0);
        EXPECT_GE(row.collisions, 0);
        const float width = back ? 10.0f : 3.0f;
        const auto classes = [&](double energy, double x) {
            const float E = static_cast<float>(energy);
            const float c = static_cast<float>(back ? -x : x);
            const int i = std::clamp(static_cast<int>(100.0f * E / E0 + 1.0f), 1, 101);
            const float angle = std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
            const int a = std::max(static_cast<int>(std::fmin(angle / width + 1.0f, 10.0f)), 1);
            return std::pair{i, a};
        };
        const auto [i, a] = classes(row.energy, row.x);
        const double de = 0.5 * std::pow(10.0, -row.decimals_energy), dx = 0.5e-6;
        if (classes(row.energy - de, row.x - dx) != classes(row.energy + de, row.x + dx) ||
            classes(row.energy - de, row.x + dx) != classes(row.energy + de, row.x - dx)) {
            ++near_edge;
        }
        (back ? bs : tr)[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(a - 1)]++;
    }
    EXPECT_LE(near_edge, static_cast<int>(rows.size()) / 100) << near_edge << " rows near a class edge";
    EXPECT_LE(turned_back, static_cast<int>(rows.size()) / 100);
    int differences = 0;
    for (const auto& [name, table] : {std::pair{"backscattered", &bs}, std::pair{"transmitted", &tr}}) {
        const json& counted = j["histograms"][name]["counted"];
        for (std::size_t i = 0; i < 100; ++i) {
            int row_sum = 0;
            for (std::size_t a = 0; a < 10; ++a) {
                row_sum += (*table)[i][a];
                if (a < 9) {
                    differences += std::abs((*table)[i][a] - counted[i][a].get<int>());
                }
            }
            // Column 10 of "kven.out" holds the row sum.
            differences += std::abs(row_sum - counted[i][9].get<int>());
        }
    }
    EXPECT_LE(differences, 4 * near_edge) << near_edge << " rows near a class edge";
    std::cout << "[ info     ] " << rows.size() << " rows, " << near_edge << " near a class edge, "
              << differences << " differences in the tables\n";
}

TEST_F(Particles, AllParticlesIncludeTheStoppedOnesAtTheirDepth) {
    const fs::path dir = folder("all", kThinNickel);
    ASSERT_EQ(run(dir, "--particles p.txt --particles-all --json r.json").status, 0);
    const std::vector<Row> rows = rows_of(crlf_lines(read_file(dir / "p.txt")));
    const json j = json::parse(read_file(dir / "r.json"));
    ASSERT_EQ(rows.size(), 4000u);
    const json& depth = j["histograms"]["depth"];
    const double CW = depth["class_width_A"];
    std::vector<int> counts(100, 0);
    double sum = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].history, static_cast<long long>(k + 1));
        if (rows[k].fate == "stop") {
            counts[static_cast<std::size_t>(std::clamp(static_cast<int>(rows[k].depth / CW), 0, 99))]++;
            sum += rows[k].depth;
        }
    }
    int differences = 0;
    for (std::size_t I = 0; I < 100; ++I) {
        differences += std::abs(counts[I] - depth["counted"][I].get<int>());
    }
    EXPECT_LE(differences, 6);
    const int II = j["summary"]["implanted"]["count"];
    EXPECT_NEAR(sum / II, j["summary"]["implanted"]["mean_depth_A"].get<double>(), 0.01);
}

TEST_F(Particles, SameBytesForAnyNumberOfThreadsAndRanksWithTheCounterGenerator) {
    const fs::path dir = folder("counter", with_histories(example_input("layers"), 2500));
    std::string first;
    for (int threads : {1, 2, 4}) {
        const Result r =
            run(dir, "--generator counter --particles p.txt --threads " + std::to_string(threads));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = without_date(read_file(dir / "p.txt"));
        if (threads == 1) {
            first = text;
            EXPECT_GT(crlf_lines(read_file(dir / "p.txt")).size(), 200u);
        } else {
            EXPECT_EQ(text, first) << threads << " threads";
        }
    }
#ifdef KVEN3N_MPIEXEC
    // Open MPI keeps some of its allocations until the process ends: no leak report for them in
    // the sanitizer build.
    std::string prefix = "OMPI_MCA_btl_vader_single_copy_mechanism=none OMPI_MCA_rmaps_base_oversubscribe=1 "
                         "ASAN_OPTIONS=detect_leaks=0 ";
    if (::geteuid() == 0) {
        prefix += "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ";
    }
    prefix += std::string("'") + KVEN3N_MPIEXEC + "' -n 2 ";
    const Result mpi = run(dir, "--generator counter --particles p.txt --threads 2", prefix);
    ASSERT_EQ(mpi.status, 0) << mpi.out << mpi.err;
    EXPECT_EQ(without_date(read_file(dir / "p.txt")), first);
    // Classic streams over ranks: numbered on in stream order, as on one process.
    ASSERT_EQ(run(dir, "--particles p.txt --threads 2").status, 0);
    const std::string classic = without_date(read_file(dir / "p.txt"));
    ASSERT_EQ(run(dir, "--particles p.txt --threads 1", prefix).status, 0);
    EXPECT_EQ(without_date(read_file(dir / "p.txt")), classic);
#endif
}

// Chi-square of the azimuths of the backscattered particles about the depth axis in 12 classes.
double azimuth_chi_square(const std::vector<Row>& rows) {
    std::vector<double> n(12, 0.0);
    double total = 0;
    for (const Row& r : rows) {
        if (r.fate == "back" && std::hypot(r.y, r.z) > 1e-3) {
            const double phi = std::atan2(r.z, r.y) + M_PI; // 0..2 pi
            n[static_cast<std::size_t>(std::min(11, static_cast<int>(phi / (2 * M_PI) * 12)))] += 1;
            total += 1;
        }
    }
    double chi2 = 0;
    for (double v : n) {
        chi2 += (v - total / 12) * (v - total / 12) / (total / 12);
    }
    return chi2;
}

TEST_F(Particles, AzimuthsAreUniformAtNormalIncidenceOnly) {
    const fs::path dir = folder("azimuth", with_histories(example_input("leis-nickel"), 12000));
    ASSERT_EQ(run(dir, "--particles normal.txt").status, 0);
    const Result tilted = run(dir, "--particles tilted.txt --incidence 60");
    ASSERT_EQ(tilted.status, 0) << tilted.err;
    const std::vector<Row> normal = rows_of(crlf_lines(read_file(dir / "normal.txt")));
    const std::vector<Row> oblique = rows_of(crlf_lines(read_file(dir / "tilted.txt")));
    ASSERT_GT(normal.size(), 2500u);
    // 11 degrees of freedom: 31.3 is exceeded by chance once in a thousand runs.
    EXPECT_LT(azimuth_chi_square(normal), 31.3);
    EXPECT_GT(azimuth_chi_square(oblique), 100.0);
}

TEST_F(Particles, IncidenceIsShownUnderAlfaAndChangesTheRun) {
    const fs::path dir = folder("incidence", with_histories(example_input("leis-nickel"), 3000));
    ASSERT_EQ(run(dir, "").status, 0);
    const std::string normal = read_file(dir / "kven.out");
    const Result r = run(dir, "--incidence 60 --particles p.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = read_file(dir / "kven.out");
    const std::string value_line = Line()
                                       .f(2.0f, 4, 0)
                                       .f(4.003f, 8, 3)
                                       .f(2.0f, 11, 2)
                                       .f(60.0f, 5, 0)
                                       .i(3000, 12)
                                       .f(20.0f, 8, 0)
                                       .f(50.0f, 8, 0)
                                       .i(123719, 12)
                                       .f(0.05f, 7, 3)
                                       .str();
    EXPECT_NE(out.find(value_line + "\n"), std::string::npos) << out.substr(0, 800);
    EXPECT_NE(r.out.find(value_line + "\n"), std::string::npos);
    EXPECT_NE(mask_dates(out), mask_dates(normal));
    const std::vector<std::string> lines = crlf_lines(read_file(dir / "p.txt"));
    EXPECT_NE(lines[1].find("at 60.00 deg to the surface normal"), std::string::npos) << lines[1];

    // Grazing incidence backscatters far more than normal incidence.
    const json a = [&] {
        EXPECT_EQ(run(dir, "--json n.json").status, 0);
        return json::parse(read_file(dir / "n.json"));
    }();
    ASSERT_EQ(run(dir, "--incidence 80 --json g.json").status, 0);
    const json g = json::parse(read_file(dir / "g.json"));
    EXPECT_GT(g["summary"]["backscattered"]["fraction"].get<double>(),
              a["summary"]["backscattered"]["fraction"].get<double>() + 0.1);
    // The JSON input records the angle only when it is not 0.
    EXPECT_EQ(g["input"]["ALFA"].get<double>(), 80.0);
    EXPECT_FALSE(a["input"].contains("ALFA"));
}

TEST_F(Particles, FewRowsGiveANoteAndBadOptionsAreRefused) {
    const fs::path dir = folder("few", with_histories(example_input("leis-nickel"), 30));
    const Result r = run(dir, "--particles few.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = crlf_lines(read_file(dir / "few.txt"));
    const std::size_t n = lines.size() - 12;
    ASSERT_LT(n, 25u);
    EXPECT_NE(r.out.find(" Note: the particle file few.txt holds " + std::to_string(n) +
                         " particles; vankimp recognises the layout from 25 rows on.\n"),
              std::string::npos)
        << r.out;

    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--particles no/such/folder/p.txt",
         "kven3n: error: --particles \"no/such/folder/p.txt\": cannot write the file"},
        {"--particles .", "--particles \".\": it is a folder"},
        {"--particles-all", "kven3n: --particles-all needs --particles FILE"},
        {"--particles", "kven3n: option --particles needs a value"},
        {"--incidence 90", "kven3n: --incidence \"90\": give the angle to the surface normal in degrees"},
        {"--incidence -5", "kven3n: --incidence \"-5\""},
        {"--incidence 1e1x", "kven3n: --incidence \"1e1x\""},
    };
    // A particle file that cannot be written to its end (a full disk) is reported after the
    // results: kven.out is complete.
    if (fs::exists("/dev/full")) {
        const Result full = run(dir, "--particles /dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("kven3n: error: --particles \"/dev/full\": cannot write the file"),
                  std::string::npos)
            << full.err;
        const std::string out = read_file(dir / "kven.out");
        EXPECT_NE(out.find(" month/day/year: ", out.size() - 60), std::string::npos) << out;
    }

    fs::remove(dir / "kven.out");
    for (const Case& c : cases) {
        const Result bad = run(dir, c.args);
        EXPECT_EQ(bad.status, 2) << c.args;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << c.args << ": " << bad.err;
        EXPECT_FALSE(fs::exists(dir / "kven.out")) << c.args;
    }
}

#ifdef KVEN3N_VANKIMP_EXE
TEST_F(Particles, VankimpImportsTheFileAndComputesEveryView) {
    const fs::path dir = folder("vankimp", with_histories(example_input("leis-nickel"), 3000));
    ASSERT_EQ(run(dir, "--particles he-ni.txt").status, 0);
    const std::size_t rows = crlf_lines(read_file(dir / "he-ni.txt")).size() - 12;
    std::ofstream(dir / "views.vks") << "open he-ni.txt\n"
                                        "print caption\n"
                                        "print particles\n"
                                        "energy-step 20\n"
                                        "max-energy 2000\n"
                                        "cone\n"
                                        "cone-zeta 60\n"
                                        "cone-delta 20\n"
                                        "energy-spectrum\n"
                                        "print chart\n"
                                        "save-as spectrum.csv\n"
                                        "angle-spectra\n"
                                        "angle-all-spectra\n"
                                        "angle-save-as angles.csv\n"
                                        "histogram\n"
                                        "map-ok\n"
                                        "print map-maximum\n"
                                        "map-save-csv map.csv\n"
                                        "energy-step 500\n"
                                        "depth-profile\n"
                                        "print chart\n"
                                        "save-as depth.csv\n";
    const std::string cmd = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + KVEN3N_VANKIMP_EXE +
                            "' --script views.vks > v.out 2> v.err";
    const int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << read_file(dir / "v.err");
    const std::string out = read_file(dir / "v.out");
    EXPECT_NE(out.find("VANKImp - " + std::to_string(rows) + " particles\n" + std::to_string(rows) + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Maximum = "), std::string::npos) << out;
    for (const char* f : {"spectrum.csv", "angles.csv", "map.csv", "depth.csv"}) {
        EXPECT_GT(fs::file_size(dir / f), 100u) << f;
    }
}
#endif

} // namespace
} // namespace kven3n
