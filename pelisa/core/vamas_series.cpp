/*
 * Turns VAMAS blocks into pelisa sections of binding energies and whole counts, and writes
 * sections back out as one VAMAS text. readVamasFiles reads each file with vamas::read and
 * converts each block with blockSpectrum. It groups blocks by region text into sections and checks
 * every row against the section's first row. It then moves the values into the section and keeps
 * only the parameters in VamasSeries. The row text, description and print functions find a row's
 * block through series.rows, so they need a series filled by readVamasFiles. Because its blocks
 * lose their abscissa and ordinates, blockSpectrum cannot be run on them again. writeVamasSeries
 * builds one block per row, from a stored block or from plainBlock, and hands them to
 * vamas::write.
 */
#include "vamas_series.h"

#include "rounding.h"
#include "xps_error.h"
#include "xps_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>

namespace pelisa {

namespace {

using vamas::Block;

// Casting through unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Messages read "File p, block n, line l: text"; callers pass the block number 1-based (k + 1).
[[noreturn]] void failBlock(const std::string& path, std::size_t blockNumber, std::size_t line,
                            const std::string& text) {
    throw XpsError("File " + path + ", block " + std::to_string(blockNumber) + ", line " +
                   std::to_string(line) + ": " + text);
}

// Rejects a field that does not parse and also infinities and NaN, and reports the line recorded
// for that field.
double numberField(const Block& b, vamas::Field f, const std::string& path, std::size_t blockNumber) {
    auto v = desktop::parseDecimal(b[f]);
    if (!v || !std::isfinite(*v))
        failBlock(path, blockNumber, b.lines[f],
                  "the " + std::string(vamas::fieldName(f)) + " " + quotedExcerpt(b[f]) + " is not a number");
    return *v;
}

enum class Intensity { Counts, Rate, Other };

// Units are compared lowercased, so "C/S" and "Counts" match; empty units count as counts, and "c"
// alone is counts while "c/s" is a rate.
Intensity intensityKind(const std::string& units) {
    const std::string u = lower(units);
    if (u.empty() || u == "d" || u == "c" || u == "counts" || u == "count")
        return Intensity::Counts;
    if (u == "c/s" || u == "cps" || u == "counts/s" || u == "counts per second")
        return Intensity::Rate;
    return Intensity::Other;
}

// The separator goes in only once some text is collected; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines, const char* separator) {
    std::string s;
    for (const std::string& l : lines) {
        if (!s.empty())
            s += separator;
        s += l;
    }
    return s;
}

// Pads only a one-character part: "5" becomes "05", while "12" and an empty field stay as they
// are.
std::string twoDigits(const std::string& s) {
    return s.size() == 1 ? "0" + s : s;
}

// Builds "Y-MM-DD hh:mm:ss" from the fields as written; the hours-ahead-of-GMT field is not
// included.
std::string dateTime(const Block& b) {
    using enum vamas::Field;
    return b[Year] + "-" + twoDigits(b[Month]) + "-" + twoDigits(b[DayOfMonth]) + " " + twoDigits(b[Hours]) +
           ":" + twoDigits(b[Minutes]) + ":" + twoDigits(b[Seconds]);
}

} // namespace

BlockSpectrum blockSpectrum(const Block& b, const std::string& path, std::size_t blockNumber) {
    using enum vamas::Field;
    BlockSpectrum s;
    const std::size_t points = b.abscissa.size();
    if (points == 0 || b.ordinates.empty())
        failBlock(path, blockNumber, b.line, "the block holds no values");
    // Compared lowercased, so "eV", "EV" and "ev" are all accepted.
    if (lower(b[AbscissaUnits]) != "ev")
        failBlock(path, blockNumber, b.lines[AbscissaUnits],
                  "the abscissa units " + quotedExcerpt(b[AbscissaUnits]) + " are not eV");
    const std::string label = lower(b[AbscissaLabel]);
    // Kinetic is tested first, so a label holding both words is taken as kinetic.
    const bool kinetic = label.find("kinetic") != std::string::npos;
    if (!kinetic && label.find("binding") == std::string::npos)
        failBlock(path, blockNumber, b.lines[AbscissaLabel],
                  "the abscissa " + quotedExcerpt(b[AbscissaLabel]) +
                      " is neither a kinetic nor a binding energy");
    double start = b.abscissaStart;
    double step = b.abscissaIncrement;
    // The precision is only above zero for an IRREGULAR abscissa; a REGULAR one is already start +
    // i * increment.
    if (b.abscissaPrecision > 0) {
        // An IRREGULAR abscissa: every value must lie on the grid of equal steps within the
        // precision it is written with.
        const double tolerance = b.abscissaPrecision * (1 + 1e-9);
        for (std::size_t i = 0; i < points; ++i)
            if (std::abs(b.abscissa[i] - (start + static_cast<double>(i) * step)) > tolerance)
                failBlock(
                    path, blockNumber, b.line,
                    "the IRREGULAR abscissa does not advance in equal steps within the precision written "
                    "(value " +
                        std::to_string(i + 1) + ", " + vamas::numberText(b.abscissa[i]) + ")");
    }
    if (kinetic) {
        const double source = numberField(b, AnalysisSourceCharacteristicEnergy, path, blockNumber);
        const double workFunction =
            b[AnalyserWorkFunctionOrAcceptanceEnergyOfAtomOrIon].empty()
                ? 0
                : numberField(b, AnalyserWorkFunctionOrAcceptanceEnergyOfAtomOrIon, path, blockNumber);
        // Example: hv 1486.6, phi 4.5 and kinetic start 1000 give binding start 482.1. The step
        // flips sign because binding energy falls as kinetic energy rises.
        start = source - workFunction - start;
        step = -step;
    }
    s.EnergyFirst = start;
    s.EnergyStep = step;
    // Only the first and last energies are checked; points is at least 1 here, so points - 1
    // cannot wrap.
    if (!std::isfinite(start) || !std::isfinite(start + static_cast<double>(points - 1) * step))
        failBlock(path, blockNumber, b.line, "the energies of the block run beyond the range of a number");

    // Only the first corresponding variable becomes the row; any further variables are not used.
    const vamas::LabelledUnits& variable = b.correspondingVariables.front();
    const Intensity kind = intensityKind(variable.units);
    if (kind == Intensity::Other)
        failBlock(path, blockNumber, b.line,
                  "the intensity units " + quotedExcerpt(variable.units) +
                      " are neither counts (d, counts) nor a count rate (c/s)");
    // Counts keep a factor of 1, so the multiplication below leaves them unchanged.
    double time = 1, scans = 1;
    if (kind == Intensity::Rate) {
        time = numberField(b, SignalCollectionTime, path, blockNumber);
        scans = numberField(b, NumberOfScansToCompileThisBlock, path, blockNumber);
        // The negated test also rejects zero and negative values. The error points at the
        // collection time's line even when the scans are at fault.
        if (!(time > 0) || !(scans > 0))
            failBlock(path, blockNumber, b.lines[SignalCollectionTime],
                      "a count rate needs a positive signal collection time and number of scans");
    }
    s.counts.reserve(points);
    for (std::size_t i = 0; i < points; ++i) {
        // Example: 12.5 c/s × 2 s × 4 scans gives exactly 100, taken by the whole-count path.
        double v = b.ordinates.front()[i] * time * scans; // rate x collection time x scans, in that order
        // The range test comes before the cast, so the cast only sees values that fit.
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max() &&
            static_cast<double>(static_cast<std::int32_t>(v)) == v) {
            s.counts.push_back(static_cast<std::int32_t>(v)); // a whole count already
            continue;
        }
        // Halves go to even: 2.5 becomes 2 and 3.5 becomes 4. NaN then fails the range test below.
        v = desktop::roundHalfEven(v);
        if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
            failBlock(path, blockNumber, b.line,
                      "value " + std::to_string(i + 1) + " (" + vamas::numberText(b.ordinates.front()[i]) +
                          ") is beyond the range of a count");
        s.counts.push_back(static_cast<std::int32_t>(v));
    }
    return s;
}

TXPS readVamasFiles(const std::vector<std::string>& paths, VamasSeries& series) {
    // Everything is built in a local series, so a throw leaves the caller's series untouched.
    VamasSeries read;
    read.paths = paths;
    TXPS xps;
    // Maps the exact region text (case-sensitive) to its index in xps.Items.
    std::map<std::string, std::size_t> sectionOf;
    // These two lists serve only to name a section's first row in error messages.
    std::vector<std::size_t> firstFile; // per section: file and block of its first row
    std::vector<std::size_t> firstBlock;
    for (std::size_t f = 0; f < paths.size(); ++f) {
        // Rows store indices, not pointers, so read.files may reallocate as files are added; the
        // file reference is taken again after each push.
        read.files.push_back(vamas::read(paths[f]));
        vamas::File& file = read.files.back();
        for (std::size_t k = 0; k < file.blocks.size(); ++k) {
            Block& b = file.blocks[k];
            BlockSpectrum spectrum = blockSpectrum(b, paths[f], k + 1);
            const std::string region = b.region();
            // Inserts only for a new region; its index is the section count before the push below.
            auto [it, added] = sectionOf.emplace(region, xps.Items.size());
            if (added) {
                TXPSdata section;
                section.EnergyFirst = spectrum.EnergyFirst;
                section.EnergyStep = spectrum.EnergyStep;
                section.Width = static_cast<std::int32_t>(spectrum.counts.size());
                // Example: first 290, step -0.1 and width 101 give a last energy of 280.
                section.EnergyLast = section.EnergyFirst + (section.Width - 1.0) * section.EnergyStep;
                xps.Items.push_back(std::move(section));
                read.rows.emplace_back();
                firstFile.push_back(f);
                firstBlock.push_back(k + 1);
            }
            TXPSdata& section = xps.Items[it->second];
            const std::string first = "block " + std::to_string(firstBlock[it->second]) + " of " +
                                      fileNameOf(paths[firstFile[it->second]]);
            if (static_cast<std::int32_t>(spectrum.counts.size()) != section.Width)
                failBlock(paths[f], k + 1, b.line,
                          "region " + quotedExcerpt(region) + " holds " +
                              std::to_string(spectrum.counts.size()) + " values, its first row (" + first +
                              ") holds " + std::to_string(section.Width));
            // The tolerance is 1e-9 of the largest magnitude, but at least 1e-9 eV; near 1000 eV
            // it is 1e-6 eV. The step difference is scaled by Width - 1 so drift is measured at
            // the last point.
            const double slack =
                1e-9 * std::max({1.0, std::abs(section.EnergyFirst), std::abs(section.EnergyLast)});
            if (std::abs(spectrum.EnergyFirst - section.EnergyFirst) > slack ||
                std::abs((spectrum.EnergyStep - section.EnergyStep) * (section.Width - 1.0)) > slack)
                failBlock(paths[f], k + 1, b.line,
                          "region " + quotedExcerpt(region) + " starts at " +
                              formatG(spectrum.EnergyFirst, 8) + " eV with steps of " +
                              formatG(spectrum.EnergyStep, 8) + " eV, its first row (" + first + ") at " +
                              formatG(section.EnergyFirst, 8) + " eV with steps of " +
                              formatG(section.EnergyStep, 8) + " eV");
            section.Raw.push_back(std::move(spectrum.counts));
            ++section.Rows;
            // Stores the 0-based block index, while the messages above use k + 1.
            read.rows[it->second].push_back({f, k});
            // The values now live in the section; the block keeps its parameters.
            b.abscissa = {};
            b.ordinates = {};
        }
    }
    // Also reached when the given files hold no blocks, not only when no path is given.
    if (xps.Items.empty())
        throw XpsError("No VAMAS file given");
    series = std::move(read);
    return xps;
}

// Returns an empty string for a section or row out of range instead of throwing.
std::string vamasRowFileText(const VamasSeries& series, int section, int row) {
    if (section < 0 || section >= static_cast<int>(series.rows.size()) || row < 0 ||
        row >= static_cast<int>(series.rows[section].size()))
        return "";
    const VamasRow& r = series.rows[section][row];
    return "#File = " + fileNameOf(series.paths[r.file]) + ", block " +
           quotedExcerpt(series.block(section, row)[vamas::BlockIdentifier]);
}

std::string vamasRowDescription(const VamasSeries& series, int section, int row) {
    if (section < 0 || section >= static_cast<int>(series.rows.size()) || row < 0 ||
        row >= static_cast<int>(series.rows[section].size()))
        return "";
    using enum vamas::Field;
    const Block& b = series.block(section, row);
    // Fields are joined as written, so blank fields leave empty gaps between the commas.
    std::string s = "Sample " + b[SampleIdentifier] + ", " + dateTime(b) + ", " + b[Technique] + ", " +
                    b[AnalysisSourceLabel] + " " + b[AnalysisSourceCharacteristicEnergy] + " eV";
    if (!b.blockComment.empty())
        s += ": " + joined(b.blockComment, " / ");
    return s;
}

// section must index series.rows, since it is not range-checked. Rows are numbered from 0.
void printVamasBlocks(const VamasSeries& series, int section, std::ostream& out) {
    using enum vamas::Field;
    out << "row\tfile\tblock\tsample\tdate and time\ttechnique\tsource\tsource energy\tcomment\n";
    for (int r = 0; r < static_cast<int>(series.rows[section].size()); ++r) {
        const Block& b = series.block(section, r);
        out << r << '\t' << fileNameOf(series.paths[series.rows[section][r].file]) << '\t'
            << b[BlockIdentifier] << '\t' << b[SampleIdentifier] << '\t' << dateTime(b) << '\t'
            << b[Technique] << '\t' << b[AnalysisSourceLabel] << '\t' << b[AnalysisSourceCharacteristicEnergy]
            << '\t' << joined(b.blockComment, " / ") << '\n';
    }
}

namespace {

// The parameters of a row that did not come from a VAMAS block.
Block plainBlock(int section, int row, const std::string& file) {
    using enum vamas::Field;
    Block b;
    // The current UTC time is used, hence the zero-hour GMT offset below; the tm is copied at once
    // out of gmtime's result.
    std::time_t now = std::time(nullptr);
    const std::tm t = *std::gmtime(&now);
    // The section number is 1-based and the row 0-based, for example "Section 2 row 0".
    b.fields[BlockIdentifier] = "Section " + std::to_string(section + 1) + " row " + std::to_string(row);
    b.fields[SampleIdentifier] = fileNameOf(file);
    b.fields[Year] = std::to_string(t.tm_year + 1900);
    b.fields[Month] = std::to_string(t.tm_mon + 1);
    b.fields[DayOfMonth] = std::to_string(t.tm_mday);
    b.fields[Hours] = std::to_string(t.tm_hour);
    b.fields[Minutes] = std::to_string(t.tm_min);
    b.fields[Seconds] = std::to_string(t.tm_sec);
    b.fields[NumberOfHoursInAdvanceOfGreenwichMeanTime] = std::string("0");
    b.fields[Technique] = std::string("XPS");
    b.fields[AnalysisSourceLabel] = std::string("not specified");
    for (vamas::Field f :
         {AnalysisSourceCharacteristicEnergy, AnalysisSourceStrength, AnalysisSourceBeamWidthX,
          AnalysisSourceBeamWidthY, AnalysisSourcePolarAngleOfIncidence, AnalysisSourceAzimuth,
          AnalyserPassEnergyOrRetardRatioOrMassResolution, AnalyserWorkFunctionOrAcceptanceEnergyOfAtomOrIon,
          TargetBias, AnalysisWidthX, AnalysisWidthY, AnalyserAxisTakeOffPolarAngle,
          AnalyserAxisTakeOffAzimuth, SignalTimeCorrection, SampleNormalPolarAngleOfTilt,
          SampleNormalTiltAzimuth, SampleRotationAngle})
        b.fields[f] = std::string("0");
    b.fields[AnalyserMode] = std::string("FAT");
    b.fields[MagnificationOfAnalyserTransferLens] = std::string("1");
    // Species "Section" plus the section number gives each section its own region, so a read-back
    // keeps the sections apart.
    b.fields[SpeciesLabel] = std::string("Section");
    b.fields[TransitionOrChargeStateLabel] = std::to_string(section + 1);
    b.fields[ChargeOfDetectedParticle] = std::string("-1");
    b.fields[SignalMode] = std::string("pulse counting");
    // A collection time and scan count of 1 keep a rate reading unchanged should these fields be
    // used.
    b.fields[SignalCollectionTime] = std::string("1");
    b.fields[NumberOfScansToCompileThisBlock] = std::string("1");
    return b;
}

} // namespace

std::string writeVamasSeries(const TXPS& xps, const VamasSeries& series,
                             const std::vector<std::string>& files) {
    using enum vamas::Field;
    vamas::Header header;
    // Identifiers come from the first file's header only; the other files' headers are not merged.
    if (!series.empty()) {
        const vamas::Header& h = series.files.front().header;
        header.institutionIdentifier = h.institutionIdentifier;
        header.instrumentModelIdentifier = h.instrumentModelIdentifier;
        header.operatorIdentifier = h.operatorIdentifier;
        header.experimentIdentifier = h.experimentIdentifier;
    } else if (!files.empty()) {
        header.experimentIdentifier = fileNameOf(files.front());
    }
    header.comment = {"Series written by pelisa: one block per row of each section, binding energy, counts"};
    // One spectral region per section.
    header.numberOfSpectralRegions = xps.Count();
    std::vector<Block> blocks;
    for (int n = 0; n < xps.Count(); ++n) {
        const TXPSdata& section = xps.Items[n];
        const Tpole& rows = section.Displayed();
        for (int r = 0; r < section.Rows; ++r) {
            Block b;
            // A stored block is used only when the series has that section and row; rows beyond
            // those read get a plain block.
            if (!series.empty() && n < static_cast<int>(series.rows.size()) &&
                r < static_cast<int>(series.rows[n].size())) {
                const Block& source = series.block(n, r);
                b.fields = source.fields;
                b.blockComment = source.blockComment;
                b.additionalNumericalParameters = source.additionalNumericalParameters;
                // Any technique other than XPS or UPS is replaced.
                if (source[Technique] != "XPS" && source[Technique] != "UPS")
                    b.fields[Technique] = "XPS"; // a binding-energy series of photoelectrons
            } else {
                // files is indexed by row, not by section.
                b = plainBlock(n, r, r < static_cast<int>(files.size()) ? files[r] : std::string());
            }
            b.fields[AbscissaLabel] = "Binding Energy";
            b.fields[AbscissaUnits] = "eV";
            // Start and step come from the section, so rows read as kinetic energy are written as
            // binding energy.
            b.fields[AbscissaStart] = vamas::numberText(section.EnergyFirst);
            b.fields[AbscissaIncrement] = vamas::numberText(section.EnergyStep);
            // Units "d" read back as counts, so the kept collection time and scans are not
            // multiplied in again.
            b.correspondingVariables = {{"Intensity", "d"}};
            // Counts: the collection time and scans of a rate no longer apply.
            b.ordinates.assign(1, std::vector<double>(rows[r].begin(), rows[r].begin() + section.Width));
            blocks.push_back(std::move(b));
        }
    }
    // vamas::write fills the ordinate count, minima and maxima of each block.
    return vamas::write(header, blocks);
}

} // namespace pelisa
