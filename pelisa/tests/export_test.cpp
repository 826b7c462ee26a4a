#include "test_support.h"
#include "xps_error.h"
#include "xps_export.h"
#include "xps_session.h"

#include <gtest/gtest.h>

using namespace pelisa;
using pelisa::test::readFile;
using pelisa::test::TempFolder;

namespace {

TEST(FormatG, GeneralFormatWithPointAndNoTrailingZeros) {
    const struct {
        double x;
        int p;
        const char* text;
    } cases[] = {
        {1200, 5, "1200"},
        {1180, 5, "1180"},
        {1199.9, 6, "1199.9"},
        {1199.8000000000002, 6, "1199.8"},
        {0.1 + 0.2, 6, "0.3"},
        {123456, 6, "123456"},
        {1234567, 6, "1.23457e+06"},
        {-0.1, 6, "-0.1"},
        {1e-5, 6, "1e-05"},
        {0.0001, 6, "0.0001"},
        {-0.0, 6, "0"},
        {289.85, 5, "289.85"},
        {1199.96, 5, "1200"},
        {1024, 6, "1024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatG(c.x, c.p), c.text) << c.x;
}

TEST(Paths, FoldersSplitAtTheSeparatorsOfThePlatform) {
#ifdef _WIN32
    EXPECT_EQ(fileNameOf("C:\\data\\run 1.1"), "run 1.1");
#else
    // '\\' is part of a file name here: the exports of "a\\b.1" belong next to it.
    EXPECT_EQ(fileNameOf("a\\b.1"), "a\\b.1");
    EXPECT_EQ(folderOf("a\\b.1"), ".");
#endif
    EXPECT_EQ(fileNameOf("data/run.1"), "run.1");
    EXPECT_EQ(fileNameOf("run.1"), "run.1");
    EXPECT_EQ(folderOf("data/run.1"), "data");
    EXPECT_EQ(folderOf("run.1"), ".");
    EXPECT_EQ(folderOf("/run.1"), "/");
}

class Exports : public testing::Test {
  protected:
    // Two files of one section: 1200 eV down to 1180 eV in steps of -0.1 (four values each).
    void SetUp() override {
        for (const char* name : {"first.1", "second.1"}) {
            const int base = name[0] == 'f' ? 10 : 20;
            std::string text = "title\r\n 1200 1180 -0.1\r\nregion\r\n";
            for (int i = 0; i < 4; ++i)
                text += std::to_string(base + i) + "\r\n";
            test::writeFile(folder.path() / name, text);
            paths.push_back(folder.file(name));
        }
        session.setNotify([this](const std::string& t) { said.push_back(t); });
        session.open(paths, InputFormat::Sdp);
    }
    TempFolder folder;
    std::vector<std::string> paths;
    std::vector<std::string> said;
    XpsSession session;
};

TEST_F(Exports, TextTableWithNegativeStepIsWrittenIdenticallyTwice) {
    session.saveTextFiles();
    const auto path = folder.path() / "XPS0_1200-1180.txt";
    const std::string first = readFile(path);
    EXPECT_EQ(first, "Binding Energy (eV)\tfirst.1\tsecond.1\r\n"
                     "1200\t10\t20\r\n"
                     "1199.9\t11\t21\r\n"
                     "1199.8\t12\t22\r\n"
                     "1199.7\t13\t23\r\n");
    session.saveTextFiles();
    EXPECT_EQ(readFile(path), first);
    EXPECT_DOUBLE_EQ(session.section().EnergyFirst, 1200);
    EXPECT_EQ(said, (std::vector<std::string>(2, TEXT_SAVED_MESSAGE)));
}

TEST_F(Exports, UnifitFilesHoldOneLinePerColumnForEveryRow) {
    session.saveUnifit();
    EXPECT_EQ(readFile(folder.path() / "XPS0_0.uni"), "1200 10\r\n1199.9 11\r\n1199.8 12\r\n1199.7 13\r\n");
    EXPECT_EQ(readFile(folder.path() / "XPS0_1.uni"), "1200 20\r\n1199.9 21\r\n1199.8 22\r\n1199.7 23\r\n");
    EXPECT_EQ(said, std::vector<std::string>{UNIFIT_SAVED_MESSAGE});
}

// A row mark is drawn over the window's view only; the bitmap holds the picture without it.
TEST_F(Exports, BitmapIsTheShownImageWithoutRowMarks) {
    session.saveBitmap();
    const std::string unmarked = readFile(folder.path() / "XPS.bmp");
    session.markRow(1);
    EXPECT_EQ(session.chartRow(), 1);
    session.saveBitmap();
    const std::string bmp = readFile(folder.path() / "XPS.bmp");
    ASSERT_EQ(bmp.size(), 54u + 2 * 12); // 4 pixels * 3 bytes = 12, already a multiple of 4
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 4); // width
    EXPECT_EQ(static_cast<unsigned char>(bmp[22]), 2); // height
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    EXPECT_EQ(bmp, unmarked);
    // bottom-up: row 1 comes first, grey (blue, green and red alike)
    EXPECT_EQ(bmp[54], bmp[55]);
    EXPECT_EQ(bmp[55], bmp[56]);
    EXPECT_EQ(bmp.substr(54 + 12, 3), std::string("\x00\x00\x00", 3)); // row 0, column 0: lowest value
    EXPECT_EQ(said, std::vector<std::string>(2, BITMAP_SAVED_MESSAGE));
}

TEST_F(Exports, UnwritableFolderIsAnErrorWithoutSuccessMessage) {
    std::filesystem::remove_all(folder.path());
    EXPECT_THROW(session.saveTextFiles(), XpsError);
    EXPECT_THROW(session.saveBitmap(), XpsError);
    EXPECT_TRUE(said.empty());
    std::filesystem::create_directories(folder.path());
}

TEST(CsvExport, EnergiesCountUpFrom1024AndOnlyTheFirstRowIsWritten) {
    TempFolder folder;
    XpsSession session;
    session.open({folder.copy("table_two_rows.csv")}, InputFormat::Csv);
    session.saveTextFiles();
    EXPECT_EQ(readFile(folder.path() / "XPS0_1024-0.txt"),
              "Binding Energy (eV)\ttable_two_rows.csv\r\n1024\t1\r\n1025\t2\r\n1026\t3\r\n1027\t4\r\n");
}

TEST(ExportsWithoutData, SayNoSpectraLoaded) {
    XpsSession session;
    EXPECT_THROW(session.saveTextFiles(), XpsError);
    EXPECT_THROW(session.saveUnifit(), XpsError);
    EXPECT_THROW(session.saveBitmap(), XpsError);
}

} // namespace
