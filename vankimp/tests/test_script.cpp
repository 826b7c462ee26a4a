// The command language of the script mode, run on the core with recorded pictures.
#include "particle_files.h"
#include "script_commands.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vankimp;
using namespace vankimp::testing;

namespace {

const std::string DATA = VANKIMP_TEST_DATA;

struct ScriptRun {
    int status = 0;
    std::string out, err;
    std::vector<std::string> pictures;
};

ScriptRun runScript(const std::string& text) {
    Session session;
    ScriptRun r;
    ScriptPictures pictures;
    pictures.mainChart = [&r](const MainState&, const std::string& path, desktop::PictureType) {
        r.pictures.push_back("main " + path);
        return true;
    };
    pictures.angleChart = [&r](const AngleWindowState& w, const std::string& path,
                               desktop::PictureType type) {
        r.pictures.push_back("angle " + std::to_string(w.series.size()) + " " + path +
                             (type == desktop::PictureType::Svg ? " svg" : " bmp"));
        return true;
    };
    pictures.map = [&r](const GreyMap& m, const std::string& path) {
        r.pictures.push_back("map " + std::to_string(m.width) + "x" + std::to_string(m.height) + " " + path);
        return true;
    };
    pictures.mapView = [&r](const HistGrid& grid, const HistogramWindowState& w, const std::string& path,
                            int width, int height) {
        r.pictures.push_back("map view of scale " + std::to_string(grid.MapScale()) + ", darkness " +
                             std::to_string(w.Contrast) + ", " + std::to_string(width) + "x" +
                             std::to_string(height) + " " + path);
        return true;
    };
    std::ostringstream out, err;
    VankimpScript script(session, pictures, out, err);
    std::istringstream in(text);
    r.status = script.run(in, "s.vks");
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(Script, MapViewPicturesAfterOkAtTheSizeGiven) {
    const std::string open = "open \"" + DATA + "/b_rows_crlf.txt\"\nhistogram\nmap-size 2\nmap-darkness 6\n";
    const ScriptRun r = runScript(open + "map-ok\nmap-save-view a.png\nmap-save-view b.PDF 320 200\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.pictures, (std::vector<std::string>{"map view of scale 2, darkness 6, 800x600 a.png",
                                                    "map view of scale 2, darkness 6, 320x200 b.PDF"}));
    const struct {
        const char* lines;
        const char* error;
    } refused[] = {
        {"map-save-view a.png\n", "s.vks:5: \"Save view\" is not available before \"OK\" (command map-ok)\n"},
        {"map-ok\nmap-save-view a.bmp\n", "s.vks:6: \"a.bmp\" is not a .png or .pdf file name\n"},
        {"map-ok\nmap-save-view a.png 320\n",
         "s.vks:6: usage: map-save-view FILE.png|FILE.pdf [WIDTH HEIGHT]\n"},
        {"map-ok\nmap-save-view a.png 320 0\n", "s.vks:6: '0' is not a whole number from 16 to 10000\n"},
    };
    for (const auto& c : refused) {
        const ScriptRun bad = runScript(open + c.lines);
        EXPECT_EQ(bad.status, 1) << c.lines;
        EXPECT_EQ(bad.err, c.error);
        EXPECT_TRUE(bad.pictures.empty());
    }
}

TEST(Script, AWholeSessionFromImportToEverySave) {
    ScratchFolder folder;
    const ScriptRun r = runScript("open \"" + DATA +
                                  "\\b_rows_crlf.txt\"\r\n" // '\\' separates folders too
                                  "print caption\n"
                                  "print average-energy\n"
                                  "# a wider box and a second spectrum overlaid\n"
                                  "alpha 90 180\n"
                                  "beta 0 180\n"
                                  "energy-spectrum\n"
                                  "print chart\n"
                                  "save-as " +
                                  folder.file("spectra.csv") +
                                  "\n"
                                  "print saved\n"
                                  "save-as " +
                                  folder.file("spectra.svg") +
                                  "\n"
                                  "angle-spectra\n"
                                  "angle-all-spectra\n"
                                  "angle-filtered alpha\n"
                                  "angle-filtering\n"
                                  "print angle-chart\n"
                                  "angle-save-as " +
                                  folder.file("angles.bmp") +
                                  "\n"
                                  "angle-save-as " +
                                  folder.file("angles.csv") +
                                  "\n"
                                  "histogram\n"
                                  "map-size 2\n"
                                  "map-ok\n"
                                  "print map-maximum\n"
                                  "map-save-picture " +
                                  folder.file("map.bmp") +
                                  "\n"
                                  "map-save-csv " +
                                  folder.file("map.csv") +
                                  "\n"
                                  "depth-profile\n"
                                  "print points\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expectedStart = "VANKImp - 26 particles\n"
                                      "1115.625\n"
                                      "Energy spectrum\n"
                                      "Energy [eV]\n"
                                      "1\t-\t76 points\t2 counted\n"
                                      "2\t-\t76 points\t20 counted\n"
                                      "yes\n"
                                      "1\tbeta\t361 points\t26 counted\n"
                                      "2\tgama\t361 points\t26 counted\n"
                                      "3\tiota+180\t361 points\t26 counted\n"
                                      "4\tKappa\t361 points\t26 counted\n"
                                      "5\talpha\t361 points\t26 counted\n"
                                      "6\tAlpha 6\t361 points\t7 counted\n"
                                      "Maximum = 1\n";
    EXPECT_EQ(r.out.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(r.pictures, (std::vector<std::string>{"main " + folder.file("spectra.svg"),
                                                    "angle 6 " + folder.file("angles.bmp") + " bmp",
                                                    "map 720x180 " + folder.file("map.bmp")}));
    const std::string csv = readFile(folder.file("spectra.csv"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 75);
    EXPECT_EQ(csv.substr(0, 16), "0,,0,0\r\n20,,0,0\r");
    const std::string angles = readFile(folder.file("angles.csv"));
    EXPECT_EQ(std::count(angles.begin(), angles.end(), '\n'), 362);
    const std::string map = readFile(folder.file("map.csv"));
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), 721);
    // The depth profile: depths 0, 0.35, 0.70, 1.05 ... A in bins of 20 hundredths.
    EXPECT_EQ(r.out.substr(expectedStart.size(), 24), "0\t1\n20\t1\n40\t0\n60\t1\n80\t0\n");
}

TEST(Script, ReadOutsOfTheStepRangesButtonsAndMapSettings) {
    const ScriptRun r = runScript("print buttons\n"
                                  "print max-depth\n"
                                  "open " +
                                  DATA +
                                  "/b_rows_crlf.txt\n"
                                  "print buttons\n"
                                  "energy-step 10\n"
                                  "max-energy 800\n"
                                  "print step\n" // the chart still has the import's spectrum
                                  "print max-energy\n"
                                  "energy-spectrum\n"
                                  "print step\n"
                                  "print max-energy\n"
                                  "depth-profile\n"
                                  "print max-depth\n"
                                  "histogram\n"
                                  "map-size 2\n"
                                  "print map-size\n"
                                  "map-darkness 6\n"
                                  "map-ok\n"
                                  "map-size 3\n"
                                  "map-darkness 11\n"
                                  "print map-size\n" // the map shown was drawn with 2 and 6
                                  "print map-darkness\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Histogram: disabled\nDepth profile: disabled\n0\n"
                     "Histogram: enabled\nDepth profile: enabled\n"
                     "20\n1500\n10\n800\n8.75\n2\n2\n6\n");
}

// "Exit" asks its question only when the chart is not saved; OK closes and ends the script
// there with status 0, Cancel keeps the window and the script goes on.
TEST(Script, ExitAsksAboutAnUnsavedChartAndClosingEndsTheScript) {
    struct Case {
        std::string script;
        int status;
        std::string out, err;
    };
    const std::string open = "open " + DATA + "/b_rows_crlf.txt\n";
    const std::string question = "Close the form? Spectrum is not saved yet.\n";
    const Case cases[] = {
        {open + "exit ok\nprint particles\n", 0, "", question},
        {open + "exit cancel\nprint particles\nexit ok\nprint saved\n", 0, "26\n", question + question},
        {"print saved\nexit cancel\nprint particles\n", 0, "yes\n", ""},
        {open + "chart-clear\nexit ok\nprint particles\n", 0, "", ""},
        {"exit\n", 1, "", "s.vks:1: usage: exit ok|cancel\n"},
        {"exit later\n", 1, "", "s.vks:1: usage: exit ok|cancel\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(Script, ErrorsNameTheLineAndStopTheScript) {
    struct Case {
        std::string script;
        std::string err;
    };
    const Case cases[] = {
        {"energy-step 0\nprint particles\n", "s.vks:1: '0' is not a whole number from 1 to 500\n"},
        {"\n# comment\ndepth-profile\n",
         "s.vks:3: \"Depth profile\" is not available before the first import\n"},
        {"max-energy 1e3\nenergy-spectrum\n", "s.vks:2: You must set integer number as maximum energy.\n"},
        {"angle-filtering\n", "s.vks:1: no angle window is open (command angle-spectra)\n"},
        {"save-as out.txt\n", "s.vks:1: the file name \"out.txt\" must end in .csv, .bmp or .svg\n"},
        {"cone-by sideways\n", "s.vks:1: usage: cone-by alpha-beta|zeta-iota|rotation\n"},
        {"open " + DATA + "/none.txt\n",
         "s.vks:1: Cannot open \"" + DATA + "/none.txt\": No such file or directory.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Script, MessagesGoToTheErrorStreamAndTheScriptGoesOn) {
    ScratchFolder folder;
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(bRow(particle(100, 1, 0, 0, 0), i));
    const std::string path = folder.write("zero.txt", particleFile(headerLines(35), rows));
    const ScriptRun r =
        runScript("cone\nopen " + path + "\nquiet-cone on\nenergy-spectrum\nprint cone-gamma\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "velikost nula (3 particles in all: 0, 1, 2)\n");
    EXPECT_EQ(r.out, "90\n");
}

} // namespace
