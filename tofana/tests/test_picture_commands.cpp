// The PNG and PDF pictures of the charts from the script mode, drawn off screen as the windows
// show them, and the legend names that tell spectra and profiles apart.
#include "chart_presenter.h"
#include "gui_application.h"
#include "picture_export.h"
#include "script.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <sstream>

using namespace tofana;
using namespace tofana::testing;

using desktop::testing::bigEndian32;
using desktop::testing::guiApplication;

namespace {

std::int32_t twoPeaks(int s, int channel) {
    return channel == 300 ? 200 + 10 * s : channel == 340 ? 100 : 5 + s;
}

struct PictureRun {
    int status = 0;
    std::string err;
};

PictureRun runScript(Workbench& wb, const std::string& text) {
    std::istringstream script(text);
    std::ostringstream out, err;
    ScriptRunner runner(wb, PictureWriter(), out, err);
    runner.setViewPictureWriter([&wb](const DepthWindow* depth, const std::string& path,
                                      desktop::PictureType type, int w,
                                      int h) { return writeChartView(wb, depth, path, type, w, h); });
    PictureRun r;
    r.status = runner.run(script, "pictures.tof");
    r.err = err.str();
    return r;
}

} // namespace

TEST(PictureCommands, PngAndPdfOfTheMainAndDepthCharts) {
    guiApplication();
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, twoPeaks);
    const PictureRun r = runScript(wb, "save-picture chart.png\nsave-picture chart.pdf 600 400\n"
                                       "pick 290\npick 310\ndepth-spectrum\nadd-corrected-depth-profile\n"
                                       "depth-save-picture depth.png 300 200\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string png = readFile(folder.file("chart.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(bigEndian32(png, 16), 1200u); // the off-screen chart's size
    EXPECT_EQ(bigEndian32(png, 20), 800u);
    EXPECT_NE(readFile(folder.file("chart.pdf")).find("/MediaBox [0 0 600.000000 400.000000]"),
              std::string::npos);
    const std::string depth = readFile(folder.file("depth.png"));
    ASSERT_GT(depth.size(), 24u);
    EXPECT_EQ(bigEndian32(depth, 16), 300u);

    // Without a depth window, with a wrong type or an unwritable file the script ends.
    for (const auto& [script, error] :
         {std::pair<std::string, std::string>{"save-picture chart.svg\n",
                                              "pictures.tof:1: usage: save-picture FILE.png|FILE.pdf [WIDTH "
                                              "HEIGHT] (the size in pixels, 16 to 20000)\n"},
          {"save-picture missing/chart.png\n",
           "pictures.tof:1: Cannot write " + folder.file("missing/chart.png") + "\n"},
          {"depth-close\ndepth-save-picture d.png\n", ""}}) {
        const PictureRun bad = runScript(wb, script);
        EXPECT_EQ(bad.status, 1) << script;
        if (!error.empty()) {
            EXPECT_EQ(bad.err, error);
        }
    }
}

TEST(LegendNames, SubSpectraNameTheirSourcesAndProfilesTheirKind) {
    Workbench wb;
    for (const char* title : {"scan001", "scan002"}) {
        Tspektrum s;
        s.seriesTitle = title;
        wb.main.spectra.push_back(s);
    }
    Tspektrum sub;
    sub.seriesTitle = "SUB 0-1";
    wb.main.spectra.push_back(sub);
    EXPECT_EQ(legendName(wb, 2), "SUB 0-1: scan002 \u2212 scan001");
    EXPECT_EQ(legendName(wb, 0), "scan001");
    wb.main.spectra[2].seriesTitle = "SUB 0-7"; // a spectrum no longer in the list
    EXPECT_EQ(legendName(wb, 2), "SUB 0-7");
    DepthProfile profile;
    profile.title = "560 to 570";
    EXPECT_EQ(depthLegendName(profile), "560 to 570 (plain)");
    profile.corrected = true;
    EXPECT_EQ(depthLegendName(profile), "560 to 570 (background corrected)");
}
