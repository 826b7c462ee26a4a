// The LEIS map: plain, energy and sputter maps, their CSV table and bitmap.
#include "leis_map.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace tofana;
using namespace tofana::testing;

namespace {

// A KVEN input file whose last line carries `coefficient` from its 25th character on.
void writeKvenInput(const ScratchFolder& folder, int n, const std::string& coefficient) {
    // The file name carries the spectrum index, so KVEN0.IN belongs to spectrum 0. The third
    // line's label fills exactly 24 characters, so the coefficient text begins at the 25th. Lines
    // end in CR LF.
    writeText(folder.file("KVEN" + std::to_string(n) + ".IN"),
              "2 0 2 0 1000 0 0 0 0.05\r\n0 0 0\r\nsputter coefficient:    " + coefficient + "\r\n");
}

// Builds a little-endian 32-bit value from the four bytes at `at`. It starts from the highest byte
// (at + 3) and shifts each lower one in after it, so the bytes 02 00 00 00 give 2.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(b)]);
    return v;
}

} // namespace

// Two spectra of four channels make a 2 x 4 picture: one column per spectrum and one row per
// channel, with channel 0 at the bottom (row 3). Grey is scaled so the largest count, 10, is
// white.
TEST(PlainMap, TwoSpectraOfFourChannels) {
    ScratchFolder folder;
    Workbench wb = storeOf({{0, 5, 10, 10}, {10, 10, 0, 0}}, folder.path());
    MapWindow window;
    ASSERT_FALSE(openMapWindow(wb, window).failed);
    const MapTables& t = wb.tables.map;
    EXPECT_EQ(t.mapMaximum, 10);
    ASSERT_EQ(t.mapImage.width, 2);
    ASSERT_EQ(t.mapImage.height, 4);
    EXPECT_EQ(t.mapImage.at(0, 3), 0) << "spectrum 0, channel 0 at the bottom left";
    EXPECT_EQ(t.mapImage.at(0, 0), 255);
    EXPECT_EQ(t.mapImage.at(1, 3), 255);
    EXPECT_EQ(t.mapImage.at(0, 2), 128) << "5 of 10: round(127.5) = 128";

    // Each CSV line holds one channel, with every spectrum's count followed by a comma. The file
    // takes the lowest unused number: 0, then 1, then 0 again once LEIS_map_data0.csv is removed.
    std::string written;
    ASSERT_FALSE(saveMapCsv(wb, window, &written).failed);
    EXPECT_EQ(written, folder.file("LEIS_map_data0.csv"));
    EXPECT_EQ(readFile(written), "0,10,\r\n5,10,\r\n10,0,\r\n10,0,\r\n");
    saveMapCsv(wb, window, &written);
    EXPECT_EQ(written, folder.file("LEIS_map_data1.csv"));
    std::filesystem::remove(folder.file("LEIS_map_data0.csv"));
    saveMapCsv(wb, window, &written);
    EXPECT_EQ(written, folder.file("LEIS_map_data0.csv"));
}

// The -4 count does not lower the maximum below 0, and with a maximum of 0 every pixel is 0.
TEST(PlainMap, AllCountsZeroGiveABlackMap) {
    Workbench wb = storeOf({{0, 0, 0}, {-4, 0, 0}});
    MapWindow window;
    openMapWindow(wb, window);
    EXPECT_EQ(wb.tables.map.mapMaximum, 0);
    for (std::uint8_t g : wb.tables.map.mapImage.pixels)
        EXPECT_EQ(g, 0);
}

TEST(MapOutput, BitmapOfTheWholePictureAndUnwritableFolders) {
    ScratchFolder folder;
    Workbench wb = storeOf({{0, 5, 10, 10}, {10, 10, 0, 0}}, folder.path());
    MapWindow window;
    openMapWindow(wb, window);
    window.scrollPosition = 2; // the file holds the whole picture whatever is visible
    ASSERT_FALSE(saveMapBitmap(wb, "map.bmp").failed);
    const std::string bmp = readFile(folder.file("map.bmp"));
    ASSERT_EQ(bmp.size(), 54u + 4 * 8); // rows of 6 bytes padded to 8
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Bytes 18 and 22 of the BMP header hold the width (2 spectra) and the height (4 channels) as
    // little-endian 32-bit values.
    EXPECT_EQ(le32(bmp, 18), 2u);
    EXPECT_EQ(le32(bmp, 22), 4u);
    // The file's first row is the picture's bottom row: channel 0, black then white.
    EXPECT_EQ(static_cast<unsigned char>(bmp[54]), 0);
    // Byte 57 starts the second 3-byte pixel of that row, which is spectrum 1 at channel 0 with
    // count 10.
    EXPECT_EQ(static_cast<unsigned char>(bmp[57]), 255);

    // With a folder that does not exist, both saves fail and the last message names the full path
    // that could not be written.
    wb.currentFolder = folder.file("gone/");
    Outcome out = saveMapBitmap(wb, "map.bmp");
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("gone/map.bmp"), std::string::npos);
    out = saveMapCsv(wb, window);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("gone/LEIS_map_data0.csv"), std::string::npos);
}

// The horizontal read-out is shown as given, while the vertical one has scrollPosition added: 40 +
// 300 = 340.
TEST(MapOutput, MouseReadOutAddsTheScrollPosition) {
    MapWindow window;
    window.scrollPosition = 300;
    mapMouseMove(window, 12, 40);
    EXPECT_EQ(window.statusPanels[0], "12");
    EXPECT_EQ(window.statusPanels[1], "340");
}

// The map gets one row per electronvolt from 250 eV, giving 1750 rows that reach just under 2000
// eV. It also gets one value list per spectrum, three here.
TEST(EnergyMap, OneRowPerElectronvoltFromTheLowestEnergy) {
    Workbench wb = energyMapStore();
    const std::vector<double> x = wb.main.xAxis;
    MapWindow window;
    ASSERT_FALSE(openMapWindow(wb, window).failed);
    EXPECT_TRUE(window.energyMode);
    const MapTables& t = wb.tables.map;
    ASSERT_EQ(t.mapImage.width, 3);
    ASSERT_EQ(t.mapImage.height, 1750);
    ASSERT_EQ(t.mapValues.size(), 3u);
    ASSERT_EQ(t.mapValues[2].size(), 1750u);
    // Counts equal to the rounded energy interpolate to the energy of each row.
    for (std::size_t k = 0; k < 1750; ++k)
        ASSERT_DOUBLE_EQ(t.mapValues[2][k], 250.0 + static_cast<double>(k)) << k;
    EXPECT_EQ(window.statusPanels[2], "1 px = 1eV");
    // The loop stops at the first position at or above 2000 eV; the highest below it is shown.
    std::size_t above = x.size() - 1;
    while (x[above] < 2000)
        --above;
    char range[80];
    // %.0f prints the range's upper energy rounded to a whole electronvolt, in the same form as
    // the status panel.
    std::snprintf(range, sizeof range, "Energy range: (250 - %.0f) eV", x[above + 1]);
    EXPECT_EQ(window.statusPanels[3], range);

    std::string written;
    saveMapCsv(wb, window, &written);
    const std::string csv = readFile(written);
    // Each CSV line is one electronvolt row; at 250 eV all three spectra read 250.
    EXPECT_EQ(csv.substr(0, 20), "250,250,250,\r\n251,25");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1750);
    std::filesystem::remove(written);
}

TEST(EnergyMap, PositionsOfOneElectronvoltStartTheirRowFromTheirMean) {
    // Spectrum 1 holds only zeros, so its column stays black wherever a row is painted.
    Workbench wb = storeOf({{50, 30, 20, 10, 0}, {0, 0, 0, 0, 0}});
    wb.main.xAxis = {5, 4.2, 3.9, 3.6, 3.0}; // 3.6, 3.9 and 4.2 all round to 4 eV
    wb.controls.timeEnergyEnabled = false;
    wb.main.beamEnergy = 10;
    MapWindow window;
    openMapWindow(wb, window);
    const MapTables& t = wb.tables.map;
    EXPECT_EQ(t.mapValues[0], (std::vector<double>{0, 20})); // 3 eV, then (10 + 20 + 30) / 3 at 4 eV
    // The picture spans 3 eV up to the 10 eV beam energy, 7 rows, although values exist only for 3
    // and 4 eV.
    ASSERT_EQ(t.mapImage.height, 7);
    // Rows run downward from 3 eV, so row 1 is 4 eV. Its mean of 20 is shaded against the largest
    // count, 50, even though 5 eV gets no row of its own.
    EXPECT_EQ(t.mapImage.at(0, 1), greyLevel(20, 50));
    EXPECT_EQ(t.mapImage.at(0, 2), 255) << "unpainted rows are white";
    EXPECT_EQ(t.mapImage.at(1, 0), 0);
    EXPECT_EQ(window.statusPanels[3], "Energy range: (3 - 4) eV");

    // A map too large to draw is refused and leaves no picture of an earlier map behind.
    wb.main.beamEnergy = 1e12;
    const Outcome out = openMapWindow(wb, window);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("too large"), std::string::npos);
    EXPECT_EQ(t.mapImage.width, 0);
    EXPECT_EQ(t.mapImage.height, 0);
}

TEST(EnergyMap, TheStepPastTheBeamEnergyStaysInTheTableButOffThePicture) {
    Workbench wb = storeOf({{34, 0}});
    wb.main.xAxis = {20, 3};
    wb.controls.timeEnergyEnabled = false;
    wb.main.beamEnergy = 10;
    MapWindow window;
    openMapWindow(wb, window);
    const MapTables& t = wb.tables.map;
    ASSERT_EQ(t.mapImage.height, 7);
    ASSERT_EQ(t.mapValues[0].size(), 17u) << "3 eV up to 19 eV, the rows of the whole step";
    // Interpolating from 0 at 3 eV to 34 at 20 eV gives 34 x 16 / 17 = 32 at 19 eV.
    EXPECT_EQ(t.mapValues[0][16], 32);
    // Row 6 is 9 eV, where the same line gives 34 x 6 / 17 = 12.
    EXPECT_EQ(t.mapImage.at(0, 6), greyLevel(12, 34));
}

TEST(SputterMap, ColumnsFollowTheRelativeCoefficients) {
    ScratchFolder folder;
    Workbench wb = storeOf({{0, 8}, {4, 8}, {2, 8}}, folder.path());
    writeKvenInput(folder, 0, "2.0");
    writeKvenInput(folder, 1, " 1 ");
    writeKvenInput(folder, 2, "1.000");
    MapWindow window;
    openMapWindow(wb, window);
    ASSERT_FALSE(setSputterMap(wb, window, true).failed);
    const MapTables& t = wb.tables.map;
    // The text " 1 " reads as 1, so spaces around the number are accepted, and "1.000" also reads
    // as 1.
    EXPECT_EQ(t.sputterCoefficients, (std::vector<double>{2, 1, 1}));
    // The width is the sum of the coefficients over the smallest one, 4 / 1 = 4 columns. Spectrum
    // 0 spans two columns and fades linearly toward spectrum 1; spectrum 2 gets no column.
    ASSERT_EQ(t.mapImage.width, 4);
    ASSERT_EQ(t.mapImage.height, 2);
    // Channel 0 (bottom row): spectrum 0, half way to spectrum 1, spectrum 1, unpainted.
    EXPECT_EQ(t.mapValues[0], (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(t.mapImage.at(0, 1), 0);
    EXPECT_EQ(t.mapImage.at(1, 1), greyLevel(2, 8));
    EXPECT_EQ(t.mapImage.at(2, 1), greyLevel(4, 8));
    EXPECT_EQ(t.mapImage.at(3, 1), 255);
    EXPECT_EQ(window.coefficientPoints, (std::vector<double>{2, 1, 1}));
    // Switching the sputter map off redraws the plain map, which has one column per spectrum.
    setSputterMap(wb, window, false);
    EXPECT_EQ(t.mapImage.width, 3) << "the plain map again";
    setSputterMap(wb, window, true);
    EXPECT_EQ(window.coefficientPoints.size(), 3u) << "the coefficient chart is filled anew";
}

TEST(SputterMap, AMapWhoseValuesWouldNotFitInMemoryIsRefused) {
    // 10000001 columns of 8 channels: a picture of 80 million pixels, each with its value kept
    // as a double beside it (found by fuzzing the coefficient files).
    ScratchFolder folder;
    Workbench wb = storeOf({std::vector<double>(8, 1), std::vector<double>(8, 2)}, folder.path());
    writeKvenInput(folder, 0, "1");
    // Measured against the smallest coefficient, 1e-7, the sum 1 + 1e-7 asks for 10000001 columns.
    writeKvenInput(folder, 1, "0.0000001");
    MapWindow window;
    openMapWindow(wb, window);
    const Outcome out = setSputterMap(wb, window, true);
    ASSERT_TRUE(out.failed);
    EXPECT_EQ(out.messages.back(),
              "The map would be 10000001 x 8 pixels, too large to draw; no map is made.");
    EXPECT_EQ(wb.tables.map.mapImage.width, 0);
}

TEST(SputterMap, ColumnCountsRoundTheProductBeforeTheQuotient) {
    // 3 x 0.09 / 0.06 is just above 4.5 and gives 5 columns; 3 x (0.09 / 0.06) is 4.5 exactly and
    // would give 4.
    ScratchFolder folder;
    Workbench wb = storeOf({{0}, {9}, {3}}, folder.path());
    writeKvenInput(folder, 0, "0.09");
    writeKvenInput(folder, 1, "0.06");
    writeKvenInput(folder, 2, "0.06");
    MapWindow window;
    openMapWindow(wb, window);
    window.SWidth = 3;
    ASSERT_FALSE(setSputterMap(wb, window, true).failed);
    const MapTables& t = wb.tables.map;
    ASSERT_EQ(t.mapImage.width, 9); // trunc(0.21 / 0.06) x 3
    // Spectrum 0 takes round(3 x 0.09 / 0.06) = 5 columns and spectrum 1 takes 3, giving 8 valued
    // columns. The last spectrum gets none, which leaves column 8 unpainted.
    ASSERT_EQ(t.mapValues[0].size(), 8u);
    EXPECT_EQ(t.mapValues[0][5], 9) << "spectrum 1 starts in column 5";
    // The fade uses the unrounded width of 4.5 columns: 9 x 4 / 4.5 = 8, within rounding error.
    EXPECT_NEAR(t.mapValues[0][4], 8, 1e-9);
    EXPECT_EQ(t.mapImage.at(7, 0), greyLevel(t.mapValues[0][7], 9));
    EXPECT_EQ(t.mapImage.at(8, 0), 255) << "unpainted";
}

TEST(SputterMap, BadInputFilesStopTheReadingWithAMessage) {
    struct Case {
        const char* second; // nullptr: no KVEN1.IN
        std::string message;
    };
    const std::vector<Case> cases{
        {nullptr, "File KVEN1.IN not found"},
        {"1,5", "File KVEN1.IN, line 3: the text from the 25th character on, \"1,5\", is not a positive "
                "sputter coefficient"},
        {"0", "File KVEN1.IN, line 3: the text from the 25th character on, \"0\", is not a positive "
              "sputter coefficient"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        Workbench wb = storeOf({{0, 8}, {4, 8}, {2, 8}}, folder.path());
        writeKvenInput(folder, 0, "2");
        if (c.second)
            writeKvenInput(folder, 1, c.second);
        writeKvenInput(folder, 2, "1");
        MapWindow window;
        openMapWindow(wb, window);
        const Outcome out = setSputterMap(wb, window, true);
        // A missing or unreadable coefficient is reported in a single message, and the outcome is
        // not marked as failed.
        EXPECT_FALSE(out.failed);
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_EQ(out.messages[0], c.message);
        // The map is drawn from the coefficients read before: only spectrum 0, one column wide.
        EXPECT_EQ(wb.tables.map.sputterCoefficients, (std::vector<double>{2, 0, 0}));
        EXPECT_EQ(wb.tables.map.mapImage.width, 1);
        EXPECT_EQ(wb.tables.map.mapImage.at(0, 0), 255);
    }
    ScratchFolder empty;
    // Without KVEN0.IN no coefficient is read and no picture is made.
    Workbench wb = storeOf({{0, 8}, {4, 8}}, empty.path());
    MapWindow window;
    openMapWindow(wb, window);
    EXPECT_EQ(setSputterMap(wb, window, true).messages.back(), "File KVEN0.IN not found");
    EXPECT_EQ(wb.tables.map.mapImage.width, 0);
}
