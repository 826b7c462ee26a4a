// VAMAS files: the Surface Chemical Analysis Standard Data Transfer Format (ISO 14976), as
// published by W. A. Dench, L. B. Hazell and M. P. Seah, "VAMAS Surface Chemical Analysis
// Standard Data Transfer Format with Skeleton Decoding Programs", Surf. Interface Anal. 13
// (1988) 63-122.
//
// A VAMAS file is text, one value per line, with no key on the line: the meaning of a line
// follows from its position and from values read before it. The file holds an experiment
// header and then the blocks, each block one spectrum (one "region" of one measurement) with
// its parameters and its ordinate values, and ends with the line "end of experiment".
//
// The names below are those of the format description, in file order. Which optional lines a
// header or block holds depends on the experiment mode, the scan mode and the block's
// technique. Blocks after the first may leave out parameters named by the header's parameter
// inclusion or exclusion list; a parameter left out takes the value of the first block.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelisa::vamas {

constexpr const char* FORMAT_IDENTIFIER =
    "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4";
constexpr const char* END_OF_EXPERIMENT = "end of experiment";
constexpr const char* MAP_REFUSED = "map blocks are not a spectrum series";

struct LabelledUnits {
    std::string label;
    std::string units;
};

struct AdditionalNumericalParameter {
    std::string label;
    std::string units;
    std::string value;
};

struct Header {
    std::string formatIdentifier;
    std::string institutionIdentifier;
    std::string instrumentModelIdentifier;
    std::string operatorIdentifier;
    std::string experimentIdentifier;
    std::vector<std::string> comment; // "number of lines in comment" lines
    std::string experimentMode;       // NORM, SDP, SDPSV, NOEXP (the map modes are refused)
    std::string scanMode;             // REGULAR or IRREGULAR (MAPPING is refused)
    int numberOfSpectralRegions = 0;  // written for NORM and SDP only
    std::vector<LabelledUnits> experimentalVariables;
    int numberOfEntriesInParameterInclusionOrExclusionList = 0; // > 0 inclusion, < 0 exclusion
    std::vector<int> parameterInclusionOrExclusionPrefixNumbers;
    std::vector<int> prefixNumbersOfManuallyEnteredItems;
    int numberOfFutureUpgradeExperimentEntries = 0;
    int numberOfFutureUpgradeBlockEntries = 0;
    std::vector<std::string> futureUpgradeExperimentEntries;
    int numberOfBlocks = 0;
};

// The single-line parameters of a block, in file order. The lists between them (block
// comment, experimental variable values, corresponding variables, additional numerical
// parameters, future upgrade entries) are fields of Block.
enum Field : int {
    BlockIdentifier,
    SampleIdentifier,
    Year,
    Month,
    DayOfMonth,
    Hours,
    Minutes,
    Seconds,
    NumberOfHoursInAdvanceOfGreenwichMeanTime,
    Technique,
    XCoordinate,
    YCoordinate,
    AnalysisSourceLabel,
    SputteringIonOrAtomAtomicNumber,
    NumberOfAtomsInSputteringIonOrAtomParticle,
    SputteringIonOrAtomChargeSignAndNumber,
    AnalysisSourceCharacteristicEnergy,
    AnalysisSourceStrength,
    AnalysisSourceBeamWidthX,
    AnalysisSourceBeamWidthY,
    FieldOfViewX,
    FieldOfViewY,
    FirstLinescanStartXCoordinate,
    FirstLinescanStartYCoordinate,
    FirstLinescanFinishXCoordinate,
    FirstLinescanFinishYCoordinate,
    LastLinescanFinishXCoordinate,
    LastLinescanFinishYCoordinate,
    AnalysisSourcePolarAngleOfIncidence,
    AnalysisSourceAzimuth,
    AnalyserMode,
    AnalyserPassEnergyOrRetardRatioOrMassResolution,
    DifferentialWidth,
    MagnificationOfAnalyserTransferLens,
    AnalyserWorkFunctionOrAcceptanceEnergyOfAtomOrIon,
    TargetBias,
    AnalysisWidthX,
    AnalysisWidthY,
    AnalyserAxisTakeOffPolarAngle,
    AnalyserAxisTakeOffAzimuth,
    SpeciesLabel,
    TransitionOrChargeStateLabel,
    ChargeOfDetectedParticle,
    AbscissaLabel,
    AbscissaUnits,
    AbscissaStart,
    AbscissaIncrement,
    SignalMode,
    SignalCollectionTime,
    NumberOfScansToCompileThisBlock,
    SignalTimeCorrection,
    SputteringSourceEnergy,
    SputteringSourceBeamCurrent,
    SputteringSourceWidthX,
    SputteringSourceWidthY,
    SputteringSourcePolarAngleOfIncidence,
    SputteringSourceAzimuth,
    SputteringMode,
    SampleNormalPolarAngleOfTilt,
    SampleNormalTiltAzimuth,
    SampleRotationAngle,
    FIELD_COUNT
};

// The description's name of a field ("analysis source characteristic energy").
const char* fieldName(Field f);

struct Block {
    std::size_t line = 0;                        // 1-based line of the block identifier
    std::array<std::string, FIELD_COUNT> fields; // as written, blanks around trimmed
    std::array<bool, FIELD_COUNT> present{};     // written for this block's modes and technique
    std::array<std::size_t, FIELD_COUNT>
        lines{}; // 1-based line of each field (the first block's when left out)
    std::vector<std::string> blockComment;
    std::vector<std::string> experimentalVariableValues;
    // The corresponding variables (the ordinates). In IRREGULAR scan mode the file gives the
    // abscissa as its first corresponding variable; it is taken out of this list into the
    // abscissa label and units and the values below.
    std::vector<LabelledUnits> correspondingVariables;
    std::vector<AdditionalNumericalParameter> additionalNumericalParameters;
    std::vector<std::string> futureUpgradeBlockEntries;
    std::size_t numberOfOrdinateValues = 0; // as written: every value of every variable
    std::vector<double> minimumOrdinateValue, maximumOrdinateValue; // per corresponding variable
    std::vector<double> abscissa;               // one value per point: start + i * increment, or as written
    double abscissaStart = 0;                   // REGULAR: as written; IRREGULAR: the first value
    double abscissaIncrement = 0;               // REGULAR: as written; IRREGULAR: the mean step
    std::vector<std::vector<double>> ordinates; // per corresponding variable, one value per point
    // Half a unit of the last digit written, the largest over the abscissa values (IRREGULAR).
    double abscissaPrecision = 0;

    const std::string& operator[](Field f) const { return fields[f]; }
    // "C 1s": species label and transition or charge state label.
    std::string region() const;
};

struct File {
    Header header;
    std::vector<Block> blocks;
};

// Reads a whole VAMAS text (CR LF or LF line ends). Throws XpsError naming `name`, the
// block (when inside one) and the line.
File parse(std::string_view text, const std::string& name);
// Reads the file at `path`. Throws XpsError.
File read(const std::string& path);

// Writing: a header with the experiment mode NORM, scan mode REGULAR, no experimental
// variables, no inclusion list and no future upgrade entries, then the blocks given. Every
// block must hold its fields, one corresponding variable (or more) and its REGULAR abscissa
// start and increment; the writer fills numberOfOrdinateValues and the minima and maxima.
// Lines end in CR LF.
std::string write(const Header& header, const std::vector<Block>& blocks);

// Shortest text that reads back to the same double.
std::string numberText(double v);

} // namespace pelisa::vamas
