/*
 * Drives command scripts through runScript against a fresh XpsSession and compares the returned
 * status, the output stream and the error stream with expected text. Each run feeds the script
 * from a string and names it job.txt, so every error reads "job.txt:N: ...". The tests cover
 * quoting, comments, blank lines and CRLF line ends, and saving tables and pictures into a
 * temporary folder. They also cover the print commands and the overlay of rows on the row chart.
 * Finally, they check how an error stops a script at its line and reports that line.
 */
#include "command_script.h"
#include "readouts.h"
#include "test_support.h"
#include "xps_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace pelisa;
using pelisa::test::readFile;
using pelisa::test::TempFolder;

namespace {

// Result of one script run: the status from runScript (0 when the whole script ran, 1 where it
// stopped on an error in the cases here) and all text written to each stream.
struct ScriptRun {
    int status;
    std::string out;
    std::string err;
};

// Each call builds its own session, so nothing one script sets carries into the next run.
ScriptRun run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    XpsSession session;
    int status = runScript(in, "job.txt", session, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandScript, ImageViewPicturesNeedTheWindowLayer) {
    const ScriptRun r = run("open " + test::dataPath("two_sections_a.1") + "\nsave-image-view a.png\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "job.txt:2: Pictures of the image view cannot be drawn here\n");
}

TEST(CommandScript, AlignsAndSavesLikeTheWindow) {
    TempFolder folder;
    const std::string a = folder.copy("two_sections_a.1"), b = folder.copy("two_sections_b.1");
    // The script mixes CRLF and LF line ends, a blank line, an indented comment, and a quoted path
    // next to an unquoted one; all of it must parse.
    const ScriptRun r = run("# align two spectra\r\n"
                            "open \"" +
                            a + "\" " + b +
                            "\r\n"
                            "\r\n"
                            "   # the peak window\n"
                            "method maximum\n"
                            "pick 2 4\n"
                            "straight\n"
                            "print shifts\n"
                            "print row 1\n"
                            "save-text\n"
                            "save-unifit\n"
                            "save-bitmap\n");
    // Both rows shift by -1 with no remainder for the peak window of columns 2 to 4, and print row
    // 1 writes that row's values separated by spaces.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "row\tshift\tremainder\n0\t-1\t0\n1\t-1\t0\n11 21 31 41 51 0 0\n");
    // Every save reports on the error stream, so the output stream holds only what print wrote.
    EXPECT_EQ(r.err, std::string(TEXT_SAVED_MESSAGE) + "\n" + UNIFIT_SAVED_MESSAGE + "\n" +
                         BITMAP_SAVED_MESSAGE + "\n");
    // The table name carries the section index and its energy range, 1200 to 1199.6. Its lines end
    // in CRLF, and the energies past that range, 1199.5 and 1199.4, hold zeros in both columns.
    const std::string table = readFile(folder.path() / "XPS0_1200-1199.6.txt");
    EXPECT_NE(table.find("1199.5\t0\t0\r\n1199.4\t0\t0\r\n"), std::string::npos) << table;
    // The UniFit file must be XPS1_1.uni; the check on XPS1_1_1.uni pins that no other name is
    // used.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "XPS1_1_1.uni") == false);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "XPS1_1.uni"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "XPS.bmp"));
}

// The copied path is turned into backslashes throughout, yet the open still finds the file.
TEST(CommandScript, BackslashesBetweenFoldersAreReadAsSlashes) {
    TempFolder folder;
    std::string a = folder.copy("two_sections_a.1");
    std::replace(a.begin(), a.end(), '/', '\\');
    const ScriptRun r = run("open \"" + a + "\"\nsave-text\n");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string table = readFile(folder.path() / "XPS0_1200-1199.6.txt");
    // The header names the energy column and then each file by its bare name, without its folder.
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "Binding Energy (eV)\ttwo_sections_a.1");
}

// With all on, square size 1 and smoothing, section 2 is shown; print row 0 reports its smoothed
// first row, and print sections reports every section.
TEST(CommandScript, ReadOutsOfSectionsAfterSmoothing) {
    const ScriptRun r = run("open " + test::dataPath("two_sections_a.1") +
                            "\n"
                            "all on\nsquare-size 1\nsmooth on\nsection 2\nprint row 0\nprint sections\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // One tab-separated line per section: energy range and step, width, row count, lowest and
    // highest value, peak, half-width and the smoothing flag.
    EXPECT_EQ(r.out, "5 6 6\n"
                     "section\tEmax\tEMin\tstep\twidth\trows\tlowest\thighest\tpeak\thalf-width\tsmoothed\n"
                     "1\t1200\t1199.6\t-0.1\t5\t1\t10\t50\t0\t0\tyes\n"
                     "2\t290\t289.8\t-0.1\t3\t1\t5\t7\t0\t0\tyes\n");
}

// Before any open, the window reports defaults: no section, square size 10 in 1..10, least
// squares, Straight disabled. After loading, the square-size range is 1..1, and the complete pick
// enables Straight.
TEST(CommandScript, PrintWindowShowsTheControlsBeforeAndAfterLoading) {
    const ScriptRun r = run("print window\n"
                            "open " +
                            test::dataPath("two_sections_a.1") + " " + test::dataPath("two_sections_b.1") +
                            "\n"
                            "square-size 1\nsmooth on\nall on\nmethod maximum\npick 2 4\nmark-row 1\n"
                            "print window\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Section: -\nSmooth: off\nSquare size: 10 (1..10)\nAll: off\nMethod: Least squares\n"
                     "Straight: disabled\nRow chart: none\n"
                     "Section: 1 of 2\nSmooth: on\nSquare size: 1 (1..1)\nAll: on\nMethod: Maximum\n"
                     "Straight: enabled\nRow chart: 1 #File = two_sections_b.1\n");
}

// "Overlay rows": marked rows join the row chart, a row marked again moves to the end, and turning
// the overlay off leaves the last row; without it each mark replaces the row.
TEST(CommandScript, OverlayRowsKeepsTheMarkedRowsInTheChart) {
    const std::string open =
        "open " + test::dataPath("two_sections_a.1") + " " + test::dataPath("two_sections_b.1") + "\n";
    // Each case follows the same open of two files, and only the row chart line of print window is
    // checked.
    const struct {
        std::string commands;
        std::string rowChart;
    } cases[] = {
        {"mark-row 0\nmark-row 1\n", "Row chart: 1 #File = two_sections_b.1\n"},
        {"overlay-rows on\nmark-row 1\nmark-row 0\n",
         "Row chart: 1 #File = two_sections_b.1, 0 #File = two_sections_a.1\n"},
        {"overlay-rows on\nmark-row 0\nmark-row 1\nmark-row 0\n",
         "Row chart: 1 #File = two_sections_b.1, 0 #File = two_sections_a.1\n"},
        {"overlay-rows on\nmark-row 1\nmark-row 0\noverlay-rows off\n",
         "Row chart: 0 #File = two_sections_a.1\n"},
        {"overlay-rows on\nmark-row 1\nmark-row 0\nopen " + test::dataPath("two_sections_a.1") + "\n",
         "Row chart: none\n"},
    };
    // Each case goes through run and so starts with a new session; an overlay left on by one case
    // never reaches the next.
    for (const auto& c : cases) {
        const ScriptRun r = run(open + c.commands + "print window\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.rowChart), std::string::npos) << c.commands << r.out;
    }
    EXPECT_EQ(run(open + "overlay-rows yes\n").err, "job.txt:2: 'yes' is neither on nor off\n");
    EXPECT_EQ(run(open + "mark-row 0\nsave-row-chart row.png\n").err,
              "job.txt:3: Pictures of the row chart cannot be drawn here\n");
}

// rowChartTitle names the file only for a single row, lists several rows in the order given, and
// gives an empty title for no rows. rowLegendName adds the bare file name, or gives just the index
// when there is no file for it (5 is past both names).
TEST(CommandScript, RowChartTitlesNameSectionRowsAndFile) {
    const std::vector<std::string> files = {"dir/a.1", "dir/b.1"};
    EXPECT_EQ(rowChartTitle(2, {1}, files), "Section 2, row 1: b.1");
    EXPECT_EQ(rowChartTitle(1, {1, 0}, files), "Section 1, rows 1, 0");
    EXPECT_EQ(rowChartTitle(1, {}, files), "");
    EXPECT_EQ(rowLegendName(0, files), "0: a.1");
    EXPECT_EQ(rowLegendName(5, files), "5");
}

TEST(CommandScript, ErrorsNameScriptLineAndStopTheRun) {
    const struct {
        const char* script;
        const char* err;
    } cases[] = {
        {"# c\n\nfrobnicate\nprint sections\n", "job.txt:3: unknown command 'frobnicate'\n"},
        {"section\n", "job.txt:1: usage: section N\n"},
        {"smooth maybe\n", "job.txt:1: 'maybe' is neither on nor off\n"},
        {"save-text\n", "job.txt:1: No spectra loaded\n"},
        {"open \"unterminated\n", "job.txt:1: unterminated quote\n"},
        {"method cubic\n",
         "job.txt:1: unknown method 'cubic' (maximum, stationary-point or least-squares)\n"},
        {"straight\n", "job.txt:1: No spectra loaded\n"},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// runScript is called directly so the session can be inspected afterwards, and the script name "-"
// becomes the error prefix.
TEST(CommandScript, LoadErrorNamesDataFileAndKeepsEarlierData) {
    const std::string good = test::dataPath("table_one_row.csv"), bad = test::dataPath("empty_header_line.1");
    std::istringstream in("open " + good + "\nopen-sdp " + bad + "\nprint row 0\n");
    std::ostringstream out, err;
    XpsSession session;
    EXPECT_EQ(runScript(in, "-", session, out, err), 1);
    // The failing open-sdp reports the data file and the line inside it, and the section from the
    // first open stays loaded.
    EXPECT_EQ(err.str(), "-:2: File " + bad + ", line 2: empty line where a section header is expected\n");
    EXPECT_EQ(session.section().Raw, (Tpole{{9, 8, 7}}));
}

// pick checks the column against the section (0 to 4 for five columns), and straight without any
// pick refuses with a hint on completing one.
TEST(CommandScript, PickNeedsColumnsOfTheSectionAndStraightACompletePick) {
    const std::string open = "open " + test::dataPath("two_sections_a.1") + "\n";
    ScriptRun r = run(open + "pick 2 9\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "job.txt:2: There is no column 9 (0 to 4)\n");
    r = run(open + "straight\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "job.txt:2: Straight needs a complete pick: double-click the peak, then the edge of its window\n");
}

} // namespace
