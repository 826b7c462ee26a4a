#include "test_support.h"
#include "xps_error.h"
#include "xps_session.h"

#include <gtest/gtest.h>

using namespace pelisa;
using pelisa::test::dataPath;
using pelisa::test::TempFolder;
using pelisa::test::writeFile;

namespace {

TEST(SdpLoading, TwoFilesWithTwoSectionsGiveTwoSectionsOfTwoRows) {
    TXPS xps = readSdpFiles({dataPath("two_sections_a.1"), dataPath("two_sections_b.1")});
    ASSERT_EQ(xps.Count(), 2);
    const TXPSdata& s1 = xps.Items[0];
    EXPECT_EQ(s1.Rows, 2);
    EXPECT_EQ(s1.Width, 5); // every value counts, the last one of the file too
    EXPECT_DOUBLE_EQ(s1.EnergyFirst, 1200);
    EXPECT_DOUBLE_EQ(s1.EnergyLast, 1199.6);
    EXPECT_DOUBLE_EQ(s1.EnergyStep, -0.1);
    EXPECT_EQ(s1.Raw, (Tpole{{10, 20, 30, 40, 50}, {11, 21, 31, 41, 51}}));
    const TXPSdata& s2 = xps.Items[1];
    EXPECT_EQ(s2.Rows, 2);
    EXPECT_EQ(s2.Width, 3);
    EXPECT_DOUBLE_EQ(s2.EnergyFirst, 290);
    EXPECT_EQ(s2.Raw, (Tpole{{5, 6, 7}, {8, 9, 10}}));
}

TEST(SdpLoading, OneEmptyLineAtTheEndOfTheFileHoldsNoValue) {
    test::TempFolder folder;
    const std::string text = test::readFile(dataPath("two_sections_a.1"));
    const std::string oneEmpty = folder.file("one_empty.1");
    const std::string twoEmpty = folder.file("two_empty.1");
    test::writeFile(oneEmpty, text + "\r\n");
    test::writeFile(twoEmpty, text + "\r\n\r\n");

    TXPS xps = readSdpFiles({oneEmpty});
    ASSERT_EQ(xps.Count(), 2);
    EXPECT_EQ(xps.Items[1].Raw, (Tpole{{5, 6, 7}}));
    EXPECT_EQ(xps.Items[1].Width, 3);
    try {
        readSdpFiles({twoEmpty}); // the first of two is where a value is expected
        FAIL() << "no error";
    } catch (const XpsError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "File " + twoEmpty + ", line 14: empty line where a data line is expected");
    }
}

TEST(SdpLoading, SessionSetsLowestHighestPictureAndSquareMaximum) {
    XpsSession session;
    session.open({dataPath("two_sections_a.1"), dataPath("two_sections_b.1")}, InputFormat::Sdp);
    const TXPSdata& s1 = session.xps().Items[0];
    EXPECT_EQ(s1.Lowest, 10);
    EXPECT_EQ(s1.Highest, 51);
    EXPECT_EQ(s1.Picture.width, 5);
    EXPECT_EQ(s1.Picture.height, 2);
    EXPECT_EQ(s1.Picture.at(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(s1.Picture.at(4, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(session.CurrentSection(), 1);
    EXPECT_EQ(session.squareMaximum(), 1); // Width div 2 of the last section (3)
    EXPECT_FALSE(s1.DisplaysSmoothed);
}

TEST(CsvLoading, EachFileReplacesSectionOne) {
    XpsSession session;
    session.open({dataPath("table_two_rows.csv"), dataPath("table_one_row.csv")}, InputFormat::Csv);
    ASSERT_EQ(session.xps().Count(), 1);
    const TXPSdata& s = session.section();
    EXPECT_EQ(s.Raw, (Tpole{{9, 8, 7}}));
    EXPECT_EQ(s.Width, 3);
    EXPECT_EQ(s.Rows, 1);
    EXPECT_DOUBLE_EQ(s.EnergyFirst, 1024);
    EXPECT_DOUBLE_EQ(s.EnergyLast, 0);
    EXPECT_DOUBLE_EQ(s.EnergyStep, 1);
    EXPECT_EQ(session.files(), std::vector<std::string>{dataPath("table_one_row.csv")});
}

TEST(Rendering, AllEqualValuesGiveUniformGreyAndBandHalvesGreen) {
    TXPSdata s;
    s.Raw = {{7, 7, 7, 7}};
    s.Width = 4;
    s.Rows = 1;
    findLowestHighest(s);
    RenderSection(s, s.Raw);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s.Picture.at(x, 0), (Rgb{128, 128, 128}));

    s.Raw = {{0, 1, 2, 255, 0}};
    s.Width = 5;
    s.PeakColumn = 2;
    s.HalfWidth = 1;
    findLowestHighest(s);
    RenderSection(s, s.Raw);
    EXPECT_EQ(s.Picture.at(0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.Picture.at(1, 0), (Rgb{1, 0, 1})); // band 1..2: green a div 2
    EXPECT_EQ(s.Picture.at(2, 0), (Rgb{2, 1, 2}));
    EXPECT_EQ(s.Picture.at(3, 0), (Rgb{255, 255, 255})); // outside the band
}

TEST(Rendering, GreyLevelRoundsHalvesToEvenAndClampsPadding) {
    TXPSdata s;
    s.Lowest = 10;
    s.Highest = 20;
    s.Raw = {{10, 11, 13, 0, 30}}; // 25.5 -> 26, 76.5 -> 76; 0 and 30 lie outside
    s.Width = 5;
    s.Rows = 1;
    RenderSection(s, s.Raw);
    EXPECT_EQ(s.Picture.at(1, 0).r, 26);
    EXPECT_EQ(s.Picture.at(2, 0).r, 76);
    EXPECT_EQ(s.Picture.at(3, 0).r, 0);
    EXPECT_EQ(s.Picture.at(4, 0).r, 255);
}

struct BadInput {
    std::vector<const char*> files;
    InputFormat format;
    const char* message;
};

class RejectsBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(RejectsBadInput, NamesFileAndLineAndKeepsWhatWasLoaded) {
    XpsSession session;
    session.open({dataPath("table_one_row.csv")}, InputFormat::Csv);
    std::vector<std::string> paths;
    for (const char* f : GetParam().files)
        paths.push_back(dataPath(f));
    try {
        session.open(paths, GetParam().format);
        FAIL() << "no error";
    } catch (const XpsError& e) {
        EXPECT_EQ(std::string(e.what()), "File " + paths.back() + GetParam().message);
    }
    EXPECT_EQ(session.section().Raw, (Tpole{{9, 8, 7}}));
    EXPECT_EQ(session.files().size(), 1u);
}

const BadInput BAD_INPUTS[] = {
    {{"two_sections_a.1", "data_line_not_integer.1"},
     InputFormat::Sdp,
     ", line 5: '2l' is not a valid integer value"},
    {{"empty_header_line.1"}, InputFormat::Sdp, ", line 2: empty line where a section header is expected"},
    {{"short_header.1"},
     InputFormat::Sdp,
     ", line 2: a section header needs three numbers (first energy, last energy, energy step)"},
    {{"two_sections_a.1", "one_section.1"},
     InputFormat::Sdp,
     ", line 8: the file ends after section 1, the first file holds 2 sections"},
    {{"two_sections_a.1", "fewer_values.1"},
     InputFormat::Sdp,
     ", line 2: section 1 holds 4 values, the first file holds 5"},
    {{"section_without_values.1"}, InputFormat::Sdp, ", line 4: section 1 holds no values"},
    {{"header_not_a_number.1"}, InputFormat::Sdp, ", line 2: 'nan' is not a valid number"},
    // Energies that are numbers but whose columns or span are not.
    {{"energies_beyond_range.1"},
     InputFormat::Sdp,
     ", line 2: the energies of section 1 run beyond the range of a number"},
    {{"energy_span_beyond_range.1"},
     InputFormat::Sdp,
     ", line 2: the energies of section 1 run beyond the range of a number"},
    {{"short_row.csv"}, InputFormat::Csv, ", line 3: row 2 holds 2 values, the first row holds 3"},
    {{"two_sections_a.1"}, InputFormat::Csv, ", line 1: 'spectrum a' is not a valid integer value"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RejectsBadInput, testing::ValuesIn(BAD_INPUTS));

TEST(BadInputMessages, QuoteAShortEscapedExcerptAndEndTheSentence) {
    TempFolder folder;
    const std::string nul = (folder.path() / "nul.1").string();
    writeFile(nul, std::string("title\n 10 14 1\n\n1\n2\0x\n3\n", 24));
    const std::string longLine = (folder.path() / "long.csv").string();
    writeFile(longLine, "1,2,3\n" + std::string(10'000'000, '7') + "x,1\n");
    const struct {
        std::string path;
        InputFormat format;
        std::string message;
    } cases[] = {
        {nul, InputFormat::Sdp, "File " + nul + ", line 5: '2\\x00x' is not a valid integer value"},
        {longLine, InputFormat::Csv,
         "File " + longLine + ", line 2: '" + std::string(80, '7') + "...' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        XpsSession session;
        try {
            session.open({c.path}, c.format);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const XpsError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(quotedExcerpt("tab\there"), "'tab\\x09here'");
    // A cut never splits a character of several bytes.
    EXPECT_EQ(quotedExcerpt(std::string(79, 'a') + "\xC3\xA9" + "b"), "'" + std::string(79, 'a') + "...'");
}

TEST(SdpLoading, MissingFileIsReported) {
    XpsSession session;
    EXPECT_THROW(session.open({dataPath("no_such_file.1")}, InputFormat::Sdp), XpsError);
    EXPECT_FALSE(session.loaded());
}

} // namespace
