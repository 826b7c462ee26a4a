/*
 * Builds the results of a run as one nlohmann::json document and writes it to disk. results_json
 * joins the program name and version, the run plan, an echo of the input as used, the summary with
 * its standard errors and the histograms, all read from a RunState whose tallies the output stage
 * has already prepared. Each single-precision value goes through real(), which gives null for a
 * non-finite value and the shortest round-tripping decimal otherwise. check_json_path tests that a
 * path can be written without leaving a new file behind, and write_json_file serialises the
 * document with CR LF line ends.
 */
#include "json_results.h"

#include "errors.h"
#include "outimp3.h"
#include "outtr3.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace kven3n {

namespace {

using nlohmann::json;

// A single-precision value as the shortest decimal that reads back as the same float, so that
// 0.1f is written 0.1 and not as the digits of its double.
json real(float v) {
    // JSON has no number for an infinity or a NaN, so such a value is written as null.
    if (!std::isfinite(v)) {
        return nullptr;
    }
    char text[32];
    // Without a format argument std::to_chars writes the shortest text that reads back as the same
    // float: 0.1f gives "0.1", not "0.100000001490116...".
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    *end = '\0';
    // The double nearest that short decimal is what the serializer prints, so the file shows the
    // float's short form.
    return std::strtod(text, nullptr);
}

json real_vector(const Array1<float, 1, 100>& a) {
    json out = json::array();
    for (int i = 1; i <= 100; ++i) {
        out.push_back(real(a(i)));
    }
    return out;
}

// Rows 1..101 (row 101 the column sums) of columns 1..10 (column 10 the row sums).
template <typename Table, typename Value> json table_rows(const Table& t, Value value) {
    json rows = json::array();
    for (int i = 1; i <= 101; ++i) {
        json row = json::array();
        for (int a = 1; a <= 10; ++a) {
            row.push_back(value(t(i, a)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The upper edge of angle class k is k times the class width: a width of 3 deg gives 3, 6, 9 and
// so on.
json angle_edges(float width) {
    json edges = json::array();
    for (int k = 1; k <= kAngleClasses; ++k) {
        edges.push_back(real(static_cast<float>(k) * width));
    }
    return edges;
}

// The folded table is computed here from the counts, the rms straggling and the energy class width
// DE, and is held on the heap.
json energy_angle_table(const CountTable& counted, const FoldTable& rms, float DE, float width) {
    auto fold = std::make_unique<FoldTable>();
    fold_table(counted, rms, DE, *fold);
    return {{"angle_class_width_deg", real(width)},
            {"upper_angle_edges_deg", angle_edges(width)},
            {"energy_class_width_eV", real(DE)},
            {"counted", table_rows(counted, [](std::int32_t v) { return json(v); })},
            {"folded", table_rows(*fold, [](float v) { return real(v); })}};
}

// Binomial standard error of the fraction n/N.
json fraction_error(std::int64_t n, std::int64_t N) {
    // With no histories the error is given as 0 rather than dividing by zero.
    if (N <= 0) {
        return 0.0;
    }
    const double f = static_cast<double>(n) / static_cast<double>(N);
    // Example: n = 25 of N = 100 gives f = 0.25 and sqrt(0.25 * 0.75 / 100) = 0.0433.
    return std::sqrt(f * (1.0 - f) / static_cast<double>(N));
}

// Standard error of the mean of n values from their sum and sum of squares; null below 2.
json mean_error(std::int64_t n, double sum, double sum2) {
    // The sample variance divides by n - 1, so fewer than two values give no error.
    if (n < 2) {
        return nullptr;
    }
    const double dn = static_cast<double>(n);
    // Variance from the sums: the values 1 and 3 give sum 4 and sum2 10, so (10 - 16/2) / 1 = 2,
    // and the standard error is sqrt(2 / 2) = 1.
    const double variance = (sum2 - sum * sum / dn) / (dn - 1.0);
    // Cancellation in sum2 - sum*sum/n can leave a slightly negative variance; the clamp to 0
    // keeps the square root defined.
    return std::sqrt(std::max(variance, 0.0) / dn);
}

// The fraction is taken over all NH histories; mean_collisions is the collision sum divided by the
// count of this class, 0 when the class is empty.
json particle_class(std::int64_t n, std::int64_t NH, std::int64_t collisions) {
    return {{"count", n},
            {"fraction", NH > 0 ? static_cast<double>(n) / static_cast<double>(NH) : 0.0},
            {"fraction_error", fraction_error(n, NH)},
            {"mean_collisions", n > 0 ? static_cast<double>(collisions) / static_cast<double>(n) : 0.0}};
}

// The values echoed are those after derive_and_validate: EF in eV with its default applied, IR as
// the seed actually started (m.INITIAL), and each T as its fraction normalised so that a layer's
// fractions sum to 1.
json input_echo(const RunState& s) {
    const Main& m = s.main;
    const Combs& b = s.combs;
    json layers = json::array();
    for (int L = 1; L <= m.L; ++L) {
        json elements = json::array();
        for (int j = 1; j <= m.N(L); ++j) {
            elements.push_back({{"ZT", real(m.ZT(L, j))}, {"MT", real(m.MT(L, j))}, {"T", real(m.T(L, j))}});
        }
        layers.push_back({{"DX", real(m.DX(L))},
                          {"RHO", real(m.RHO(L))},
                          {"FSTOP", real(m.FSTOP(L))},
                          {"elements", elements}});
    }
    json input = {{"E0KEV", real(m.E0KEV)},   {"EFKEV", real(m.EFKEV)},   {"EF_eV", real(m.EF)},
                  {"Z1", real(m.Z1)},         {"M1", real(m.M1)},         {"DATR", real(m.DATR)},
                  {"CW", real(m.CW)},         {"IR", m.INITIAL},          {"THETA2", real(m.THETA2)},
                  {"BE0KEV", real(b.BE0KEV)}, {"BE1KEV", real(b.BE1KEV)}, {"BA0", real(b.BA0)},
                  {"BA1", real(b.BA1)},       {"layers", layers}};
    // ALFA appears only for a non-zero incidence, and the stopping keys only for a model other
    // than Zbl85.
    if (m.ALFA != 0.0f) {
        input["ALFA"] = real(m.ALFA); // the angle of incidence of --incidence
    }
    if (s.stopping.model != StoppingModel::Zbl85) {
        input["stopping"] = stopping_name(s.stopping.model); // --stopping, --stopping-table
        if (s.stopping.model == StoppingModel::Table) {
            input["stopping_table"] = s.stopping.table_name();
        }
    }
    return input;
}

json summary(const RunState& s) {
    const Main& m = s.main;
    const std::int64_t NH = m.NH;
    // Implanted particles are those neither transmitted nor backscattered, the same rule
    // write_output uses; the guard gives 0 when those two cover every history.
    const std::int64_t II = m.IT + m.IB < m.NH ? NH - m.IT - m.IB : 0;
    json back = particle_class(m.IB, NH, m.ICSUMB);
    // The mean uses the float sum EB, its error the separate sums EBD and EB2.
    back["mean_energy_eV"] = real(m.IB != 0 ? m.EB / static_cast<float>(m.IB) : 0.0f);
    back["mean_energy_error_eV"] = mean_error(m.IB, m.EBD, m.EB2);
    json tran = particle_class(m.IT, NH, m.ICSUMT);
    tran["mean_energy_eV"] = real(m.IT != 0 ? m.ET / static_cast<float>(m.IT) : 0.0f);
    tran["mean_energy_error_eV"] = mean_error(m.IT, m.ETD, m.ET2);
    json impl = particle_class(II, NH, m.ICSUMS);
    impl["mean_depth_A"] = real(II > 0 ? m.XSUM / static_cast<float>(II) : 0.0f);
    impl["mean_depth_error_A"] = mean_error(II, m.XSUMD, m.XSUM2);
    return {{"histories", NH}, {"backscattered", back}, {"transmitted", tran}, {"implanted", impl}};
}

json histograms(const RunState& s) {
    const Main& m = s.main;
    const Combs& b = s.combs;
    // The energy class width is E0/100: E0 = 10000 eV gives classes of 100 eV.
    const float DE = m.E0 / 100.0f;

    Array1<float, 1, 100> depth_fold;
    fold_depth(s.comimp, m.CW, depth_fold);
    json counted = json::array();
    json lower = json::array();
    for (int I = 1; I <= kClasses; ++I) {
        counted.push_back(s.comimp.IRP(I));
        lower.push_back(real(static_cast<float>(I - 1) * m.CW));
    }
    json depth = {{"class_width_A", real(m.CW)},
                  {"lower_edges_A", lower},
                  {"counted", counted},
                  {"folded", real_vector(depth_fold)}};

    // Sheet 5 of MBS, the total over collision classes filled by prepare_tallies, is copied into a
    // CountTable so that the backscattered table goes through energy_angle_table exactly as the
    // transmitted one.
    auto back_counts = std::make_unique<CountTable>();
    auto back_rms = std::make_unique<FoldTable>();
    for (int i = 1; i <= 101; ++i) {
        for (int a = 1; a <= 10; ++a) {
            (*back_counts)(i, a) = b.MBS(5, i, a);
            (*back_rms)(i, a) = b.MESBS(i, a);
        }
    }
    json spectrum = nullptr;
    // The spectrum stays null unless the window read from kven.in, after its clamping, is
    // non-empty in both energy and angle.
    if (b.BE0KEV < b.BE1KEV && b.BA0 < b.BA1) {
        json edges = json::array();
        json counts = json::array();
        for (int i = 1; i <= kClasses; ++i) {
            // Lower edge of class i: BE0KEV + (i - 1) * (BE1KEV - BE0KEV) / 100, so a window of 0
            // to 50 keV gives 0, 0.5, 1.0 keV.
            edges.push_back(real(b.BE0KEV + static_cast<float>(i - 1) * (b.BE1KEV - b.BE0KEV) / 100.0f));
            counts.push_back(b.MBSRES(i));
        }
        spectrum = {{"energy_window_keV", {real(b.BE0KEV), real(b.BE1KEV)}},
                    {"angle_window_deg", {real(b.BA0), real(b.BA1)}},
                    {"lower_edges_keV", edges},
                    {"counts", counts}};
    }
    return {{"depth", depth},
            {"transmitted", energy_angle_table(s.comtr.MTR, s.comtr.MESTR, DE, m.DATR)},
            {"backscattered", energy_angle_table(*back_counts, *back_rms, DE, m.DABS)},
            {"backscattered_spectrum", spectrum}};
}

} // namespace

// ended_prematurely is true when run_histories lowered NH below the count read because the random
// numbers began to repeat; streams is threads times ranks.
json results_json(const RunState& s, const JsonRun& run) {
    const Main& m = s.main;
    json run_part = {{"generator", generator_name(run.generator)},
                     {"seed", m.INITIAL},
                     {"threads", run.threads},
                     {"ranks", run.ranks},
                     {"streams", run.threads * run.ranks},
                     {"histories_requested", run.histories_requested},
                     {"histories", m.NH},
                     {"ended_prematurely", m.NH < run.histories_requested}};
    return {{"program", {{"name", "kven3n"}, {"version", run.version}}},
            {"run", run_part},
            {"input", input_echo(s)},
            {"summary", summary(s)},
            {"histograms", histograms(s)}};
}

void check_json_path(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder is refused first so that the message says so rather than naming an open failure.
    if (fs::is_directory(path, ec)) {
        throw InputError("--json \"" + path + "\": it is a folder, not a file");
    }
    // Whether the file existed decides below whether the probe may remove it.
    const bool existed = fs::exists(path, ec);
    // errno is cleared so that the message cites only an error set by the open that follows.
    errno = 0;
    {
        // Append mode opens an existing file without truncating its contents.
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) {
            const int err = errno;
            throw InputError("--json \"" + path + "\": cannot write the file" +
                             (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
        }
    }
    // Only a file that the probe itself created is removed.
    if (!existed) {
        fs::remove(path, ec);
    }
}

void write_json_file(const std::string& path, const RunState& s, const JsonRun& run) {
    // dump(1) indents each level by one space.
    std::string text = results_json(s, run).dump(1);
    std::string crlf;
    // One eighth more than the text leaves room for the inserted carriage returns without
    // regrowing.
    crlf.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    // The document ends with its own line end.
    crlf += "\r\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << crlf;
    // Flushing before the check lets a failed write show in the stream state.
    out.flush();
    if (!out) {
        throw InputError("--json \"" + path + "\": cannot write the file");
    }
}

} // namespace kven3n
