// The PNG and PDF pictures of the charts from the script mode, drawn off screen as the windows
// show them, and the filter names their legends use.
#include "chart_pictures.h"
#include "energy_spectrum.h"
#include "gui_application.h"
#include "scratch_folder.h"
#include "script_commands.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace vankimp;

using desktop::testing::bigEndian32;
using desktop::testing::guiApplication;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ScriptRun {
    int status = 0;
    std::string err;
};

ScriptRun runScript(const std::string& text) {
    guiApplication();
    Session session;
    ScriptPictures pictures;
    pictures.mainView = saveMainChartView;
    pictures.angleView = saveAngleChartView;
    std::ostringstream out, err;
    VankimpScript script(session, pictures, out, err);
    std::istringstream in(text);
    ScriptRun r;
    r.status = script.run(in, "s.vks");
    r.err = err.str();
    return r;
}

} // namespace

TEST(PictureCommands, SavePngAndPdfOfTheMainAndAngleCharts) {
    desktop::testing::ScratchFolder folder;
    const std::string particles = std::string(VANKIMP_TEST_DATA) + "/b_rows_crlf.txt";
    const ScriptRun r = runScript("open \"" + particles + "\"\nenergy-spectrum\nsave-picture \"" +
                                  folder.file("main.png") + "\" 320 200\nangle-spectra\nangle-all-spectra\n" +
                                  "angle-save-picture \"" + folder.file("angles.PDF") + "\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = readFile(folder.file("main.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian32(png, 16), 320u);
    EXPECT_EQ(bigEndian32(png, 20), 200u);
    const std::string pdf = readFile(folder.file("angles.PDF"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/MediaBox [0 0 1000.000000 640.000000]"), std::string::npos);
}

TEST(PictureCommands, WrongFormsAndUnwritableFilesEndTheScript) {
    const std::string usage =
        "s.vks:1: usage: save-picture FILE.png|FILE.pdf [WIDTH HEIGHT] (the size in pixels, 16 to 20000)\n";
    const struct {
        std::string script;
        std::string err;
    } cases[] = {
        {"save-picture chart.jpg\n", usage},
        {"save-picture chart.png 100\n", usage},
        {"save-picture chart.png 100 8\n", usage},
        {"save-picture /no/such/folder/chart.png\n",
         "s.vks:1: Cannot write \"/no/such/folder/chart.png\".\n"},
        {"angle-save-picture a.png\n", "s.vks:1: no angle window is open (command angle-spectra)\n"},
    };
    for (const auto& c : cases) {
        const ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(FilterNames, BoxConeLayerAndStep) {
    SpectrumSettings s;
    EXPECT_EQ(filterName(s), "box α 132–138°, β 0–180°, γ 0–180°, step 20 eV");
    s.mode = FilterMode::Cone;
    s.thicknessFilter = true;
    s.Thickness = 25;
    EXPECT_EQ(filterName(s), "cone δ 5° at ζ 45°, ι 0°, within 2.5 Å, step 20 eV");
    s.coneInput = ConeInput::Rotation;
    s.thicknessFilter = false;
    EXPECT_EQ(filterName(s), "cone δ 5° at η 28°, θ 140°, ψ 0°, step 20 eV");
}
