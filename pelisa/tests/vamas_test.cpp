// VAMAS files written here line by line from the format description: the header, then per
// block its parameters in file order, then "end of experiment".
#include "command_script.h"
#include "test_support.h"
#include "vamas.h"
#include "vamas_series.h"
#include "xps_error.h"
#include "xps_export.h"
#include "xps_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace pelisa;
using pelisa::test::TempFolder;
using pelisa::test::writeFile;

namespace {

// One block of a generated VAMAS file, all as text; the defaults give a C 1s block of three counts
// on a kinetic axis starting at 1000 eV in steps of 0.5.
struct BlockSpec {
    std::string species = "C";
    std::string transition = "1s";
    std::string abscissaLabel = "Kinetic Energy";
    std::string start = "1000";
    std::string increment = "0.5";
    std::vector<std::string> values{"10", "20", "30"};
    std::vector<std::string> irregularAbscissa; // IRREGULAR files: one per value
    std::vector<std::string> second;            // a second corresponding variable, when not empty
    // Ordinate units: "d" and "counts" are read as counts, while "c/s" and "CPS" are rates (see
    // IntensityRules).
    std::string units = "d";
    // With the work function below, this turns kinetic into binding energy: 1486.6 - 4.5 - 1000 =
    // 482.1 for the default start.
    std::string sourceEnergy = "1486.6";
    std::string workFunction = "4.5";
    // Collection time and scans multiply rate values into counts.
    std::string collectionTime = "0.1";
    std::string scans = "2";
    std::vector<std::string> comment;
    std::string technique = "XPS";
    // Block identifier, shown in row file texts as block '...'.
    std::string id = "block";
    std::string count; // number of ordinate values; the true count when empty
};

// File-level settings of a generated file; the blocks are written in the order of the list.
struct FileLayout {
    // NORM and SDP add a line for the number of spectral regions; SDP also adds sputtering lines
    // to every block.
    std::string mode = "NORM";
    bool irregular = false;
    std::vector<std::string> headerComment{"written by the tests"};
    std::vector<int> inclusionList; // signed count first when not empty
    // Number of future upgrade entries each block carries; the header itself always carries one
    // future experiment entry.
    int futureBlockEntries = 0;
    std::vector<BlockSpec> blocks;
    // Ending written after every line, the last one included.
    std::string eol = "\n";
};

// Blocks after the first leave out the parameters the list excludes (only 8 and 14 are
// supported here: the block comment and the source energy).
std::string vamasText(const FileLayout& f) {
    std::vector<std::string> l;
    l.push_back(vamas::FORMAT_IDENTIFIER);
    // The empty entry is the instrument model identifier, which the reader keeps as an empty
    // string.
    l.insert(l.end(), {"Test institution", "", "operator", "experiment"});
    // Each comment is preceded by its number of lines.
    l.push_back(std::to_string(f.headerComment.size()));
    l.insert(l.end(), f.headerComment.begin(), f.headerComment.end());
    l.push_back(f.mode);
    l.push_back(f.irregular ? "IRREGULAR" : "REGULAR");
    if (f.mode == "NORM" || f.mode == "SDP")
        l.push_back("2"); // number of spectral regions
    // One experimental variable: its label and unit.
    l.insert(l.end(), {"1", "Etch time", "s"});
    // The inclusion list is written as given, or as a single 0 when empty.
    for (int n : f.inclusionList)
        l.push_back(std::to_string(n));
    if (f.inclusionList.empty())
        l.push_back("0");
    l.insert(l.end(), {"0", "1", std::to_string(f.futureBlockEntries), "future experiment entry"});
    // The block count follows the future experiment entry; the bad-input test finds it by that
    // neighbour.
    l.push_back(std::to_string(f.blocks.size()));
    bool excluded8 = false, excluded14 = false;
    // Exclusions apply only when the list starts with a negative count; the loop skips that first
    // entry.
    if (!f.inclusionList.empty() && f.inclusionList[0] < 0)
        for (std::size_t i = 1; i < f.inclusionList.size(); ++i) {
            excluded8 = excluded8 || f.inclusionList[i] == 8;
            excluded14 = excluded14 || f.inclusionList[i] == 14;
        }
    const bool sdp = f.mode == "SDP";
    for (std::size_t k = 0; k < f.blocks.size(); ++k) {
        const BlockSpec& b = f.blocks[k];
        const bool later = k > 0;
        // Identifier, sample name and fixed time fields, the same in every block, so all rows
        // report one date and time.
        l.insert(l.end(), {b.id, "sample A", "2024", "5", "17", "9", "30", "5", "2"});
        // A later block leaves out parameter 8, the block comment, when it is excluded; the reader
        // then takes it from the first block.
        if (!(later && excluded8)) {
            l.push_back(std::to_string(b.comment.size()));
            l.insert(l.end(), b.comment.begin(), b.comment.end());
        }
        l.push_back(b.technique);
        // The third block (k = 2) therefore reads 60.
        l.push_back(std::to_string(k * 30)); // the etch time
        l.push_back("Al");
        // SDP blocks carry three extra lines here.
        if (sdp)
            l.insert(l.end(), {"18", "1", "+1"});
        // A later block leaves out parameter 14, the source energy, when it is excluded.
        if (!(later && excluded14))
            l.push_back(b.sourceEnergy);
        // Fixed values, with the work function, species and transition at their places in the
        // block.
        l.insert(l.end(), {"300", "400", "400", "54.7", "0", "FAT", "20", "1", b.workFunction, "0", "300",
                           "700", "0", "0", b.species, b.transition, "-1"});
        // IRREGULAR blocks give the abscissa as a corresponding variable: two variables, and no
        // start or increment.
        if (f.irregular) {
            l.insert(l.end(), {"2", b.abscissaLabel, "eV", "Intensity", b.units});
        } else {
            // REGULAR blocks give the abscissa start and increment, then one or two corresponding
            // variables.
            l.insert(l.end(), {b.abscissaLabel, "eV", b.start, b.increment});
            l.insert(l.end(), {b.second.empty() ? "1" : "2", "Intensity", b.units});
            if (!b.second.empty())
                l.insert(l.end(), {"Transmission", "d"});
        }
        l.insert(l.end(), {"pulse counting", b.collectionTime, b.scans, "0"});
        // SDP blocks add sputtering lines, 3000 being the sputtering source energy and continuous
        // the mode.
        if (sdp)
            l.insert(l.end(), {"3000", "1e-6", "1000", "1000", "45", "0", "continuous"});
        // Fixed tail ending in one additional numerical parameter whose value is 1.5.
        l.insert(l.end(), {"0", "0", "0", "1", "extra", "eV", "1.5"});
        for (int i = 0; i < f.futureBlockEntries; ++i)
            l.push_back("future block entry");
        // An irregular abscissa or a second variable interleaves with each value, so each point
        // needs two numbers.
        const std::size_t variables = f.irregular || !b.second.empty() ? 2 : 1;
        // The ordinate count is points times variables unless count forces another; for example,
        // three values with a second variable give 6.
        l.push_back(b.count.empty() ? std::to_string(b.values.size() * variables) : b.count);
        // A minimum and maximum pair for each variable, before the first value.
        for (std::size_t v = 0; v < variables; ++v)
            l.insert(l.end(), {"0", "100"});
        // For each point: the abscissa (irregular only), then the value, then the second variable.
        for (std::size_t i = 0; i < b.values.size(); ++i) {
            if (f.irregular)
                l.push_back(b.irregularAbscissa[i]);
            l.push_back(b.values[i]);
            if (!b.second.empty())
                l.push_back(b.second[i]);
        }
    }
    l.push_back("end of experiment");
    std::string text;
    // Every line, the last too, ends in f.eol.
    for (const std::string& s : l)
        text += s + f.eol;
    return text;
}

// Gives each test its own temporary folder; write renders a layout and writeText stores any text,
// both under a name inside the folder, and both return the full path.
class VamasTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const FileLayout& layout) {
        return writeText(name, vamasText(layout));
    }
    std::string writeText(const std::string& name, const std::string& text) {
        const std::string path = folder.file(name);
        writeFile(path, text);
        return path;
    }
    TempFolder folder;
};

// A default block with only species, transition, values and identifier set.
BlockSpec block(std::string species, std::string transition, std::vector<std::string> values,
                std::string id = "block") {
    BlockSpec b;
    b.species = std::move(species);
    b.transition = std::move(transition);
    b.values = std::move(values);
    b.id = std::move(id);
    return b;
}

TEST_F(VamasTest, KineticCountsBecomeBindingEnergiesAndRegionsBecomeSections) {
    FileLayout f;
    // CRLF line ends and one future entry per block check that the reader copes with both.
    f.eol = "\r\n";
    f.futureBlockEntries = 1;
    f.blocks = {block("C", "1s", {"10", "20", "30"}, "C 1s/1"), block("O", "1s", {"5", "6"}, "O 1s/1"),
                block("C", "1s", {"11", "21", "31"}, "C 1s/2")};
    const std::string path =
        writeText("profile.vms", "\xEF\xBB\xBF" + vamasText(f)); // with a byte order mark
    VamasSeries series;
    const TXPS xps = readVamasFiles({path}, series);
    ASSERT_EQ(xps.Count(), 2);
    const TXPSdata& c = xps.Items[0];
    EXPECT_EQ(c.Raw, (Tpole{{10, 20, 30}, {11, 21, 31}}));
    EXPECT_EQ(c.Rows, 2);
    EXPECT_EQ(c.Width, 3);
    EXPECT_DOUBLE_EQ(c.EnergyFirst, 1486.6 - 4.5 - 1000);
    EXPECT_DOUBLE_EQ(c.EnergyStep, -0.5);
    EXPECT_DOUBLE_EQ(c.EnergyLast, 1486.6 - 4.5 - 1001);
    EXPECT_EQ(xps.Items[1].Raw, (Tpole{{5, 6}}));
    // series.rows maps the rows of section 0 to blocks; its second row is block 2, the file's
    // third block.
    ASSERT_EQ(series.rows[0].size(), 2u);
    EXPECT_EQ(series.rows[0][1].block, 2u);
    const vamas::File& file = series.files[0];
    EXPECT_EQ(file.header.institutionIdentifier, "Test institution");
    EXPECT_EQ(file.header.instrumentModelIdentifier, ""); // a blank line is an empty identifier
    EXPECT_EQ(file.header.futureUpgradeExperimentEntries,
              std::vector<std::string>{"future experiment entry"});
    EXPECT_EQ(file.blocks[2].futureUpgradeBlockEntries, std::vector<std::string>{"future block entry"});
    EXPECT_EQ(file.blocks[2][vamas::AnalysisSourceLabel], "Al");
    // Etch time of the third block: 2 * 30.
    EXPECT_EQ(file.blocks[2].experimentalVariableValues, std::vector<std::string>{"60"});
    EXPECT_EQ(file.blocks[2].additionalNumericalParameters.at(0).value, "1.5");
    // The row text names the file without its folder, followed by the block identifier.
    EXPECT_EQ(vamasRowFileText(series, 0, 1), "#File = profile.vms, block 'C 1s/2'");
}

// Counts and count rates: a rate is multiplied by the collection time and the scans, then
// rounded to the nearest whole number with halves to even.
TEST_F(VamasTest, IntensityRules) {
    // For c/s with time 0.1 and 2 scans the factor is 0.2, so 100 gives 20, 12.5 gives 2.5 and
    // then 2, and 17.5 gives 3.5 and then 4. For CPS with 0.5 and 1 scan, 3, 5 and 7 give 1.5, 2.5
    // and 3.5, that is 2, 2 and 4. Counts in "d" round 20.5 to 20 and 21.5 to 22.
    struct Case {
        std::string units, time, scans;
        std::vector<std::string> values;
        std::vector<std::int32_t> counts;
    } cases[] = {
        {"d", "0.1", "2", {"10", "20.5", "21.5"}, {10, 20, 22}},
        {"counts", "0.1", "2", {"-3", "1e3", "7"}, {-3, 1000, 7}},
        {"c/s", "0.1", "2", {"100", "12.5", "17.5"}, {20, 2, 4}},
        {"CPS", "0.5", "1", {"3", "5", "7"}, {2, 2, 4}},
    };
    for (const Case& c : cases) {
        FileLayout f;
        BlockSpec b = block("C", "1s", c.values);
        b.second = {"7", "8", "9"}; // read, not shown
        b.units = c.units;
        b.collectionTime = c.time;
        b.scans = c.scans;
        f.blocks = {b};
        VamasSeries series;
        const TXPS xps = readVamasFiles({write("rate.vms", f)}, series);
        // Only the first corresponding variable reaches the section's rows.
        EXPECT_EQ(xps.Items[0].Raw[0], c.counts) << c.units;
    }
}

// The binding abscissa passes through unchanged: start 104, step -0.25.
TEST_F(VamasTest, SputterDepthProfileWithBindingAbscissaAndExcludedParameters) {
    FileLayout f;
    f.mode = "SDP";
    f.inclusionList = {-2, 8, 14}; // later blocks omit the block comment and the source energy
    BlockSpec first = block("Si", "2p", {"1", "2", "3", "4"});
    first.abscissaLabel = "Binding Energy";
    first.start = "104";
    first.increment = "-0.25";
    first.comment = {"first cycle", "etched 0 s"};
    BlockSpec second = first;
    second.values = {"5", "6", "7", "8"};
    f.blocks = {first, second};
    VamasSeries series;
    const TXPS xps = readVamasFiles({write("sdp.vms", f)}, series);
    ASSERT_EQ(xps.Count(), 1);
    EXPECT_EQ(xps.Items[0].Raw, (Tpole{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_DOUBLE_EQ(xps.Items[0].EnergyFirst, 104);
    EXPECT_DOUBLE_EQ(xps.Items[0].EnergyStep, -0.25);
    const vamas::Block& later = series.files[0].blocks[1];
    // The second block holds no comment or source energy of its own, yet reads both as the first
    // block's.
    EXPECT_EQ(later.blockComment, first.comment); // from the first block
    EXPECT_EQ(later[vamas::AnalysisSourceCharacteristicEnergy], "1486.6");
    EXPECT_EQ(later[vamas::SputteringSourceEnergy], "3000");
    EXPECT_EQ(later[vamas::SputteringMode], "continuous");
    // The description joins sample, date and time, technique, source and its energy, then the
    // comment lines separated by " / ".
    EXPECT_EQ(vamasRowDescription(series, 0, 1),
              "Sample sample A, 2024-05-17 09:30:05, XPS, Al 1486.6 eV: first cycle / etched 0 s");
}

// A first point of 400.0 and points a tenth apart give a section starting at 400 with step 0.1.
TEST_F(VamasTest, IrregularAbscissaMustAdvanceInEqualStepsWithinItsPrecision) {
    FileLayout f;
    f.irregular = true;
    BlockSpec b = block("N", "1s", {"7", "8", "9", "10"});
    b.abscissaLabel = "Binding Energy";
    b.irregularAbscissa = {"400.0", "400.1", "400.2", "400.3"};
    f.blocks = {b};
    VamasSeries series;
    TXPS xps = readVamasFiles({write("irregular.vms", f)}, series);
    EXPECT_EQ(xps.Items[0].Raw, (Tpole{{7, 8, 9, 10}}));
    EXPECT_DOUBLE_EQ(xps.Items[0].EnergyFirst, 400);
    EXPECT_NEAR(xps.Items[0].EnergyStep, 0.1, 1e-12);
    EXPECT_EQ(series.files[0].blocks[0][vamas::AbscissaLabel], "Binding Energy");

    f.blocks[0].irregularAbscissa = {"400", "401", "402", "403"}; // whole numbers: within 0.5
    f.blocks[0].irregularAbscissa[2] = "402";
    EXPECT_NO_THROW(readVamasFiles({write("coarse.vms", f)}, series));

    // Steps of 0.1, 0.1 and 0.3 are not equal at one decimal's precision, so the file is refused,
    // and the message names the file and block.
    f.blocks[0].irregularAbscissa = {"400.0", "400.1", "400.2", "400.5"};
    const std::string uneven = write("uneven.vms", f);
    try {
        readVamasFiles({uneven}, series);
        FAIL() << "no error";
    } catch (const XpsError& e) {
        EXPECT_NE(std::string(e.what()).find("File " + uneven + ", block 1, line "), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not advance in equal steps"), std::string::npos) << e.what();
    }
}

// Regions of a VAMAS series may hold different numbers of blocks: "All" cannot carry the shifts
// of one section's rows to another of other rows.
TEST_F(VamasTest, StraightOnAllRefusesSectionsOfOtherRows) {
    // The C 1s section gets two rows and O 1s one; with All on, the shifts of the two C rows have
    // no matching rows in the O section.
    FileLayout f;
    f.blocks = {block("C", "1s", {"1", "5", "1"}), block("C", "1s", {"1", "1", "5"}),
                block("O", "1s", {"2", "7", "2"})};
    XpsSession session;
    session.open({write("uneven.vms", f)}, InputFormat::Vamas);
    session.setAll(true);
    session.setMethod(PeakMethod::Maximum);
    session.pickColumn(1);
    session.pickColumn(2);
    try {
        session.straight();
        FAIL() << "no error";
    } catch (const XpsError& e) {
        EXPECT_STREQ(e.what(),
                     "Section 2 holds 1 rows, the shown section 2: the shifts of its rows cannot be "
                     "applied to it. No row was shifted.");
    }
    // After the refusal the C section still holds its unshifted rows.
    EXPECT_EQ(session.xps().Items[0].Raw, (Tpole{{1, 5, 1}, {1, 1, 5}}));
    session.setAll(false);
    // Without All only the shown section is straightened, and that succeeds.
    EXPECT_NO_THROW(session.straight());
}

// C 1s gets a1, a3, b2 and O 1s gets a2, b1, so row 2 of section 0 comes from b.npl.
TEST_F(VamasTest, SeveralFilesFormOneSeriesInFileOrderThenInTheOrderGiven) {
    FileLayout a;
    a.blocks = {block("C", "1s", {"1", "1", "1"}, "a1"), block("O", "1s", {"2", "2", "2"}, "a2"),
                block("C", "1s", {"3", "3", "3"}, "a3")};
    FileLayout b;
    b.blocks = {block("O", "1s", {"4", "4", "4"}, "b1"), block("C", "1s", {"5", "5", "5"}, "b2")};
    XpsSession session;
    session.open({write("a.vms", a), write("b.npl", b)}, InputFormat::Vamas);
    ASSERT_EQ(session.xps().Count(), 2);
    EXPECT_EQ(session.xps().Items[0].Raw, (Tpole{{1, 1, 1}, {3, 3, 3}, {5, 5, 5}}));
    EXPECT_EQ(session.xps().Items[1].Raw, (Tpole{{2, 2, 2}, {4, 4, 4}}));
    EXPECT_EQ(session.rowFileText(2), "#File = b.npl, block 'b2'");
    // The format follows the extension in any case of letters.
    EXPECT_EQ(formatOfPath("x/y.NPL"), InputFormat::Vamas);
    EXPECT_EQ(formatOfPath("y.vms"), InputFormat::Vamas);
}

// Each bad file is opened after a good one: the message names the file, block and line, and
// the series loaded before stays.
TEST_F(VamasTest, BadInputIsRefusedWithFileBlockAndLine) {
    FileLayout good;
    good.blocks = {block("C", "1s", {"10", "20", "30"})};
    const std::string goodText = vamasText(good);
    const std::string firstValue = "\n0\n100\n10\n"; // count line ends before min, max, first value

    // Returns the good text with the first occurrence of from replaced; the expectation flags a
    // from that is absent.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = goodText;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    // Layouts that each break one rule: a second C 1s block with two values, one starting at
    // kinetic 1001 (binding 1486.6 - 4.5 - 1001 = 481.1), counts forced above and below the three
    // values, map mode, and a rate with zero collection time.
    FileLayout uneven = good;
    uneven.blocks.push_back(block("C", "1s", {"1", "2"}));
    FileLayout shifted = good;
    shifted.blocks.push_back(block("C", "1s", {"1", "2", "3"}));
    shifted.blocks[1].start = "1001";
    FileLayout tooMany = good;
    tooMany.blocks[0].count = "4";
    FileLayout tooFew = good;
    tooFew.blocks[0].count = "2";
    FileLayout map = good;
    map.mode = "MAPDP";
    FileLayout rateWithoutTime = good;
    rateWithoutTime.blocks[0].units = "c/s";
    rateWithoutTime.blocks[0].collectionTime = "0";

    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"VAMAS Surface Chemical Analysis\n", ", line 1: the first line is not \""},
        {goodText.substr(0, goodText.find("pulse counting")),
         ", block 1, line 58: the file ends where the signal mode"},
        {goodText.substr(0, goodText.size() - 30),
         ", block 1, line 69: the file ends after 0 of the 3 ordinate values"},
        {edited(firstValue, "\n0\n100\n1O\n"),
         ", block 1, line 72: '1O' is not a number (ordinate value 1 of 3)"},
        {edited("1486.6", "Al Ka"),
         ", block 1, line 33: the analysis source characteristic energy 'Al Ka' is not a number"},
        {edited("\nNORM\n", "\nNORMAL\n"), ", line 8: unknown experiment mode 'NORMAL'"},
        {edited("\nREGULAR\n", "\nSPIRAL\n"), ", line 9: unknown scan mode 'SPIRAL'"},
        {edited("\nXPS\n", "\nXRD\n"), ", block 1, line 30: unknown technique 'XRD'"},
        {edited("Kinetic Energy", "Time"),
         ", block 1, line 51: the abscissa 'Time' is neither a kinetic nor a binding energy"},
        {edited("\nIntensity\nd\n", "\nIntensity\nmA\n"), ": the intensity units 'mA' are neither counts"},
        {vamasText(uneven), ", block 2, line 75: region 'C 1s' holds 2 values, its first row (block 1 of "},
        {vamasText(shifted), ", block 2, line 75: region 'C 1s' starts at 481.1 eV"},
        {vamasText(tooMany),
         ", block 1, line 75: the block holds 3 of its 4 ordinate values: \"end of experiment\" follows"},
        {vamasText(tooFew), ", line 74: a number after the last ordinate value of block 1"},
        {vamasText(map), ", line 8: map blocks are not a spectrum series"},
        {edited("entry\n1\n", "entry\n6666666619\n"), ", line 19: the number of blocks cannot be 6666666619"},
        {vamasText(rateWithoutTime),
         ", block 1, line 59: a count rate needs a positive signal collection time"},
    };
    // The good file is opened first, so each refused open can be shown to leave its series in
    // place.
    XpsSession session;
    session.open({write("good.vms", good)}, InputFormat::Vamas);
    for (const Case& c : cases) {
        const std::string path = writeText("bad.vms", c.text);
        try {
            session.open({path}, InputFormat::Vamas);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const XpsError& e) {
            const std::string what = e.what();
            // rfind at position 0 checks that the message starts with "File " and the path.
            EXPECT_EQ(what.rfind("File " + path, 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        EXPECT_EQ(session.xps().Items[0].Raw, (Tpole{{10, 20, 30}}));
    }
}

// pelisa writes the shown rows; pelisa reads back the same numbers.
TEST_F(VamasTest, WrittenSeriesReadsBackToTheSameNumbers) {
    FileLayout f;
    f.blocks = {block("C", "1s", {"10", "20", "30", "20", "10"}, "C 1s/1"),
                block("O", "1s", {"5", "6"}, "O 1s/1"),
                block("C", "1s", {"11", "21", "32", "21", "11"}, "C 1s/2")};
    f.blocks[0].comment = {"kept"};
    XpsSession session;
    session.open({write("in.vms", f)}, InputFormat::Vamas);
    session.setSquareSize(1);
    session.setSmooth(true);
    const std::string out = folder.file("out.vms");
    session.saveVamas(out);
    // The written file uses CRLF line ends.
    EXPECT_NE(test::readFile(out).find("\r\nend of experiment\r\n"), std::string::npos);

    XpsSession back;
    back.open({out}, InputFormat::Vamas);
    ASSERT_EQ(back.xps().Count(), 2);
    for (int n = 0; n < 2; ++n) {
        const TXPSdata& a = session.xps().Items[n];
        const TXPSdata& b = back.xps().Items[n];
        // Section 0 reads back as its smoothed display, section 1 as its raw values.
        EXPECT_EQ(b.Raw, n == 0 ? a.Displayed() : a.Raw);
        EXPECT_EQ(b.EnergyFirst, a.EnergyFirst);
        EXPECT_EQ(b.EnergyStep, a.EnergyStep);
    }
    // The block comment passes through the write and the read.
    EXPECT_EQ(back.vamas().block(0, 0).blockComment, std::vector<std::string>{"kept"});

    // An SDP series is written the same way, one section per region "Section n".
    XpsSession sdp;
    sdp.open({test::dataPath("two_sections_a.1"), test::dataPath("two_sections_b.1")}, InputFormat::Sdp);
    sdp.saveVamas(folder.file("sdp.vms"));
    back.open({folder.file("sdp.vms")}, InputFormat::Vamas);
    ASSERT_EQ(back.xps().Count(), 2);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(back.xps().Items[n].Raw, sdp.xps().Items[n].Raw);
        EXPECT_EQ(back.xps().Items[n].EnergyFirst, sdp.xps().Items[n].EnergyFirst);
        EXPECT_EQ(back.xps().Items[n].EnergyStep, sdp.xps().Items[n].EnergyStep);
    }
    // Blocks written from SDP data are named by section and row.
    EXPECT_EQ(back.rowFileText(1), "#File = sdp.vms, block 'Section 1 row 1'");
}

// print blocks tabulates each row's file, block and header fields. The save messages go to the
// error stream and give only the file's bare name.
TEST_F(VamasTest, ScriptOpensPrintsAndSaves) {
    FileLayout f;
    f.blocks = {block("C", "1s", {"1", "2", "3"}, "first"), block("C", "1s", {"4", "5", "6"}, "second")};
    f.blocks[1].comment = {"after 30 s"};
    write("depth.vms", f);
    std::istringstream script("open " + folder.file("depth.vms") + "\nprint blocks\nsave-text\nsave-vamas " +
                              folder.file("copy.vms") + "\nopen-vamas " + folder.file("copy.vms") +
                              "\nprint row 1\n");
    std::ostringstream out, err;
    XpsSession session;
    ASSERT_EQ(runScript(script, "s.txt", session, out, err), 0) << err.str();
    EXPECT_EQ(out.str(),
              "row\tfile\tblock\tsample\tdate and time\ttechnique\tsource\tsource energy\tcomment\n"
              "0\tdepth.vms\tfirst\tsample A\t2024-05-17 09:30:05\tXPS\tAl\t1486.6\t\n"
              "1\tdepth.vms\tsecond\tsample A\t2024-05-17 09:30:05\tXPS\tAl\t1486.6\tafter 30 s\n"
              "4 5 6\n");
    EXPECT_EQ(err.str(), std::string(TEXT_SAVED_MESSAGE) + "\nSeries saved to copy.vms as VAMAS\n");
    // The text table heads each row's column with its file and block.
    const std::string table = test::readFile(folder.file("XPS0_482.1-481.1.txt"));
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "Binding Energy (eV)\tdepth.vms first\tdepth.vms second");
}

// xylib's reading of a VAMAS file: per block ("### block #n" in xyconv's output) its points.
std::vector<std::vector<std::pair<double, double>>> xyconvReading(const std::string& in,
                                                                  const std::string& out) {
    std::vector<std::vector<std::pair<double, double>>> blocks;
    // A failed conversion returns no blocks, which the caller's size check then reports.
    if (std::system(("xyconv -t vamas '" + in + "' '" + out + "' >/dev/null 2>&1").c_str()) != 0)
        return blocks;
    std::istringstream text(test::readFile(out));
    std::string line;
    while (std::getline(text, line)) {
        // A block header opens a new block. Header and other # lines carry no point, and lines
        // before the first header are skipped.
        if (line.rfind("### block", 0) == 0)
            blocks.emplace_back();
        if (line.empty() || line[0] == '#' || blocks.empty())
            continue;
        double x = 0, y = 0;
        // Each point line gives the abscissa, then the ordinate.
        std::istringstream(line) >> x >> y;
        blocks.back().emplace_back(x, y);
    }
    return blocks;
}

// Where Debian's xylib is installed, its reading of a REGULAR file gives our abscissa and values,
// for a file of the format description and for one pelisa wrote.
TEST_F(VamasTest, AgreesWithXylib) {
    // Skips rather than fails when xyconv cannot be found.
    if (std::system("command -v xyconv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xyconv (libxy-bin) is not installed";
    FileLayout f;
    BlockSpec b = block("C", "1s", {"10", "20.5", "30", "41"});
    b.abscissaLabel = "Binding Energy";
    b.start = "290.5";
    b.increment = "-0.1";
    f.blocks = {b, block("O", "1s", {"1", "2", "3"})};
    const std::string described = write("xy.vms", f);
    XpsSession session;
    session.open({described}, InputFormat::Vamas);
    const std::string written = folder.file("written.vms");
    session.saveVamas(written);
    // Both files are read by vamas::read and by xyconv. Block counts, point counts, abscissae
    // within 1e-9 and the first variable's ordinates must agree.
    for (const std::string& in : {described, written}) {
        const vamas::File ours = vamas::read(in);
        const auto theirs = xyconvReading(in, folder.file("xy.txt"));
        ASSERT_EQ(theirs.size(), ours.blocks.size()) << in;
        for (std::size_t k = 0; k < theirs.size(); ++k) {
            ASSERT_EQ(theirs[k].size(), ours.blocks[k].abscissa.size()) << in;
            for (std::size_t i = 0; i < theirs[k].size(); ++i) {
                EXPECT_NEAR(theirs[k][i].first, ours.blocks[k].abscissa[i], 1e-9) << in;
                EXPECT_DOUBLE_EQ(theirs[k][i].second, ours.blocks[k].ordinates[0][i]) << in;
            }
        }
    }
}

} // namespace
