// Unit KVEN3N: the run driver. Program flow: zero the histograms, open "kven.out", read
// "scoef.dat" and "kven.in", derive the target model, write the date stamp, banner and header,
// build the tables, run the histories and write the results.
#include "kven3n.h"

#include "ap.h"
#include "errors.h"
#include "fixed_format.h"
#include "json_results.h"
#include "outbs3.h"
#include "outimp3.h"
#include "outtr3.h"
#include "single.h"
#include "streams.h"
#include "trajectory.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace kven3n {

namespace {

// Gives the text "layer L" used in record names and messages.
std::string layer_name(int L) {
    return "layer " + std::to_string(L);
}

} // namespace

// Rows up to 92 hold 8 values and later rows 9; each row is one record, named by its row number in
// messages. Columns 3, 4 and 5 serve below as the default projectile mass, target mass and
// density.
void read_scoef(ListDirectedReader& in, Coef& coef) {
    static const char* names[9] = {"column 1", "column 2", "column 3", "column 4", "column 5",
                                   "column 6", "column 7", "column 8", "column 9"};
    for (int row = 1; row <= kScoefRows; ++row) {
        const int count = row <= 92 ? 8 : 9;
        Item items[9];
        for (int k = 0; k < count; ++k) {
            items[k] = real_item(coef.SCOEF(row, k + 1), names[k]);
        }
        in.read_record(std::span<const Item>(items, static_cast<std::size_t>(count)),
                       "record " + std::to_string(row) + " (row " + std::to_string(row) + ")");
    }
}

// Each call of `name` advances `record`, so every message cites the running record number of
// kven.in, counting the terminating records too.
void read_input(ListDirectedReader& in, RunState& s) {
    Main& m = s.main;
    Combs& b = s.combs;
    int record = 0;
    auto name = [&record](const std::string& what) {
        return "record " + std::to_string(++record) + " (" + what + ")";
    };

    const Item run[] = {
        real_item(m.E0KEV, "E0KEV"), real_item(m.EFKEV, "EFKEV"), real_item(m.Z1, "Z1"),
        real_item(m.M1, "M1"),       int_item(m.NH, "NH"),        real_item(m.DATR, "DATR"),
        real_item(m.CW, "CW"),       int_item(m.IR, "IR"),        real_item(m.THETA2, "THETA2")};
    in.read_record(run, name("run parameters E0KEV EFKEV Z1 M1 NH DATR CW IR THETA2"));
    const Item window[] = {real_item(b.BE0KEV, "BE0KEV"), real_item(b.BE1KEV, "BE1KEV"),
                           real_item(b.BA0, "BA0"), real_item(b.BA1, "BA1")};
    in.read_record(window, name("spectrum window BE0KEV BE1KEV BA0 BA1"));
    // The spectrum window is clamped to 0..E0KEV and 0..90 deg; an inverted window is kept as
    // read.
    if (b.BE0KEV < 0.0f) {
        b.BE0KEV = 0.0f;
    }
    if (b.BE1KEV > m.E0KEV) {
        b.BE1KEV = m.E0KEV;
    }
    if (b.BA0 < 0.0f) {
        b.BA0 = 0.0f;
    }
    if (b.BA1 > 90.0f) {
        b.BA1 = 90.0f;
    }
    b.BE0 = 1000.0f * b.BE0KEV;
    b.BE1 = 1000.0f * b.BE1KEV;

    // Z1 is checked before it is truncated and used as a row of SCOEF; a NaN fails the comparison
    // and is refused too.
    if (!(m.Z1 >= 1.0f && m.Z1 <= 92.0f)) {
        throw ValidationError(in.file_name() + ", record 1: the projectile atomic number Z1 = " +
                              number_text(m.Z1) + " lies outside 1..92");
    }
    // IZ is the truncated Z1: 14.9 gives 14.
    m.IZ = trunc_int(m.Z1);
    if (m.M1 == 0.0f) {
        m.M1 = s.coef.SCOEF(m.IZ, 3);
    }

    // FSTOP starts at 1 for every layer, so layers past the last one read keep 1.
    for (int k = 1; k <= kMaxLayers; ++k) {
        m.FSTOP(k) = 1.0f;
    }
    // L stays kMaxLayers when no record with DX = 0 comes before the limit.
    m.L = kMaxLayers;
    for (int L = 1; L <= kMaxLayers; ++L) {
        const Item layer[] = {real_item(m.DX(L), "DX"), real_item(m.RHO(L), "RHO"),
                              real_item(m.FSTOP(L), "FSTOP")};
        in.read_record(layer, name(layer_name(L) + ": DX RHO FSTOP"));
        // A thickness of 0 ends the layer list; the terminating record is consumed and nothing
        // after it is read.
        if (m.DX(L) == 0.0f) {
            m.L = L - 1;
            break;
        }
        // n stays kMaxElements when every element record of the layer has a non-zero ZT.
        int n = kMaxElements;
        for (int j = 1; j <= kMaxElements; ++j) {
            const Item element[] = {real_item(m.ZT(L, j), "ZT"), real_item(m.MT(L, j), "MT"),
                                    real_item(m.T(L, j), "T")};
            in.read_record(element, name(layer_name(L) + ", element " + std::to_string(j) + ": ZT MT T"));
            if (m.ZT(L, j) == 0.0f) {
                n = j - 1;
                break;
            }
            // The range check follows the ZT = 0 test, so 0 remains the end marker, and it
            // precedes the truncation used as a row of SCOEF.
            if (!(m.ZT(L, j) >= 1.0f && m.ZT(L, j) <= 92.0f)) {
                throw ValidationError(in.file_name() + ", record " + std::to_string(record) + ": " +
                                      layer_name(L) + ", element " + std::to_string(j) +
                                      ": the atomic number ZT = " + number_text(m.ZT(L, j)) +
                                      " lies outside 1..92");
            }
            if (m.MT(L, j) == 0.0f) {
                m.MT(L, j) = s.coef.SCOEF(trunc_int(m.ZT(L, j)), 4);
            }
        }
        m.N(L) = n;
    }
}

// Converts energies to eV, applies the defaults and refuses any value the run cannot use, then
// normalises the fractions. The order matters: E0 precedes EF, whose default is 1 % of it; XX
// precedes CW, whose default is 1 % of the total thickness; H is summed in the checking loop and
// used by the normalising loop.
void derive_and_validate(RunState& s, float incidence) {
    Main& m = s.main;
    auto refuse = [](const std::string& what) { throw ValidationError("kven.in: " + what); };

    // The isfinite test catches an E0KEV so large that its value in eV overflows single precision;
    // a NaN fails the positive test.
    if (!(m.E0KEV > 0.0f) || !std::isfinite(1000.0f * m.E0KEV)) {
        refuse("the initial energy E0KEV = " + number_text(m.E0KEV) + " keV must be positive");
    }
    if (!(m.M1 > 0.0f)) {
        refuse("the projectile mass M1 = " + number_text(m.M1) +
               " amu is not positive (and scoef.dat gives no mass for Z1 = " + std::to_string(m.IZ) + ")");
    }
    m.E0 = 1000.0f * m.E0KEV;
    m.EF = 1000.0f * m.EFKEV;
    // A final energy of 0 or less means 1 % of E0: E0 = 100000 eV gives EF = 1000 eV.
    if (m.EF <= 0.0f) {
        m.EF = 0.01f * m.E0;
    }
    if (!std::isfinite(m.EF)) {
        refuse("the final energy EFKEV = " + number_text(m.EFKEV) + " keV is too large: in eV it overflows");
    }
    // With E0 = 100000 eV the lowest allowed EF is 50 eV.
    if (m.EF < m.E0 / 2000.0f) {
        refuse("the final energy EF = " + number_text(m.EF) + " eV lies below E0/2000 = " +
               number_text(m.E0 / 2000.0f) + " eV, the lowest energy of the tables");
    }
    // The grid look-up of an energy E >= EF must reach point 1 or more; at EF = E0/2000 the
    // single-precision quotient can fall just short of the half step. The comparison is made
    // on the real: for an EF far above E0 the quotient lies beyond the integer range.
    if (!(m.EF / m.E0KEV + 0.5f >= 1.0f)) {
        refuse("the final energy EF = " + number_text(m.EF) +
               " eV rounds to no point of the energy grid (step " + number_text(m.E0KEV) +
               " eV); raise it slightly");
    }
    if (!(m.THETA2 > 0.0f && m.THETA2 < 1.0f)) {
        refuse("THETA2 = " + number_text(m.THETA2) + " must lie between 0 and 1 (both excluded)");
    }

    // The comparisons also refuse a NaN angle.
    if (!(incidence >= 0.0f && incidence < 90.0f)) {
        refuse("the angle of incidence " + number_text(incidence) + " deg must lie in 0 <= ALFA < 90");
    }
    m.ALFA = incidence;
    m.ALPHA = m.ALFA * PI / 180.0f;
    // Backscattered angle classes are 10 deg wide; transmitted ones default to 3 deg.
    m.DABS = 10.0f;
    if (m.DATR <= 0.0f) {
        m.DATR = 3.0f;
    }
    // A seed of 0 selects the default seed; INITIAL keeps the seed as started, the value printed
    // in the header and written to the JSON and the particle file.
    if (m.IR == 0) {
        m.IR = 123719;
    }
    m.INITIAL = m.IR;

    // L is 0 only when the first layer record had DX = 0.
    if (m.L == 0) {
        refuse("the target has no layer: the first layer record has thickness DX = 0");
    }
    // XX(i) is the depth of the front face of layer i; layers past L add nothing, so every face
    // after the last layer, XX(11) included, equals the total thickness.
    m.XX(1) = 0.0f;
    for (int i = 1; i <= kMaxLayers; ++i) {
        m.XX(i + 1) = m.XX(i) + (i <= m.L ? m.DX(i) : 0.0f);
    }
    // CW defaults to 1 % of the total thickness, e.g. 5000 A gives 50 A, and is never below 2 A.
    if (m.CW == 0.0f) {
        m.CW = 0.01f * m.XX(11);
    }
    if (m.CW < 2.0f) {
        m.CW = 2.0f;
    }

    for (int L = 1; L <= m.L; ++L) {
        const std::string layer = layer_name(L);
        // The isfinite test on the running face depth catches thicknesses whose sum overflows; a
        // NaN DX fails the positive test.
        if (!(m.DX(L) > 0.0f) || !std::isfinite(m.XX(L + 1))) {
            refuse(layer + ": the thickness DX = " + number_text(m.DX(L)) + " A must be positive");
        }
        // A particle that crosses a face is set 0.1 A past it. In a thinner layer behind the
        // first it would land beyond the layer's far face, and the next crossing would run
        // backwards and raise its energy (above E0, off the tables). The first layer is only
        // ever entered at the surface: a particle leaving the second one backwards is out.
        if (L > 1 && m.DX(L) < 0.1f) {
            refuse(layer + ": the thickness DX = " + number_text(m.DX(L)) +
                   " A is below 0.1 A, the step by which a particle is set past a layer face (only the "
                   "first layer may be thinner)");
        }
        if (m.N(L) == 0) {
            refuse(layer + " has no elements (its first element record has ZT = 0)");
        }
        if (!(m.FSTOP(L) > 0.0f)) {
            refuse(layer + ": the stopping correction FSTOP = " + number_text(m.FSTOP(L)) +
                   " must be positive");
        }
        // Only a single-element layer takes its density from SCOEF column 5 of its element.
        if (m.RHO(L) == 0.0f && m.N(L) == 1) {
            m.RHO(L) = s.coef.SCOEF(trunc_int(m.ZT(L, 1)), 5);
        }
        if (m.RHO(L) == 0.0f) {
            refuse(layer + ": the density RHO is 0; give it for a layer of " + std::to_string(m.N(L)) +
                   " elements (only a single-element layer takes it from scoef.dat)");
        }
        if (!(m.RHO(L) > 0.0f)) {
            refuse(layer + ": the density RHO = " + number_text(m.RHO(L)) + " g/cm3 must be positive");
        }
        float H = 0.0f;
        for (int j = 1; j <= m.N(L); ++j) {
            // A negative or NaN fraction is refused; zeros are allowed as long as the layer's sum
            // stays positive.
            if (!(m.T(L, j) >= 0.0f)) {
                refuse(layer + ", element " + std::to_string(j) +
                       ": the fraction T = " + number_text(m.T(L, j)) + " must not be negative");
            }
            if (!(m.MT(L, j) > 0.0f)) {
                refuse(layer + ", element " + std::to_string(j) +
                       ": the mass MT = " + number_text(m.MT(L, j)) + " amu is not positive");
            }
            H = H + m.T(L, j);
        }
        m.H(L) = H;
        if (!(H > 0.0f)) {
            refuse(layer + ": all element fractions are 0");
        }
    }
    for (int L = 1; L <= m.L; ++L) {
        m.M2(L) = 0.0f;
        m.Z2(L) = 0.0f;
        for (int j = 1; j <= m.N(L); ++j) {
            // Fractions 2 and 1 give H = 3 and become 0.667 and 0.333; for ZT 14 and 8 the mean Z2
            // is then 14 * 0.667 + 8 * 0.333 = 12.
            m.T(L, j) = m.T(L, j) / m.H(L);
            m.M2(L) = m.M2(L) + m.MT(L, j) * m.T(L, j);
            m.Z2(L) = m.Z2(L) + m.ZT(L, j) * m.T(L, j);
        }
    }
}

void write_banner(std::ostream& out, const StoppingChoice& stopping) {
    out << "\n"
           " Program KVEN3N\n"
           " potential: UNIVERSAL POTENTIAL\n"
        << " stopping power: " << stopping.label()
        << "\n"
           " energy loss calculation: successive subtraction\n"
           " electronic straggling: included (Firsov/Bonderup/Bohr)\n"
           " multiple scattering: included for each collision\n"
           " \n";
}

void write_parameter_header(const Main& m, std::ostream& out) {
    out << "  Z1     M1     E0(keV) ALFA(deg) #IONS   Ef(eV)"
           "  CW(A)      random# theta2\n";
    // Fields in order: F4.0, F8.3, F11.2, F5.0, I12, F8.0, F8.0, I12, F7.3; Z1 = 14 prints as "
    // 14.".
    out << Line()
               .f(m.Z1, 4, 0)
               .f(m.M1, 8, 3)
               .f(m.E0KEV, 11, 2)
               .f(m.ALFA, 5, 0)
               .i(m.NH, 12)
               .f(m.EF, 8, 0)
               .f(m.CW, 8, 0)
               .i(m.INITIAL, 12)
               .f(m.THETA2, 7, 3)
               .str()
        << "\n";
}

// The values are printed as they stand in Main; SE is taken at its entry (1, 1000).
void write_first_layer_report(const Main& m, std::ostream& out) {
    out << "\n"
        << Line().a(" Data for first layer material:  estim. Rp =").f(m.XEST, 9, 0).a("A").str() << "\n"
        << Line()
               .a(" eps =")
               .f(m.EPS0, 9, 3)
               .a(", k =")
               .f(m.KA, 6, 3)
               .a(", Sn =")
               .f(m.SN, 8, 3)
               .a("eV/A, Se =")
               .f(m.SE(1, 1000), 8, 2)
               .a("eV/A")
               .str()
        << "\n";
}

void build_progress_line(Line& line, const Main& m, std::int32_t IH) {
    ProgressCounts c;
    // Before history IH, IH - 1 histories are done.
    c.done = IH - 1;
    c.IB = m.IB;
    c.IS = m.IS;
    c.IT = m.IT;
    c.ICSUMB = m.ICSUMB;
    c.ICSUMS = m.ICSUMS;
    c.ICSUMT = m.ICSUMT;
    build_progress_line(line, c);
}

std::string progress_line(const Main& m, std::int32_t IH) {
    Line line;
    build_progress_line(line, m, IH);
    return line.str();
}

void write_repeat_message(std::ostream& out) {
    out << "\n"
           " VANK execution terminated prematurely. Random numbers started to repeat.\n"
           " No new information is gained by repeating previous histories.\n"
           "\n";
}

bool run_histories(RunState& s, std::ostream* screen, std::ostream* file, TerminalProgress* terminal,
                   const ParticleRequest& particles) {
    Main& m = s.main;
    const std::int32_t NH = m.NH;
    Line progress; // its storage is reserved once: the loop itself allocates nothing
    progress.reserve(128);
    for (std::int32_t IH = 1; IH <= NH; ++IH) {
        // Progress appears before histories 1, 1001, 2001 and so on, showing 0, 1000, 2000 done.
        if (IH % 1000 == 1) {
            if (terminal != nullptr) {
                terminal->clear(); // the console line may go to the same terminal
            }
            if (screen != nullptr) {
                build_progress_line(progress, m, IH);
                *screen << progress.str() << '\n';
                screen->flush();
            }
            if (terminal != nullptr) {
                terminal->show(IH - 1);
            }
        }
        LeavingParticle p;
        // The particle is filled only when a sink takes particles.
        const HistoryEnd end = particles.sink != nullptr ? run_history(s, p) : run_history(s);
        // A stopped particle is passed on only when include_stopped is set; a repeating history
        // yields none.
        if (end != HistoryEnd::Repeat && particles.sink != nullptr &&
            (particles.include_stopped || p.fate != ParticleFate::Stopped)) {
            p.history = IH;
            particles.sink->add(p);
        }
        if (end == HistoryEnd::Repeat) {
            // NH is cut to the histories completed, so every average, the results and the JSON
            // count only those; the message goes to both screen and file.
            m.NH = IH - 1;
            if (terminal != nullptr) {
                terminal->clear();
            }
            if (screen != nullptr) {
                write_repeat_message(*screen);
                screen->flush();
            }
            if (file != nullptr) {
                write_repeat_message(*file);
                file->flush();
            }
            return true;
        }
    }
    // False when all NH histories ran.
    return false;
}

namespace {

// One class of particles: its count and the mean of their summed exit energies (0 when none).
std::string average_energy_line(std::int32_t count, const char* text, float energy_sum) {
    // An empty class reports an average of 0 instead of dividing by zero.
    const float average = count != 0 ? energy_sum / static_cast<float>(count) : 0.0f;
    return Line().x(1).i(count, 10).a(text).f(average, 10, 0).a("eV").str();
}

// Written once into the results body and once more to the screen after it.
void write_summary_lines(const Main& m, std::ostream& out) {
    out << "\n" << Line().x(1).rep('-', 79).str() << "\n VANK RESULTS:\n";
    out << Line().x(1).i(m.NH, 10).a(" = projectile histories calculated").str() << "\n";
    out << average_energy_line(m.IB, " = backscattered particles with average energy =", m.EB) << "\n";
    out << average_energy_line(m.IT, " = transmitted   particles with average energy =", m.ET) << "\n";
}

void write_target(const Main& m, std::ostream& out) {
    out << "\n TARGET:\n";
    for (int I = 1; I <= m.L; ++I) {
        out << "\n" << Line().x(4).a(" Target Layer ").i(I, 1).str() << "\n";
        out << Line().x(5).rep('-', 32).str() << "\n";
        out << Line().x(5).a("depth(A)  rho(g/cm3) stopp.corr.     ").str() << "\n";
        out << Line().x(1).f(m.DX(I), 12, 0).f(m.RHO(I), 12, 3).f(m.FSTOP(I), 12, 4).str() << "\n";
        out << "\n" << Line().x(3).a("  Z2    M2   fraction     ").str() << "\n";
        for (int j = 1; j <= m.N(I); ++j) {
            out << Line().x(4).f(m.ZT(I, j), 4, 0).f(m.MT(I, j), 8, 3).f(m.T(I, j), 7, 3).str() << "\n";
        }
    }
}

// Preparation of the tallies before anything is written: rms straggling of the depth classes,
// sum row and sum column of the energy-angle tables, total over collision classes, rms energy
// straggling of the table classes.
void prepare_tallies(RunState& s) {
    // Must run exactly once, before any output: the sum rows and columns are added onto the
    // tallies, so a second call would add them again. MRS and the straggling tables hold summed
    // squares until then and rms values afterwards.
    Comimp& imp = s.comimp;
    Comtr& tr = s.comtr;
    Combs& bs = s.combs;
    for (int I = 1; I <= kClasses; ++I) {
        // A class without counts keeps 0.
        if (imp.IRP(I) != 0) {
            imp.MRS(I) = std::sqrt(imp.MRS(I) / static_cast<float>(imp.IRP(I)));
        }
    }
    // Row 101 is summed first; the column sums that follow run over rows 1..101, so cell (101, 10)
    // becomes the grand total.
    for (int a = 1; a <= kAngleClasses; ++a) {
        for (int i = 1; i <= kClasses; ++i) {
            tr.MTR(101, a) += tr.MTR(i, a);
            for (int c = 1; c <= 4; ++c) {
                bs.MBS(c, 101, a) += bs.MBS(c, i, a);
            }
        }
    }
    for (int i = 1; i <= 101; ++i) {
        for (int a = 1; a <= kAngleClasses; ++a) {
            tr.MTR(i, 10) += tr.MTR(i, a);
            for (int c = 1; c <= 4; ++c) {
                bs.MBS(c, i, 10) += bs.MBS(c, i, a);
            }
        }
    }
    // Sheet 5 is the total over collision classes 1..4, sum row and column included.
    for (int c = 1; c <= 4; ++c) {
        for (int a = 1; a <= 10; ++a) {
            for (int i = 1; i <= 101; ++i) {
                bs.MBS(5, i, a) += bs.MBS(c, i, a);
            }
        }
    }
    // The backscattered straggling is divided by the sheet 5 count of its class.
    for (int a = 1; a <= kAngleClasses; ++a) {
        for (int i = 1; i <= kClasses; ++i) {
            if (bs.MBS(5, i, a) != 0) {
                bs.MESBS(i, a) = std::sqrt(bs.MESBS(i, a) / static_cast<float>(bs.MBS(5, i, a)));
            }
            if (tr.MTR(i, a) != 0) {
                tr.MESTR(i, a) = std::sqrt(tr.MESTR(i, a) / static_cast<float>(tr.MTR(i, a)));
            }
        }
    }
}

} // namespace

// Prepares the tallies, assembles the whole body of kven.out in memory and writes it in one go,
// then repeats the summary on the screen. Each detail section is written only when its class has
// particles.
void write_output(RunState& s, std::ostream& screen, std::ostream& file) {
    Main& m = s.main;
    screen << "\n Writing output file, K-VEN.OUT, takes a minute!\n\n";
    screen.flush();
    prepare_tallies(s);

    std::ostringstream out; // the body is assembled, then written at once
    write_banner(out, s.stopping);
    write_parameter_header(m, out);
    write_target(m, out);
    write_first_layer_report(m, out);
    write_summary_lines(m, out);
    std::int32_t II = 0;
    // II stays 0 when every particle was transmitted or backscattered, which also keeps the
    // average range from dividing by zero.
    if (m.IT + m.IB < m.NH) {
        II = m.NH - m.IT - m.IB;
        const float AVEX = m.XSUM / static_cast<float>(II);
        out << Line()
                   .x(1)
                   .i(II, 10)
                   .a(" = implanted ions with average projected range =")
                   .f(AVEX, 10, 0)
                   .a("A")
                   .str()
            << "\n";
    }
    const float DE = m.E0 / 100.0f;
    if (II > 0) {
        OUTIMP(s, out, m.CW);
    }
    if (m.IT > 0) {
        OUTTR(s, out, DE, m.DATR);
    }
    if (m.IB > 0) {
        OUTBS(s, out, DE, m.DABS);
    }
    file << out.str();
    file.flush();

    write_summary_lines(m, screen);
    if (II == 0) {
        screen << "***********************************************\n"
                  "   all particles transmitted or backscattered\n"
                  "***********************************************\n";
    }
    screen.flush();
}

namespace {

// A real with `d` decimals and no padding.
std::string fixed(float v, int d) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, d);
    // to_chars fails only when the text would not fit the buffer; the shortest form is used then.
    return ec == std::errc() ? std::string(text, end) : number_text(v);
}

} // namespace

// Describes the run for the header of the particle output: projectile, energies, incidence, layers
// with their normalised fractions, total thickness, generator and seed.
ParticleRun particle_run(const RunState& s, const ProgramSettings& settings, const std::string& date) {
    const Main& m = s.main;
    ParticleRun r;
    r.version = settings.version;
    r.date = date;
    r.projectile = "ions of Z1 = " + number_text(m.Z1) + ", M1 = " + fixed(m.M1, 3) + " amu";
    r.E0 = static_cast<double>(m.E0);
    r.EF = static_cast<double>(m.EF);
    r.incidence = static_cast<double>(m.ALFA);
    r.THETA2 = static_cast<double>(m.THETA2);
    r.histories = m.NH;
    for (int L = 1; L <= m.L; ++L) {
        std::string layer = fixed(m.DX(L), 1) + " A of " + fixed(m.RHO(L), 3) + " g/cm3 (";
        for (int j = 1; j <= m.N(L); ++j) {
            layer += (j > 1 ? ", " : "") + std::string("Z ") + number_text(m.ZT(L, j)) + ": " +
                     fixed(m.T(L, j), 3);
        }
        r.layers.push_back(layer + ")");
    }
    // XX(L + 1) is the total thickness of the target.
    r.thickness = static_cast<double>(m.XX(m.L + 1));
    r.generator = generator_name(settings.options.generator);
    r.seed = m.INITIAL;
    r.include_stopped = settings.options.particles_all;
    return r;
}

namespace {

// Hands the particles to several sinks.
struct ParticleFanOut : ParticleSink {
    // Calls go to the sinks in the order they were added; an exception from one sink stops the
    // call for the ones after it.
    std::vector<ParticleSink*> sinks;
    void begin(const ParticleRun& run) override {
        for (ParticleSink* k : sinks) {
            k->begin(run);
        }
    }
    void add(const LeavingParticle& p) override {
        for (ParticleSink* k : sinks) {
            k->add(p);
        }
    }
    void end(std::int64_t histories) override {
        for (ParticleSink* k : sinks) {
            k->end(histories);
        }
    }
};

// Opens "scoef.dat"; when it is missing, the message names the installed copy to take.
ListDirectedReader open_scoef(const std::filesystem::path& dir, const std::string& installed) {
    try {
        return ListDirectedReader::open(dir / "scoef.dat", "scoef.dat");
    } catch (const InputError& e) {
        // The hint is added only when an installed copy is named and the file really is missing;
        // any other failure is rethrown unchanged.
        if (installed.empty() || std::filesystem::exists(dir / "scoef.dat")) {
            throw;
        }
        throw InputError(std::string(e.what()) + "; copy the installed one, " + installed);
    }
}

// The date and time as the stamp of DATI shows them, for the particle file.
std::string date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared one.
    localtime_r(&now, &local);
    return dati_line(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min,
                     local.tm_sec);
}

// Steps 1 to 23: the files, the input, the set-up tables and the generator, on rank 0 only.
// Returns the date stamp of the start.
// Reads "scoef.dat" and "kven.in" into `s` and derives the target model.
void read_run(const std::filesystem::path& dir, const ProgramSettings& settings, RunState& s) {
    {
        // scoef.dat is read first because read_input takes default masses and densities from it;
        // each reader lives in its own block and is gone before the next file opens.
        ListDirectedReader scoef = open_scoef(dir, settings.installed_scoef);
        read_scoef(scoef, s.coef);
    }
    {
        ListDirectedReader in = ListDirectedReader::open(dir / "kven.in", "kven.in");
        read_input(in, s);
    }
    derive_and_validate(s, settings.options.incidence);
}

std::string start_run(const std::filesystem::path& dir, std::ostream& screen, const ProgramSettings& settings,
                      RunState& s, std::ofstream& file) {
    // Another stopping model is checked against the run before "kven.out" is opened: a table
    // or a run it cannot serve leaves the results of the last run.
    std::unique_ptr<StoppingTable> table;
    // A stopping table given on the command line overrides the chosen model.
    s.stopping.model = settings.options.stopping;
    if (!settings.options.stopping_table.empty()) {
        table = std::make_unique<StoppingTable>(
            read_stopping_table(settings.options.stopping_table, settings.options.stopping_table));
        s.stopping.model = StoppingModel::Table;
        s.stopping.set_table(settings.options.stopping_table);
    }
    if (s.stopping.model != StoppingModel::Zbl85) {
        // The probe reads the input into a separate state so the model is checked against the real
        // run while kven.out is still untouched; the files are then read again into `s`.
        auto probe = std::make_unique<RunState>();
        read_run(dir, settings, *probe);
        probe->stopping = s.stopping;
        check_stopping_model(*probe, table.get());
    }
    // Opening truncates kven.out; from here on the results of the previous run are gone.
    file.open(dir / "kven.out", std::ios::binary | std::ios::trunc);
    if (!file) {
        throw InputError("cannot create \"kven.out\" in the working folder");
    }
    read_run(dir, settings, s);
    // The date is taken before DATI writes its stamp.
    const std::string date = date_now();
    DATI(screen, file);
    setup(s, screen, table.get());
    return date;
}

// The history loop in streams, on every rank; rank 0 ends with the summed tallies in `s`.
// With a particle request (on every rank: rank 0's sink gets the particles of all).
void run_streams(RunState& s, const StreamPlan& plan, Cluster* cluster, Progress& progress, bool trace,
                 const ParticleRequest& particles) {
    progress.begin();
    std::vector<std::vector<LeavingParticle>> lists;
    ParticleCapture capture;
    capture.include_stopped = particles.include_stopped;
    // Particles are collected into `lists` only when particles are traced.
    std::vector<StreamTallies> local =
        run_local_streams(s, plan, progress, cluster, capture, trace ? &lists : nullptr);
    if (trace && cluster != nullptr) {
        cluster->gather_particles(lists);
    }
    std::vector<StreamTallies> gathered;
    if (cluster != nullptr) {
        // Rank 0 receives threads times ranks entries; the other ranks receive nothing.
        gathered.resize(cluster->rank() == 0 ? local.size() * static_cast<std::size_t>(plan.ranks) : 0);
        cluster->gather(local.data(), plan.threads, gathered.data());
    } else {
        gathered = std::move(local);
    }
    if (plan.rank == 0) {
        auto total = std::make_unique<StreamTallies>();
        for (const StreamTallies& t : gathered) {
            // The stream tallies are summed in gathered order into one total, which put_tallies
            // then stores in `s`.
            add_tallies(*total, t);
        }
        put_tallies(s, *total, plan.generator);
        if (particles.sink != nullptr) {
            std::vector<std::int32_t> histories;
            for (const StreamTallies& t : gathered) {
                histories.push_back(t.histories);
            }
            // The history count of each stream is handed over with the particle lists.
            deliver_particles(lists, histories, plan.generator, *particles.sink);
        }
        if (total->repeated != 0) {
            progress.repeat(); // once: a stream of another rank may have been the one
        }
    }
    progress.end();
}

} // namespace

// Only rank 0 reads the files and builds the tables; the other ranks learn through share_status
// whether that worked and then receive the whole RunState as bytes. Afterwards every rank runs its
// streams, and only rank 0 writes kven.out, the particle output and the JSON.
void run_program(const std::filesystem::path& dir, std::ostream& screen, const ProgramSettings& settings) {
    auto state = std::make_unique<RunState>(); // zeroes every histogram (step 1)
    RunState& s = *state;
    Cluster* cluster = settings.cluster;
    const bool root = cluster == nullptr || cluster->rank() == 0;
    std::ofstream file;
    std::string date;
    if (root) {
        try {
            date = start_run(dir, screen, settings, s, file);
        } catch (...) {
            if (cluster != nullptr) {
                // The other ranks learn of the failure here and throw RunAbandoned instead of
                // waiting for the broadcast.
                cluster->share_status(false);
            }
            throw;
        }
    }
    if (cluster != nullptr) {
        if (!cluster->share_status(true)) {
            throw RunAbandoned{}; // rank 0 reports the error
        }
        // The byte-wise broadcast is only valid for a trivially copyable state, which this
        // assertion enforces at compile time.
        static_assert(std::is_trivially_copyable_v<RunState>);
        cluster->broadcast(&s, sizeof(RunState));
        cluster->mark_started();
    }

    StreamPlan plan;
    plan.generator = settings.options.generator;
    plan.threads = settings.options.threads;
    if (cluster != nullptr) {
        plan.rank = cluster->rank();
        plan.ranks = cluster->size();
    }
    // NH as read, kept before a repeat can lower it; it serves as the progress total and as
    // histories_requested.
    const std::int32_t planned = s.main.NH;

    // The particles: to the file of --particles and to the caller's sink, on rank 0; the other
    // ranks of an MPI run only keep theirs for rank 0.
    const bool trace = !settings.options.particles_path.empty() || settings.particle_sink != nullptr;
    std::unique_ptr<ParticleFileWriter> writer;
    ParticleFanOut fan_out;
    ParticleRequest particles;
    particles.include_stopped = settings.options.particles_all;
    if (root && trace) {
        if (!settings.options.particles_path.empty()) {
            writer = std::make_unique<ParticleFileWriter>(settings.options.particles_path);
            fan_out.sinks.push_back(writer.get());
        }
        if (settings.particle_sink != nullptr) {
            fan_out.sinks.push_back(settings.particle_sink);
        }
        particles.sink = &fan_out;
        // begin precedes every history, so the run description comes before any particle.
        fan_out.begin(particle_run(s, settings, date));
    }

    // One classic stream runs the plain loop with its console lines; any other plan goes through
    // run_streams, whose progress output exists only on rank 0.
    if (plan.streams() == 1 && plan.generator == Generator::Classic) {
        // The single stream: the program as it always ran.
        std::unique_ptr<TerminalProgress> terminal;
        if (settings.terminal != nullptr) {
            // A negative NH counts as 0 for the progress display.
            terminal = std::make_unique<TerminalProgress>(*settings.terminal, std::max(planned, 0));
        }
        const bool repeated = run_histories(s, &screen, &file, terminal.get(), particles);
        if (terminal) {
            terminal->finish(repeated ? s.main.NH : std::max(planned, 0));
        }
    } else {
        Progress progress(root ? &screen : nullptr, root ? &file : nullptr,
                          root ? settings.terminal : nullptr, std::max(planned, 0));
        run_streams(s, plan, cluster, progress, trace, particles);
    }
    // Ranks other than 0 have handed over their tallies and write nothing.
    if (!root) {
        return;
    }
    // A particle file that cannot be finished (a full disk) is reported after the results are
    // written: the run's other outputs are not lost with it.
    std::exception_ptr particle_error;
    if (particles.sink != nullptr) {
        try {
            // end receives the final NH, lowered if the numbers repeated.
            fan_out.end(s.main.NH);
        } catch (...) {
            particle_error = std::current_exception();
        }
    }

    write_output(s, screen, file);
    // The note appears only for a particle file with fewer rows than kRowsForLayout, reporting 1
    // as "particle".
    if (writer && writer->rows() < kRowsForLayout) {
        screen << "\n Note: the particle file " << settings.options.particles_path << " holds "
               << writer->rows() << (writer->rows() == 1 ? " particle" : " particles")
               << "; vankimp recognises the layout from " << kRowsForLayout << " rows on.\n";
        screen.flush();
    }
    // The JSON is built after write_output, since results_json needs the tallies that
    // prepare_tallies completed.
    if (!settings.options.json_path.empty()) {
        JsonRun run;
        run.version = settings.version;
        run.generator = plan.generator;
        run.threads = plan.threads;
        run.ranks = plan.ranks;
        run.histories_requested = planned;
        write_json_file(settings.options.json_path, s, run);
    }
    DATI(screen, file);
    // The stream state checked after the closing stamp covers every write to kven.out.
    if (!file) {
        throw InputError("cannot write \"kven.out\" in the working folder");
    }
    // The particle error comes last, after kven.out and the JSON are complete.
    if (particle_error) {
        std::rethrow_exception(particle_error);
    }
}

} // namespace kven3n
