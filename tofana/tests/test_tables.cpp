// The .dat and .csv tables and CreationTimes.csv, character by character.
#include "list_rules.h"
#include "loading.h"
#include "tables.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tofana;
using namespace tofana::testing;

namespace {

// Only channel 7 holds counts: 12 in spectrum 0, 3456 in spectrum 1 and 5 in every later spectrum,
// so one row shows how wide numbers are aligned and the other rows stay zero.
std::int32_t sparseRaw(int s, int channel) {
    if (channel == 7)
        return s == 0 ? 12 : s == 1 ? 3456 : 5;
    return 0;
}

// Splits the text at each CR LF. Any text after the last CR LF is dropped from the result but
// fails the check below, so a bare LF or a missing final CR LF is caught. Empty text gives no
// lines and passes.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

} // namespace

TEST(DataTables, ChannelAxisLayouts) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 3, sparseRaw);
    // Unticking the third spectrum leaves it out of both tables, so only s000 and s001 get
    // columns.
    setItemTick(wb, 2, false);
    // Setting a count after loading checks how a negative is padded: "-2" takes 2 of the 9
    // characters, leaving 7 blanks.
    wb.main.spectra[1].counts[8] = -2;
    ASSERT_FALSE(saveAs(wb, "out.dat", SaveType::Data, nullptr).failed);
    ASSERT_FALSE(saveAs(wb, "out.csv", SaveType::Csv, nullptr).failed);
    const auto dat = linesOf(readFile(folder.file("out.dat")));
    const auto csv = linesOf(readFile(folder.file("out.csv")));
    // One header line plus one line for each of the 1024 channels.
    ASSERT_EQ(dat.size(), 1025u);
    ASSERT_EQ(csv.size(), 1025u);
    EXPECT_EQ(dat[0], "      s000 s001");
    // Channel, 5 − digits blanks, then each count right-aligned in 9 characters.
    const std::pair<std::size_t, std::string> rows[] = {
        {7, "7    " + std::string(7, ' ') + "12" + std::string(5, ' ') + "3456"},
        {8, "8    " + std::string(8, ' ') + "0" + std::string(7, ' ') + "-2"},
        {10, "10   " + std::string(8, ' ') + "0" + std::string(8, ' ') + "0"},
        {1023, "1023 " + std::string(8, ' ') + "0" + std::string(8, ' ') + "0"}};
    // For example, channel 7 is "7" plus 4 blanks to fill 5 characters, then 12 right-aligned in 9
    // characters (7 blanks) and 3456 in 9 (5 blanks).
    for (const auto& [channel, line] : rows)
        EXPECT_EQ(dat[1 + channel], line);
    EXPECT_EQ(csv[0], "Channel,s000,s001");
    EXPECT_EQ(csv[1 + 7], "7,12,3456");
    EXPECT_EQ(csv[1 + 8], "8,0,-2");

    // With nothing ticked, the header is only its five leading blanks. Each ticked name adds one
    // blank and the name, which gives the six blanks before s000 above.
    tickNone(wb);
    saveAs(wb, "none.dat", SaveType::Data, nullptr);
    EXPECT_EQ(linesOf(readFile(folder.file("none.dat")))[0], "     ");
}

TEST(DataTables, EveryChannelOfALongSpectrumIsWritten) {
    std::vector<double> counts(16384, 0.0);
    counts[12345] = 77;
    Workbench wb = storeOf({counts});
    const auto dat = datTable(wb);
    const auto csv = csvTable(wb);
    ASSERT_EQ(dat.size(), 16385u);
    ASSERT_EQ(csv.size(), 16385u);
    // Five digits leave no blank before the count's field of 9 characters.
    EXPECT_EQ(dat[1 + 12345], "12345" + std::string(7, ' ') + "77");
    EXPECT_EQ(csv.back(), "16383,0");
}

TEST(DataTables, ConvertedAxesUseThreeDecimalsAndTheirHeaders) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 1, sparseRaw);
    wb.main.axisConverted = true;
    for (std::size_t i = 0; i < wb.main.xAxis.size(); ++i)
        wb.main.xAxis[i] = 10000.0 - 10.0 * static_cast<double>(i) - 0.0004;
    const auto dat = datTable(wb);
    const auto csv = csvTable(wb);
    EXPECT_EQ(dat[1], "10000.000    "
                      "        0");
    EXPECT_EQ(csv[0], "Time of Flight [ns],s000");
    EXPECT_EQ(csv[1], "10000.000,0");
    EXPECT_EQ(csv[1001], "0.000,0"); // -0.0004 is written without a minus sign
    // Without the time/energy option the header is "Energy [eV]" followed by an empty column name.
    wb.controls.timeEnergyEnabled = false;
    EXPECT_EQ(csvTable(wb)[0], "Energy [eV],,s000");
}

TEST(DataTables, KvenEnergiesAreWholeNumbersUnderChannel) {
    ScratchFolder folder;
    // The energies 0.950 and 2.030 come out as 950 and 2030 under "Channel", and the column is
    // named after the file stem.
    writeKven(folder.file("k.out"), {{"0.950", 7}, {"2.030", 11}});
    Workbench wb = workbenchIn(folder.path());
    openChosenFiles(wb, {folder.file("k.out")}, FileKind::Kven);
    EXPECT_EQ(csvTable(wb), (std::vector<std::string>{"Channel,k", "950,7", "2030,11"}));
}

TEST(CreationTimes, OneLinePerSpectrumTickedOrNot) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 2, sparseRaw);
    setItemTick(wb, 0, false);
    tickAll(wb);
    Tspektrum sum;
    // The computed spectrum has no start time, so its line is ",::". The loaded ones show
    // 14:05:33, built from the default ChnContent start fields.
    appendComputedSpectrum(wb, sum);
    ASSERT_FALSE(saveCreationTime(wb).failed);
    EXPECT_EQ(readFile(folder.file("CreationTimes.csv")), "s000,14:05:33\r\ns001,14:05:33\r\n,::\r\n");
    Workbench empty = workbenchIn(folder.path());
    // With no spectra the file is rewritten empty.
    saveCreationTime(empty);
    EXPECT_EQ(readFile(folder.file("CreationTimes.csv")), "");
}

TEST(SaveAs, PicturesGoThroughTheChartAndUnwritableFilesAreReported) {
    ScratchFolder folder;
    Workbench wb = loadedWorkbench(folder, 1, sparseRaw);
    std::string drawn;
    // This writer only records the path and type it is given, so the test checks that saveAs
    // passes the full path inside the folder.
    const PictureWriter writer = [&](const std::string& path, SaveType type) {
        drawn = path + (type == SaveType::Svg ? " svg" : " bmp");
        return true;
    };
    EXPECT_FALSE(saveAs(wb, "chart.svg", SaveType::Svg, writer).failed);
    EXPECT_EQ(drawn, folder.file("chart.svg") + " svg");
    const Outcome out = saveAs(wb, "no/such/folder/x.csv", SaveType::Csv, writer);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("no/such/folder/x.csv"), std::string::npos);
    // The extension is matched regardless of case, and an unknown one such as wmf gives no save
    // type.
    EXPECT_EQ(saveTypeOfName("A.BMP"), SaveType::Bitmap);
    EXPECT_FALSE(saveTypeOfName("a.wmf"));
}
