/*
 * Reads VAMAS surface-analysis text files into a Header and Blocks, and writes blocks back as
 * text. parse feeds a Reader, a line cursor that counts lines and throws XpsError naming the file,
 * block and line, first to readHeader and then to readBlock once per block. readBlock walks the
 * STEPS table: written skips the parameters that the modes and technique leave out, and later
 * blocks copy from the first block those that the inclusion or exclusion list omits. readOrdinates
 * then reads the values, and setAbscissa builds each point's abscissa. write walks the same table
 * as a NORM, REGULAR file with empty lists and CRLF line ends.
 */
#include "vamas.h"

#include "xps_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace pelisa::vamas {

namespace {

// Indexed by Field, both for error messages that name the expected line and for fieldName, so its
// order follows the Field enumeration.
constexpr const char* FIELD_NAMES[FIELD_COUNT] = {
    "block identifier",
    "sample identifier",
    "year in full",
    "month",
    "day of month",
    "hours",
    "minutes",
    "seconds",
    "number of hours in advance of Greenwich Mean Time",
    "technique",
    "x coordinate",
    "y coordinate",
    "analysis source label",
    "sputtering ion or atom atomic number",
    "number of atoms in sputtering ion or atom particle",
    "sputtering ion or atom charge sign and number",
    "analysis source characteristic energy",
    "analysis source strength",
    "analysis source beam width x",
    "analysis source beam width y",
    "field of view x",
    "field of view y",
    "first linescan start x coordinate",
    "first linescan start y coordinate",
    "first linescan finish x coordinate",
    "first linescan finish y coordinate",
    "last linescan finish x coordinate",
    "last linescan finish y coordinate",
    "analysis source polar angle of incidence",
    "analysis source azimuth",
    "analyser mode",
    "analyser pass energy or retard ratio or mass resolution",
    "differential width",
    "magnification of analyser transfer lens",
    "analyser work function or acceptance energy of atom or ion",
    "target bias",
    "analysis width x",
    "analysis width y",
    "analyser axis take off polar angle",
    "analyser axis take off azimuth",
    "species label",
    "transition or charge state label",
    "charge of detected particle",
    "abscissa label",
    "abscissa units",
    "abscissa start",
    "abscissa increment",
    "signal mode",
    "signal collection time",
    "number of scans to compile this block",
    "signal time correction",
    "sputtering source energy",
    "sputtering source beam current",
    "sputtering source width x",
    "sputtering source width y",
    "sputtering source polar angle of incidence",
    "sputtering source azimuth",
    "sputtering mode",
    "sample normal polar angle of tilt",
    "sample normal tilt azimuth",
    "sample rotation angle",
};

// readHeader refuses the map modes with MAP_REFUSED and accepts only the four spectrum modes.
const char* const SPECTRUM_MODES[] = {"NORM", "SDP", "SDPSV", "NOEXP"};
const char* const MAP_MODES[] = {"MAP", "MAPDP", "MAPSV", "MAPSVDP", "SEM"};
// The format's techniques fall in two groups; a technique outside both is unknown.
// Techniques whose blocks name the sputtering ion or atom whatever the experiment mode.
const char* const ION_TECHNIQUES[] = {"FABMS", "FABMS energy spec", "ISS", "SIMS", "SIMS energy spec",
                                      "SNMS",  "SNMS energy spec"};
// Techniques whose depth-profile blocks describe the sputtering source.
const char* const SPUTTERED_TECHNIQUES[] = {"AES diff", "AES dir", "EDX", "ELS", "UPS", "XPS", "XRF"};
const char* const DEPTH_PROFILE_MODES[] = {"MAPDP", "MAPSVDP", "SDP", "SDPSV"};

// Compares exactly with each entry, with no trimming or case folding: "xps" is not XPS.
template <std::size_t N> bool oneOf(std::string_view v, const char* const (&list)[N]) {
    return std::any_of(std::begin(list), std::end(list), [v](const char* s) { return v == s; });
}

// When a group of block lines is written.
enum class When { Always, SputteringIon, DifferentialWidth, Regular, SputteringSource };
// How a step is read, inherited and written: either a run of consecutive fields or one of the
// counted lists of a block.
enum class Kind {
    Fields,
    BlockComment,
    ExperimentalVariableValues,
    CorrespondingVariables,
    AdditionalParameters
};

// One numbered parameter of a block (1 to 40 in the inclusion list; 0: never left out). The
// coordinates, fields of view and linescans of the map modes are not listed: map files are
// refused before the first block.
struct Step {
    // The parameter number looked up in the inclusion list. 0 marks the identifiers, which every
    // block reads.
    int number;
    Kind kind;
    // For Kind::Fields, the first Field of a run of count consecutive Field values. The list kinds
    // do not use it and give count 0.
    Field first;
    int count;
    When when;
};
// Listed in block order. Step 13 reads three fields, from the atomic number to the charge. Step 31
// reads the abscissa label, units, start and increment, and only REGULAR blocks hold it. Step 37
// reads the seven sputtering source fields, from energy to mode.
constexpr Step STEPS[] = {
    {0, Kind::Fields, BlockIdentifier, 2, When::Always},
    {1, Kind::Fields, Year, 1, When::Always},
    {2, Kind::Fields, Month, 1, When::Always},
    {3, Kind::Fields, DayOfMonth, 1, When::Always},
    {4, Kind::Fields, Hours, 1, When::Always},
    {5, Kind::Fields, Minutes, 1, When::Always},
    {6, Kind::Fields, Seconds, 1, When::Always},
    {7, Kind::Fields, NumberOfHoursInAdvanceOfGreenwichMeanTime, 1, When::Always},
    {8, Kind::BlockComment, BlockIdentifier, 0, When::Always},
    {9, Kind::Fields, Technique, 1, When::Always},
    {11, Kind::ExperimentalVariableValues, BlockIdentifier, 0, When::Always},
    {12, Kind::Fields, AnalysisSourceLabel, 1, When::Always},
    {13, Kind::Fields, SputteringIonOrAtomAtomicNumber, 3, When::SputteringIon},
    {14, Kind::Fields, AnalysisSourceCharacteristicEnergy, 1, When::Always},
    {15, Kind::Fields, AnalysisSourceStrength, 1, When::Always},
    {16, Kind::Fields, AnalysisSourceBeamWidthX, 2, When::Always},
    {19, Kind::Fields, AnalysisSourcePolarAngleOfIncidence, 1, When::Always},
    {20, Kind::Fields, AnalysisSourceAzimuth, 1, When::Always},
    {21, Kind::Fields, AnalyserMode, 1, When::Always},
    {22, Kind::Fields, AnalyserPassEnergyOrRetardRatioOrMassResolution, 1, When::Always},
    {23, Kind::Fields, DifferentialWidth, 1, When::DifferentialWidth},
    {24, Kind::Fields, MagnificationOfAnalyserTransferLens, 1, When::Always},
    {25, Kind::Fields, AnalyserWorkFunctionOrAcceptanceEnergyOfAtomOrIon, 1, When::Always},
    {26, Kind::Fields, TargetBias, 1, When::Always},
    {27, Kind::Fields, AnalysisWidthX, 2, When::Always},
    {28, Kind::Fields, AnalyserAxisTakeOffPolarAngle, 2, When::Always},
    {29, Kind::Fields, SpeciesLabel, 1, When::Always},
    {30, Kind::Fields, TransitionOrChargeStateLabel, 2, When::Always},
    {31, Kind::Fields, AbscissaLabel, 4, When::Regular},
    {32, Kind::CorrespondingVariables, BlockIdentifier, 0, When::Always},
    {33, Kind::Fields, SignalMode, 1, When::Always},
    {34, Kind::Fields, SignalCollectionTime, 1, When::Always},
    {35, Kind::Fields, NumberOfScansToCompileThisBlock, 1, When::Always},
    {36, Kind::Fields, SignalTimeCorrection, 1, When::Always},
    {37, Kind::Fields, SputteringSourceEnergy, 7, When::SputteringSource},
    {38, Kind::Fields, SampleNormalPolarAngleOfTilt, 2, When::Always},
    {39, Kind::Fields, SampleRotationAngle, 1, When::Always},
    {40, Kind::AdditionalParameters, BlockIdentifier, 0, When::Always},
};
// The largest parameter number. parse's included array has one more slot, so it can be indexed by
// the number itself.
constexpr int PARAMETER_COUNT = 40;

// Strips spaces and tabs only. The result is a view of s, so it lives as long as s does, and an
// all-blank word gives an empty view.
std::string_view trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// A real number as the format writes it: optional sign, digits, point, exponent.
bool parseReal(std::string_view word, double& v) {
    word = trimmed(word);
    // from_chars takes no leading '+', so it is dropped here. "+-5" is refused, because from_chars
    // would accept the minus left behind.
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
        if (!word.empty() && word[0] == '-')
            return false;
    }
    if (word.empty())
        return false;
    const char* end = word.data() + word.size();
    // The general format accepts both fixed and exponent forms. The whole word must be consumed,
    // so "1.5x" fails, and isfinite refuses the inf and nan that from_chars parses.
    auto [p, ec] = std::from_chars(word.data(), end, v, std::chars_format::general);
    return ec == std::errc() && p == end && std::isfinite(v);
}

// Half a unit of the last digit of a number as written ("482.10" -> 0.005).
double halfLastDigit(std::string_view word) {
    word = trimmed(word);
    // For "1.25E+2" the exponent is 2 and the mantissa "1.25" has 2 decimals, giving 0.5 * 10^0 =
    // 0.5. "482" gives 0.5 and "482.10" gives 0.005.
    std::size_t exponentAt = word.find_first_of("eE");
    int exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view e = word.substr(exponentAt + 1);
        if (!e.empty() && e[0] == '+')
            e.remove_prefix(1);
        // An exponent that does not parse leaves exponent at 0. The '+' is removed because
        // from_chars for integers refuses it.
        std::from_chars(e.data(), e.data() + e.size(), exponent);
        word = word.substr(0, exponentAt);
    }
    const std::size_t point = word.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(word.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// A forward-only line cursor over the whole text. pos_ is the byte offset of the next line and
// line_ the number of the last line read, so fail points at that line and failNext at the one to
// come.
class Reader {
  public:
    Reader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    std::size_t nextLineNumber() const { return line_ + 1; }

    // The next line without its line end; `what` names it when the file ends before it.
    std::string_view line(const char* what) {
        // Uses failNext, because the missing line would be the next one.
        if (atEnd())
            failNext("the file ends where the " + std::string(what) + " is expected");
        const char* start = text_.data() + pos_;
        const void* nl = std::memchr(start, '\n', text_.size() - pos_);
        // The last line may lack a newline; it then runs to the end of the text.
        std::size_t len = nl ? static_cast<const char*>(nl) - start : text_.size() - pos_;
        pos_ += len + (nl ? 1 : 0);
        ++line_;
        // A CR before the LF is dropped so CRLF files read like LF ones. The returned view points
        // into text_.
        if (len > 0 && start[len - 1] == '\r')
            --len;
        return {start, len};
    }

    std::string text(const char* what) { return std::string(trimmed(line(what))); }

    // A whole number; `minimum` bounds it from below.
    long long whole(const char* what, long long minimum = 0) {
        const std::string_view w = trimmed(line(what));
        long long v = 0;
        std::string_view digits = w;
        // '+' is dropped for from_chars, but '-' is kept, so negative values reach the minimum
        // check.
        if (!digits.empty() && digits[0] == '+')
            digits.remove_prefix(1);
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size())
            fail(quotedExcerpt(std::string(w)) + " is not a whole number (" + what + ")");
        // The top bound is int's maximum because callers cast the result to int. With minimum -40,
        // the inclusion list count accepts values from -40 upward.
        if (v < minimum || v > std::numeric_limits<int>::max())
            fail("the " + std::string(what) + " cannot be " + std::to_string(v));
        return v;
    }

    double real(std::string_view w, const char* what) {
        double v = 0;
        if (!parseReal(w, v))
            fail(quotedExcerpt(std::string(trimmed(w))) + " is not a number (" + what + ")");
        return v;
    }

    // A count of lines that follow: it cannot exceed the lines left in the file.
    std::size_t count(const char* what, std::size_t linesEach = 1) {
        // Each line takes at least one byte of what is left, so a count above bytes left /
        // linesEach + 1 cannot be met. Refusing it early keeps reserve and the loops from acting
        // on absurd counts. With 10 bytes left and 2 lines each, counts up to 6 pass.
        const long long n = whole(what);
        if (static_cast<unsigned long long>(n) >
            (text_.size() - pos_) / std::max<std::size_t>(linesEach, 1) + 1)
            fail("the " + std::string(what) + " (" + std::to_string(n) +
                 ") exceeds the lines left in the file");
        return static_cast<std::size_t>(n);
    }

    void setBlock(std::size_t block) { block_ = block; }

    // Messages read "File name, block k, line n: ...". The block is named only when block_ is
    // above 0, so header and end-of-file errors name none.
    [[noreturn]] void failAt(std::size_t lineNumber, const std::string& message) const {
        std::string where = "File " + name_;
        if (block_ > 0)
            where += ", block " + std::to_string(block_);
        throw XpsError(where + ", line " + std::to_string(lineNumber) + ": " + message);
    }
    [[noreturn]] void fail(const std::string& message) const { failAt(line_, message); }
    [[noreturn]] void failNext(const std::string& message) const { failAt(line_ + 1, message); }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    std::size_t block_ = 0;
    // Held by reference, so the name passed in must outlive the Reader, as the arguments of parse
    // and read do.
    const std::string& name_;
};

void readHeader(Reader& in, Header& h) {
    const std::string_view first = in.line("format identifier");
    // Compared after trimming. parse has already removed a UTF-8 byte order mark.
    if (trimmed(first) != FORMAT_IDENTIFIER)
        in.fail("the first line is not \"" + std::string(FORMAT_IDENTIFIER) + "\": not a VAMAS file");
    h.formatIdentifier = FORMAT_IDENTIFIER;
    h.institutionIdentifier = in.text("institution identifier");
    h.instrumentModelIdentifier = in.text("instrument model identifier");
    h.operatorIdentifier = in.text("operator identifier");
    h.experimentIdentifier = in.text("experiment identifier");
    const std::size_t commentLines = in.count("number of lines in comment");
    for (std::size_t i = 0; i < commentLines; ++i)
        h.comment.emplace_back(in.line("comment line"));
    h.experimentMode = in.text("experiment mode");
    // Map modes are checked first so they get the MAP_REFUSED message rather than "unknown
    // experiment mode".
    if (oneOf(h.experimentMode, MAP_MODES))
        in.fail(MAP_REFUSED);
    if (!oneOf(h.experimentMode, SPECTRUM_MODES))
        in.fail("unknown experiment mode " + quotedExcerpt(h.experimentMode) +
                " (NORM, SDP, SDPSV, NOEXP or a map mode)");
    h.scanMode = in.text("scan mode");
    if (h.scanMode == "MAPPING")
        in.fail(MAP_REFUSED);
    if (h.scanMode != "REGULAR" && h.scanMode != "IRREGULAR")
        in.fail("unknown scan mode " + quotedExcerpt(h.scanMode) + " (REGULAR, IRREGULAR or MAPPING)");
    // Only NORM and SDP files carry this line. For SDPSV and NOEXP it is absent and is not read.
    if (h.experimentMode == "NORM" || h.experimentMode == "SDP")
        h.numberOfSpectralRegions = static_cast<int>(in.whole("number of spectral regions"));
    // Two lines each, label and units, feed the bound in count.
    const std::size_t variables = in.count("number of experimental variables", 2);
    for (std::size_t i = 0; i < variables; ++i) {
        LabelledUnits v;
        v.label = in.text("experimental variable label");
        v.units = in.text("experimental variable units");
        h.experimentalVariables.push_back(std::move(v));
    }
    // A negative count announces an exclusion list of |entries| numbers, a positive one an
    // inclusion list, and zero no list; hence the minimum of -40.
    const long long entries =
        in.whole("number of entries in parameter inclusion or exclusion list", -PARAMETER_COUNT);
    if (entries > PARAMETER_COUNT)
        in.fail("the parameter inclusion or exclusion list cannot hold " + std::to_string(entries) +
                " entries (at most 40)");
    h.numberOfEntriesInParameterInclusionOrExclusionList = static_cast<int>(entries);
    for (long long i = 0; i < std::abs(entries); ++i) {
        const long long n = in.whole("parameter inclusion or exclusion prefix number", 1);
        if (n > PARAMETER_COUNT)
            in.fail("there is no block parameter " + std::to_string(n) + " (1 to 40)");
        h.parameterInclusionOrExclusionPrefixNumbers.push_back(static_cast<int>(n));
    }
    const std::size_t manual = in.count("number of manually entered items in block");
    for (std::size_t i = 0; i < manual; ++i)
        h.prefixNumbersOfManuallyEnteredItems.push_back(
            static_cast<int>(in.whole("prefix number of manually entered item", 1)));
    // Both counts come before the experiment entries themselves. Every readBlock uses the
    // block-entry count.
    h.numberOfFutureUpgradeExperimentEntries =
        static_cast<int>(in.count("number of future upgrade experiment entries"));
    h.numberOfFutureUpgradeBlockEntries =
        static_cast<int>(in.count("number of future upgrade block entries"));
    for (int i = 0; i < h.numberOfFutureUpgradeExperimentEntries; ++i)
        h.futureUpgradeExperimentEntries.push_back(in.text("future upgrade experiment entry"));
    h.numberOfBlocks = static_cast<int>(in.count("number of blocks"));
    if (h.numberOfBlocks == 0)
        in.fail("the file holds no block");
}

// Decides per block whether a step appears. The technique is the block's own, read or inherited at
// step 9, which comes before the conditional steps 13, 23 and 37. All earlier steps are Always, so
// the technique's empty value there does not matter.
bool written(When when, const Header& h, const std::string& technique) {
    switch (when) {
    case When::Always:
        return true;
    case When::SputteringIon:
        // NORM with SIMS writes step 13, as does SDP with XPS; NORM with XPS does not.
        return oneOf(h.experimentMode, DEPTH_PROFILE_MODES) || oneOf(technique, ION_TECHNIQUES);
    case When::DifferentialWidth:
        return technique == "AES diff";
    case When::Regular:
        return h.scanMode == "REGULAR";
    case When::SputteringSource:
        // Both must hold: SDP with XPS writes step 37, but SDP with SIMS does not.
        return oneOf(h.experimentMode, DEPTH_PROFILE_MODES) && oneOf(technique, SPUTTERED_TECHNIQUES);
    }
    return false;
}

// A parameter that the inclusion or exclusion list leaves out of a later block: the first block's.
void inheritStep(const Step& step, const Block& first, bool irregular, Block& b) {
    // Line numbers are copied with the values, so later errors about an inherited field point to
    // the first block's line.
    switch (step.kind) {
    case Kind::Fields:
        for (int i = 0; i < step.count; ++i) {
            const auto f = static_cast<Field>(step.first + i);
            b.fields[f] = first.fields[f];
            b.lines[f] = first.lines[f];
            b.present[f] = true;
        }
        break;
    case Kind::BlockComment:
        b.blockComment = first.blockComment;
        break;
    case Kind::ExperimentalVariableValues:
        b.experimentalVariableValues = first.experimentalVariableValues;
        break;
    case Kind::CorrespondingVariables:
        b.correspondingVariables = first.correspondingVariables;
        if (irregular) { // the first block's abscissa went from its list into its fields
            // setAbscissa removed the abscissa from the first block's list, so it is put back in
            // front. This block's setAbscissa then takes it out again, as for a block read from
            // the file.
            b.correspondingVariables.insert(b.correspondingVariables.begin(),
                                            {first.fields[AbscissaLabel], first.fields[AbscissaUnits]});
            b.lines[AbscissaLabel] = first.lines[AbscissaLabel];
            b.lines[AbscissaUnits] = first.lines[AbscissaUnits];
        }
        break;
    case Kind::AdditionalParameters:
        b.additionalNumericalParameters = first.additionalNumericalParameters;
        break;
    }
}

// Each field records its line before the read, so setAbscissa can point errors at the abscissa
// start and increment lines.
void readStep(Reader& in, const Step& step, const Header& h, bool irregular, Block& b) {
    switch (step.kind) {
    case Kind::Fields:
        for (int i = 0; i < step.count; ++i) {
            const auto f = static_cast<Field>(step.first + i);
            b.lines[f] = in.nextLineNumber();
            b.fields[f] = in.text(FIELD_NAMES[f]);
            b.present[f] = true;
        }
        // Checked only where step 9 reads the technique; an inherited technique was already
        // checked in the first block.
        if (step.first == Technique && !oneOf(b.fields[Technique], ION_TECHNIQUES) &&
            !oneOf(b.fields[Technique], SPUTTERED_TECHNIQUES))
            in.fail("unknown technique " + quotedExcerpt(b.fields[Technique]));
        break;
    case Kind::BlockComment: {
        const std::size_t n = in.count("number of lines in block comment");
        for (std::size_t i = 0; i < n; ++i)
            b.blockComment.emplace_back(in.line("block comment line"));
        break;
    }
    case Kind::ExperimentalVariableValues:
        for (std::size_t i = 0; i < h.experimentalVariables.size(); ++i)
            b.experimentalVariableValues.push_back(in.text("value of experimental variable"));
        break;
    case Kind::CorrespondingVariables: {
        const std::size_t n = in.count("number of corresponding variables", 2);
        // At least one variable is needed, and two for IRREGULAR, whose first variable is the
        // abscissa. readOrdinates divides by this count.
        if (n < (irregular ? 2u : 1u))
            in.fail(irregular ? "an IRREGULAR block needs the abscissa and one corresponding variable or more"
                              : "a block needs one corresponding variable or more");
        for (std::size_t i = 0; i < n; ++i) {
            if (irregular && i == 0) { // the abscissa
                b.lines[AbscissaLabel] = in.nextLineNumber();
                b.lines[AbscissaUnits] = b.lines[AbscissaLabel] + 1;
            }
            LabelledUnits v;
            v.label = in.text("corresponding variable label");
            v.units = in.text("corresponding variable units");
            b.correspondingVariables.push_back(std::move(v));
        }
        break;
    }
    case Kind::AdditionalParameters: {
        // Three lines each: label, units and value.
        const std::size_t n = in.count("number of additional numerical parameters", 3);
        for (std::size_t i = 0; i < n; ++i) {
            AdditionalNumericalParameter p;
            p.label = in.text("additional numerical parameter label");
            p.units = in.text("additional numerical parameter units");
            p.value = in.text("additional numerical parameter value");
            b.additionalNumericalParameters.push_back(std::move(p));
        }
        break;
    }
    }
}

// The number of ordinate values, the minimum and maximum of each corresponding variable and the
// values, one per line, the variables of a point one after another. Returns, for an IRREGULAR
// block, the largest half unit of the last digit of its abscissa values (0 otherwise).
double readOrdinates(Reader& in, bool irregular, Block& b) {
    // There is at least one variable, by readStep's check or by inheritance from the first block,
    // so the modulo and division below never see 0.
    const std::size_t variables = b.correspondingVariables.size();
    const auto total = static_cast<long long>(in.count("number of ordinate values"));
    // The line of the count itself, named when the file ends too early.
    const std::size_t countLine = in.nextLineNumber() - 1;
    // For example, 1001 values over 2 variables are refused.
    if (total % static_cast<long long>(variables) != 0)
        in.fail("the number of ordinate values (" + std::to_string(total) + ") is not a multiple of the " +
                std::to_string(variables) + " corresponding variables");
    b.numberOfOrdinateValues = static_cast<std::size_t>(total);
    // One minimum and one maximum per variable, in that order. They must be numbers but are not
    // checked against the values.
    for (std::size_t v = 0; v < variables; ++v) {
        b.minimumOrdinateValue.push_back(
            in.real(in.line("minimum ordinate value"), "minimum ordinate value"));
        b.maximumOrdinateValue.push_back(
            in.real(in.line("maximum ordinate value"), "maximum ordinate value"));
    }
    const std::size_t points = b.numberOfOrdinateValues / variables;
    b.ordinates.assign(variables, {});
    for (auto& o : b.ordinates)
        o.reserve(points); // the count is at most the lines left
    double precision = 0;
    // Values are interleaved by point: for 2 variables the order is p0v0, p0v1, p1v0, and so on,
    // so the value index is p * variables + v. Each value is stored in its own variable's list.
    for (std::size_t p = 0; p < points; ++p)
        for (std::size_t v = 0; v < variables; ++v) {
            const std::size_t index = p * variables + v;
            if (in.atEnd())
                in.failAt(countLine, "the file ends after " + std::to_string(index) + " of the " +
                                         std::to_string(total) + " ordinate values of the block");
            const std::string_view w = in.line("ordinate value");
            double value = 0;
            if (!parseReal(w, value)) {
                // An early end line gets its own message, which says how many values came.
                if (trimmed(w) == END_OF_EXPERIMENT)
                    in.fail("the block holds " + std::to_string(index) + " of its " + std::to_string(total) +
                            " ordinate values: \"" + END_OF_EXPERIMENT + "\" follows");
                in.fail(quotedExcerpt(std::string(trimmed(w))) + " is not a number (ordinate value " +
                        std::to_string(index + 1) + " of " + std::to_string(total) + ")");
            }
            b.ordinates[v].push_back(value);
            // Precision comes only from the abscissa column of an IRREGULAR block.
            if (irregular && v == 0)
                precision = std::max(precision, halfLastDigit(w));
        }
    return precision;
}

// The abscissa of every point: REGULAR from its start and increment, IRREGULAR the first
// corresponding variable, taken out of the list.
void setAbscissa(Reader& in, bool irregular, double precision, Block& b) {
    // Taken before the abscissa list is moved out.
    const std::size_t points = b.ordinates.front().size();
    if (irregular) {
        b.fields[AbscissaLabel] = b.correspondingVariables.front().label;
        b.fields[AbscissaUnits] = b.correspondingVariables.front().units;
        b.correspondingVariables.erase(b.correspondingVariables.begin());
        // After this, the ordinates keep only the signals, and b.abscissa holds the first
        // variable's values.
        b.abscissa = std::move(b.ordinates.front());
        b.ordinates.erase(b.ordinates.begin());
        b.abscissaPrecision = precision;
        if (points > 0)
            b.abscissaStart = b.abscissa.front();
        // Computes a mean step: abscissa values 10, 10.5 and 12 give start 10 and increment (12 -
        // 10) / 2 = 1.
        if (points > 1)
            b.abscissaIncrement = (b.abscissa.back() - b.abscissa.front()) / static_cast<double>(points - 1);
        // Written back as text, so the block carries a start and an increment like a REGULAR
        // block, which is how write outputs it.
        b.fields[AbscissaStart] = numberText(b.abscissaStart);
        b.fields[AbscissaIncrement] = numberText(b.abscissaIncrement);
        return;
    }
    // For REGULAR blocks, step 31 stored the start and increment as text. They are parsed here,
    // with errors reported at their own lines.
    if (!parseReal(b.fields[AbscissaStart], b.abscissaStart))
        in.failAt(b.lines[AbscissaStart],
                  quotedExcerpt(b.fields[AbscissaStart]) + " is not a number (abscissa start)");
    if (!parseReal(b.fields[AbscissaIncrement], b.abscissaIncrement))
        in.failAt(b.lines[AbscissaIncrement],
                  quotedExcerpt(b.fields[AbscissaIncrement]) + " is not a number (abscissa increment)");
    b.abscissa.resize(points);
    for (std::size_t i = 0; i < points; ++i)
        b.abscissa[i] = b.abscissaStart + static_cast<double>(i) * b.abscissaIncrement;
    // If the last point is finite, so is (points - 1) * increment, and therefore every earlier
    // point; one check covers all of them.
    if (points > 0 && !std::isfinite(b.abscissa.back()))
        in.failAt(b.lines[AbscissaIncrement], "the abscissa runs beyond the range of a number");
}

// Reads one block: its STEPS in order, its future upgrade entries, its ordinates and then its
// abscissa. first is null for the first block, which reads every written step. Later blocks copy
// from it the steps that the list leaves out.
void readBlock(Reader& in, const Header& h, const std::array<bool, PARAMETER_COUNT + 1>& included,
               const Block* first, Block& b) {
    const bool irregular = h.scanMode == "IRREGULAR";
    b.line = in.nextLineNumber();
    for (const Step& step : STEPS) {
        if (!written(step.when, h, b.fields[Technique]))
            continue;
        // Step 0, the identifiers, is read in every block.
        if (first != nullptr && step.number != 0 && !included[step.number])
            inheritStep(step, *first, irregular, b);
        else
            readStep(in, step, h, irregular, b);
    }
    for (int i = 0; i < h.numberOfFutureUpgradeBlockEntries; ++i)
        b.futureUpgradeBlockEntries.push_back(in.text("future upgrade block entry"));
    const double precision = readOrdinates(in, irregular, b);
    setAbscissa(in, irregular, precision, b);
}

} // namespace

// f must be a valid Field; no range check is made.
const char* fieldName(Field f) {
    return FIELD_NAMES[f];
}

// Species C and transition 1s give "C 1s"; an empty species gives the transition alone.
std::string Block::region() const {
    std::string s = fields[SpeciesLabel];
    if (!fields[TransitionOrChargeStateLabel].empty())
        s += (s.empty() ? "" : " ") + fields[TransitionOrChargeStateLabel];
    return s;
}

File parse(std::string_view text, const std::string& name) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3); // the byte order mark some editors put before UTF-8 text
    Reader in(text, name);
    File file;
    readHeader(in, file.header);
    const Header& h = file.header;
    // Blocks after the first hold the parameters of the inclusion list, or all but those of the
    // exclusion list; an empty list keeps every parameter in every block.
    std::array<bool, PARAMETER_COUNT + 1> included;
    const int entries = h.numberOfEntriesInParameterInclusionOrExclusionList;
    // An inclusion list starts all false and turns its numbers on; an exclusion list or an empty
    // list starts all true and turns them off. An entry count of -2 with 13 and 37 keeps every
    // parameter but those two.
    included.fill(entries <= 0);
    for (int n : h.parameterInclusionOrExclusionPrefixNumbers)
        included[n] = entries > 0;
    for (int k = 0; k < h.numberOfBlocks; ++k) {
        in.setBlock(k + 1);
        if (in.atEnd())
            in.failNext("the file ends after " + std::to_string(k) + " of its " +
                        std::to_string(h.numberOfBlocks) + " blocks");
        Block b;
        // The pointer to the first block is taken anew on each pass and used only inside
        // readBlock, before push_back could move the block.
        readBlock(in, h, included, file.blocks.empty() ? nullptr : &file.blocks.front(), b);
        file.blocks.push_back(std::move(b));
    }
    // Reset to 0 so errors at the end name no block.
    in.setBlock(0);
    // A file that ends right after its last block, without the end line, is accepted.
    if (!in.atEnd()) {
        const std::string_view last = trimmed(in.line(END_OF_EXPERIMENT));
        if (last != END_OF_EXPERIMENT) {
            double v = 0;
            if (parseReal(last, v))
                in.fail("a number after the last ordinate value of block " +
                        std::to_string(h.numberOfBlocks) +
                        ": the block holds more values than its number of ordinate values says");
            in.fail("\"" + std::string(END_OF_EXPERIMENT) + "\" expected after the " +
                    std::to_string(h.numberOfBlocks) + " blocks, found " + quotedExcerpt(std::string(last)));
        }
    }
    return file;
}

File read(const std::string& path) {
    // Binary mode keeps every byte; Reader itself drops the CR of CRLF line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XpsError("Cannot open file " + path);
    std::string text;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // An empty file leaves text empty, and parse then fails at the format identifier.
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // tellg gives -1 on failure, which is caught here along with a failed read.
    if (in.bad() || size < 0)
        throw XpsError("Cannot read file " + path);
    return parse(text, path);
}

std::string numberText(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

std::string write(const Header& header, const std::vector<Block>& blocks) {
    std::string out;
    auto put = [&out](std::string_view s) {
        out += s;
        out += "\r\n";
    };
    auto putInt = [&put](long long n) { put(std::to_string(n)); };
    put(FORMAT_IDENTIFIER);
    put(header.institutionIdentifier);
    put(header.instrumentModelIdentifier);
    put(header.operatorIdentifier);
    put(header.experimentIdentifier);
    putInt(static_cast<long long>(header.comment.size()));
    for (const std::string& c : header.comment)
        put(c);
    // Always writes a NORM REGULAR file, so the spectral regions line follows and the list counts
    // below are all 0.
    put("NORM");
    put("REGULAR");
    putInt(header.numberOfSpectralRegions);
    putInt(0); // experimental variables
    putInt(0); // parameter inclusion or exclusion list
    putInt(0); // manually entered items
    putInt(0); // future upgrade experiment entries
    putInt(0); // future upgrade block entries
    putInt(static_cast<long long>(blocks.size()));
    // A header with just these modes decides the steps. REGULAR writes step 31. NORM writes step
    // 37 for no technique and step 13 only for the ion techniques.
    Header norm;
    norm.experimentMode = "NORM";
    norm.scanMode = "REGULAR";
    for (const Block& b : blocks) {
        for (const Step& step : STEPS) {
            if (!written(step.when, norm, b.fields[Technique]))
                continue;
            switch (step.kind) {
            case Kind::Fields:
                for (int i = 0; i < step.count; ++i)
                    put(b.fields[step.first + i]);
                break;
            case Kind::BlockComment:
                putInt(static_cast<long long>(b.blockComment.size()));
                for (const std::string& c : b.blockComment)
                    put(c);
                break;
            case Kind::ExperimentalVariableValues:
                break;
            case Kind::CorrespondingVariables:
                putInt(static_cast<long long>(b.correspondingVariables.size()));
                for (const LabelledUnits& v : b.correspondingVariables) {
                    put(v.label);
                    put(v.units);
                }
                break;
            case Kind::AdditionalParameters:
                putInt(static_cast<long long>(b.additionalNumericalParameters.size()));
                for (const AdditionalNumericalParameter& p : b.additionalNumericalParameters) {
                    put(p.label);
                    put(p.units);
                    put(p.value);
                }
                break;
            }
        }
        // Points come from the first variable's list, and every list is indexed up to that count
        // below.
        const std::size_t points = b.ordinates.empty() ? 0 : b.ordinates.front().size();
        // The count is points times variables, e.g. 500 points of 2 variables give 1000.
        putInt(static_cast<long long>(points * b.ordinates.size()));
        for (const auto& o : b.ordinates) {
            // The minimum and maximum are recomputed from the values, not taken from the block's
            // stored ones. An empty list writes 0.
            const auto [lo, hi] = std::minmax_element(o.begin(), o.end());
            put(numberText(o.empty() ? 0 : *lo));
            put(numberText(o.empty() ? 0 : *hi));
        }
        // Interleaved by point, in the order readOrdinates reads.
        for (std::size_t p = 0; p < points; ++p)
            for (const auto& o : b.ordinates)
                put(numberText(o[p]));
    }
    put(END_OF_EXPERIMENT);
    return out;
}

} // namespace pelisa::vamas
