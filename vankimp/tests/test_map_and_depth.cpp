// The direction map with its grey levels and CSV table, and the depth profile.
#include "csv_tables.h"
#include "histogram_window_state.h"
#include "main_state.h"
#include "particle_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vankimp;
using namespace vankimp::testing;

namespace {

TParticle direction(double x, double y, double z) {
    return particle(100, 0, x, y, z);
}

TEST(DirectionMap, CellOfADirection) {
    struct Case {
        const char* name;
        double x, y, z;
        int s;
        bool counted;
        int row, column;
    };
    const double justBelowZero = -1e-9;
    const Case cases[] = {
        {"X = -1: zeta 90, top", -1, -1e-9, -1e-9, 1, true, 45, 0},
        {"X just below 0: bottom", justBelowZero, -0.6, -0.8, 1, true, 53, 90},
        {"Z < 0, Y > 0", -0.6, 0.64, -0.48, 1, true, 143, 53},
        {"Z > 0, Y > 0, size 4", -0.6, 0.64, 0.48, 4, true, 867, 213},
        {"Z > 0, Y < 0", -0.6, -0.64, 0.48, 1, true, 323, 53},
        {"into the target", 0.5, -0.6, -0.6, 1, false, 0, 0},
        {"Y = 0", -0.6, 0, 0.8, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int row = -1, column = -1;
        ASSERT_EQ(mapCell(c.x, c.y, c.z, c.s, row, column), c.counted);
        if (c.counted) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(column, c.column);
        }
    }
}

TEST(DirectionMap, GreyLevelsFollowTheShareOfTheMaximum) {
    auto grid = std::make_unique<HistGrid>();
    ParticleTable table;
    table.Particles = {direction(-0.6, 0.64, -0.48), direction(-0.6, 0.64, -0.48),
                       direction(-0.6, -0.64, 0.48), direction(0, 0, 0)};
    for (int darkness : {1, 10}) {
        SCOPED_TRACE(darkness);
        HistogramWindowState w;
        w.SSize = 1;
        w.Contrast = darkness;
        histogramOk(table, *grid, w);
        EXPECT_EQ(w.maximum, 2 * darkness);
        EXPECT_EQ(w.maximumLabel, std::string("Maximum = ").append(std::to_string(2 * darkness)));
        EXPECT_EQ(grid->cell(143, 53), 2 * darkness);
        EXPECT_EQ(grid->cell(323, 53), darkness);
        // 360 s by 90 s pixels: the grid's row 360 and column 90 have no pixel.
        ASSERT_EQ(w.map.width, 360);
        ASSERT_EQ(w.map.height, 90);
        const auto grey = [&](int x, int y) {
            return int{w.map.grey[static_cast<std::size_t>(y * 360 + x)]};
        };
        EXPECT_EQ(grey(0, 0), 255 - darkness);    // empty: 254 with Darkness 1
        EXPECT_EQ(grey(143, 53), 0);              // the fullest cell
        EXPECT_EQ(grey(323, 53), 128 - darkness); // half of it: 255 - (255 w div 2 w + w)
        EXPECT_TRUE(w.savesEnabled);
    }
}

TEST(DirectionMap, NothingCountedGivesAWhiteMapAndEnablesTheSaves) {
    auto grid = std::make_unique<HistGrid>();
    ParticleTable table;
    table.Particles = {direction(0.5, 0.5, 0.5)}; // into the target
    HistogramWindowState w;
    histogramOk(table, *grid, w);
    EXPECT_EQ(w.maximumLabel, "Maximum = 0");
    EXPECT_TRUE(std::all_of(w.map.grey.begin(), w.map.grey.end(), [](std::uint8_t g) { return g == 255; }));
    EXPECT_TRUE(w.savesEnabled);
}

TEST(DirectionMap, TableOfSizeFourAndAResizedRerun) {
    auto grid = std::make_unique<HistGrid>();
    ParticleTable table;
    table.Particles = {direction(-0.6, -0.64, 0.48)};
    HistogramWindowState w;
    w.SSize = 10;
    histogramOk(table, *grid, w);
    w.SSize = 4;
    histogramOk(table, *grid, w); // the cells of the larger run are cleared in the corner used
    const std::vector<std::string> lines = mapCsvLines(*grid);
    ASSERT_EQ(lines.size(), 1441u);
    for (const std::string& line : lines)
        ASSERT_EQ(std::count(line.begin(), line.end(), ','), 361);
    std::string zeros;
    for (int i = 0; i < 361; ++i)
        zeros += "0,";
    EXPECT_EQ(lines[0], zeros);
    const int row = 1293, column = 213;
    EXPECT_EQ(grid->cell(row, column), 1);
    const std::string& hit = lines[static_cast<std::size_t>(row)];
    EXPECT_EQ(hit.substr(2 * column, 4), "1,0,");
}

TEST(DepthProfile, BinsOfTheStepInHundredthsOfAnAngstrom) {
    MainState s;
    s.table.Particles = {particle(1, 12.3, 0, 0, 0), particle(1, 0.1, 0, 0, 0), particle(1, 0.3, 0, 0, 0),
                         particle(1, -4, 0, 0, 0)};
    s.imported = true;
    ASSERT_TRUE(depthProfileCommand(s).ok());
    EXPECT_DOUBLE_EQ(s.MaxDepth, 12.3);
    ASSERT_EQ(s.chart.series.size(), 1u);
    const Series& p = s.chart.series[0];
    ASSERT_EQ(p.x.size(), 62u); // 0, 20, ..., 1220
    EXPECT_EQ(p.x.back(), 1220);
    EXPECT_EQ(p.y.back(), 1); // 12.3 A is 1230 hundredths: the last point
    EXPECT_EQ(p.y[0], 1);     // 10 hundredths
    EXPECT_EQ(p.y[1], 1);     // 30 hundredths
    EXPECT_EQ(s.chart.title, "Depth profile");
    EXPECT_EQ(s.chart.bottomTitle, "Depth [0.01 A]");
    const std::vector<std::string> lines = mainCsvLines(s);
    ASSERT_EQ(lines.size(), 62u); // every point of a depth profile is written
    EXPECT_EQ(lines[61], "1220,,1");
}

} // namespace
