// Reading particle files: layout decision, B and S rows, the per-row messages and the refusals
// that keep the last good import.
#include "main_state.h"
#include "particle_files.h"
#include "particle_import.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

using namespace vankimp;
using namespace vankimp::testing;

namespace {

const std::string DATA = VANKIMP_TEST_DATA;

std::vector<std::string> bRows(int count, double energy = 1000) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(bRow(particle(energy + i, 0.5 * i, -0.5, 0.5, -0.5), i + 1));
    return rows;
}

// A B-row file: 12 header lines, then the rows from line 13.
std::string bFile(const std::vector<std::string>& rows, const std::string& lineEnd = "\r\n") {
    return particleFile(headerLines(12), rows, lineEnd);
}

// An S-row file: 35 header lines, then the rows from line 36; line 37 starts with 'S'.
std::string sFile(const std::vector<std::string>& rows) {
    return particleFile(headerLines(35), rows);
}

TEST(Import, ThirtySevenLineBFileGivesTwentyFiveParticles) {
    ScratchFolder folder;
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        const ImportResult r = importParticleFile(folder.write("a.txt", bFile(bRows(25), lineEnd)));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.lineCount, 37);
        EXPECT_EQ(r.HeaderSkip, 11);
        ASSERT_EQ(r.table.ParticleCount(), 25);
        // Lines 13 and 37: the first and the last record, both used.
        EXPECT_DOUBLE_EQ(r.table.Particles.front().Energy, 1000);
        EXPECT_DOUBLE_EQ(r.table.Particles.back().Energy, 1024);
        EXPECT_DOUBLE_EQ(r.table.Particles.back().Depth, 12);
        EXPECT_DOUBLE_EQ(r.table.Particles.back().DirZ, -0.5);
        EXPECT_EQ(r.energyCount, 25);
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST(Import, OnlyParticleRowsBecomeParticles) {
    ScratchFolder folder;
    std::vector<std::string> rows = bRows(26);
    rows[3] += " ";        // 91 characters
    rows[5][0] = 'b';      // lower-case b
    rows[7] = "a comment"; // not a row at all
    rows.push_back("");    // a trailing empty line
    MainState s;
    const Outcome out = importFiles(s, {folder.write("a.txt", bFile(rows))});
    ASSERT_TRUE(out.ok()) << *out.error;
    EXPECT_EQ(s.table.ParticleCount(), 23);
    EXPECT_EQ(s.caption, "VANKImp - 23 particles");
    // The average divides by the particles whose energy was added: 1000..1025 without 1003,
    // 1005 and 1007.
    EXPECT_EQ(s.averageEnergy, "1013.4783");
    EXPECT_TRUE(s.imported);
    ASSERT_EQ(s.chart.series.size(), 1u); // the import draws the energy spectrum
}

TEST(Import, AverageEnergyRoundsToFourDecimalsHalfToEven) {
    EXPECT_EQ(averageEnergyText(2025, 2), "1012.5");
    EXPECT_EQ(averageEnergyText(14, 2), "7");
    EXPECT_EQ(averageEnergyText(0.0625, 2), "0.0312"); // 0.03125, a tie, goes to the even digit
    EXPECT_EQ(averageEnergyText(0.1875, 2), "0.0938");
    EXPECT_EQ(averageEnergyText(1, 0), "0"); // no energy added: 0, not a division by zero
}

TEST(Import, SRowsByTokensAndTheColumnShiftOfAShortRow) {
    ScratchFolder folder;
    std::vector<std::string> rows;
    rows.push_back(sRow(particle(500, 1.5, -0.6, 0.8, 0), 1));
    // Token 9 (DirZ) missing: the row is reported and stays a particle with the fields read
    // before the gap (Energy, DirX, DirY); Depth, read after DirZ, stays 0.
    std::string shortRow = sRow(particle(600, 2.5, -0.6, 0.8, 0.25), 2);
    shortRow.replace(80, 9, std::string(9, ' '));
    rows.push_back(shortRow);
    // From now on every S row is read one token to the left: this row's fields stand there.
    std::string shifted = sRow(particle(700, 3.5, -0.8, 0.6, 0), 3);
    shifted.replace(7, 3, "   "); // token 2 removed, so Energy is token 2 = 3 - 1
    rows.push_back(shifted);
    const ImportResult r = importParticleFile(folder.write("s.txt", sFile(rows)));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.HeaderSkip, 34);
    EXPECT_EQ(r.ColumnShift, -1);
    ASSERT_EQ(r.table.ParticleCount(), 3);
    EXPECT_DOUBLE_EQ(r.table.Particles[0].Energy, 500);
    EXPECT_DOUBLE_EQ(r.table.Particles[0].Depth, 1.5);
    EXPECT_DOUBLE_EQ(r.table.Particles[0].DirX, -0.6);
    const TParticle& gap = r.table.Particles[1];
    EXPECT_EQ(std::vector<double>({gap.Energy, gap.DirX, gap.DirY, gap.DirZ, gap.Depth}),
              std::vector<double>({600, -0.6, 0.8, 0, 0}));
    EXPECT_DOUBLE_EQ(r.table.Particles[2].Energy, 700);
    EXPECT_DOUBLE_EQ(r.table.Particles[2].DirY, 0.6);
    // The short row's energy is stored but not added: the average is over 500 and 700.
    EXPECT_EQ(r.energyCount, 2);
    EXPECT_DOUBLE_EQ(r.EnergySum, 1200);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Error in adding text to string list in 37. row."});
}

TEST(Import, EnergiesNearTheLargestDoubleStillGiveTheirAverage) {
    // Two energies of 1.5e308 run a double sum out of range; their average is 1.5e308.
    ScratchFolder folder;
    std::vector<std::string> rows;
    for (int i = 0; i < 2; ++i) {
        std::string row = sRow(particle(500, 1, -0.6, 0.8, 0), i + 1);
        row.replace(10, 12, "     1.5e308");
        rows.push_back(row);
    }
    MainState s;
    const Outcome out = importFiles(s, {folder.write("s.txt", sFile(rows))});
    ASSERT_TRUE(out.ok()) << *out.error;
    ASSERT_EQ(s.table.ParticleCount(), 2);
    EXPECT_EQ(s.averageEnergy, averageEnergyText(1.5e308, 1));
    EXPECT_EQ(s.averageEnergy.substr(0, 6), "150000");
}

TEST(Import, EachSRowMessageIsGivenOnceWithItsRows) {
    ScratchFolder folder;
    std::vector<std::string> rows;
    for (int i = 0; i < 8; ++i) {
        std::string row = sRow(particle(500 + i, 1, -0.6, 0.8, 0), i);
        row[15] = 'x'; // Energy, token 3, is no number
        rows.push_back(row);
    }
    rows.push_back(sRow(particle(900, 1, -0.6, 0.8, 0), 9));
    // DirY, token 8, is no number: Energy and DirX are already stored and stay.
    std::string late = sRow(particle(950, 1, -0.6, 0.8, 0), 10);
    late[72] = 'x';
    rows.push_back(late);
    MainState s;
    const Outcome out = importFiles(s, {folder.write("s.txt", sFile(rows))});
    ASSERT_TRUE(out.ok()) << *out.error;
    // Every S row is a particle; only the one read whole adds its energy to the average.
    ASSERT_EQ(s.table.ParticleCount(), 10);
    EXPECT_EQ(s.caption, "VANKImp - 10 particles");
    EXPECT_EQ(s.averageEnergy, "900");
    EXPECT_DOUBLE_EQ(s.table.Particles[0].Energy, 0);
    EXPECT_DOUBLE_EQ(s.table.Particles[0].DirX, 0);
    const TParticle& late9 = s.table.Particles[9];
    EXPECT_EQ(std::vector<double>({late9.Energy, late9.DirX, late9.DirY, late9.DirZ, late9.Depth}),
              std::vector<double>({950, -0.6, 0, 0, 0}));
    const ImportResult r = importParticleFile(folder.file("s.txt"));
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0],
              "Error in converting S,0,2,5x0.0000,1.0000,7.500,-1.500,-0.60000,0.80000,0.00000 "
              "string to number in 36. row. (9 rows in all: 36, 37, 38, 39, 40, ...)");
}

TEST(Import, MultiFileModeReadsTolerantly) {
    ScratchFolder folder;
    std::vector<std::string> rows = bRows(25);
    rows[0].replace(15, 1, "x"); // Energy of the first row is no number: read as 0
    std::vector<std::string> sRows;
    for (int i = 0; i < 2; ++i)
        sRows.push_back(sRow(particle(800, 4.25, -0.6, 0.8, 0), i));
    sRows[1].replace(80, 9, std::string(9, ' ')); // no token 9: the columns still read DirZ as 0
    MainState s;
    s.options.multiFile = true;
    const Outcome out =
        importFiles(s, {folder.write("b.txt", bFile(rows)), folder.write("s.txt", sFile(sRows))});
    ASSERT_TRUE(out.ok()) << *out.error;
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(s.chart.series.size(), 2u);  // one spectrum per file
    ASSERT_EQ(s.table.ParticleCount(), 2); // the table of the last file
    EXPECT_DOUBLE_EQ(s.table.Particles[1].Energy, 800);
    EXPECT_DOUBLE_EQ(s.table.Particles[1].Depth, 4.25);
    EXPECT_DOUBLE_EQ(s.table.Particles[1].DirZ, 0);
    EXPECT_EQ(s.averageEnergy, "800");
}

// The legend names the particle file of each spectrum exactly while spectra of more than one file
// share the chart.
TEST(Import, LegendsNameTheFilesOnceSpectraOfTwoFilesShareTheChart) {
    ScratchFolder folder;
    const std::string b = folder.write("b.txt", bFile(bRows(25)));
    const std::string c = folder.write("c.txt", bFile(bRows(25)));
    const std::string box = filterName(MainState().settings);
    MainState s;
    const struct {
        const char* step;
        std::function<void()> run;
        std::vector<std::string> names;
    } steps[] = {
        {"first file", [&] { importFiles(s, {b}); }, {box}},
        {"a second spectrum of it", [&] { energySpectrumCommand(s); }, {box, box}},
        {"a second file", [&] { importFiles(s, {c}); }, {"b.txt: " + box, "b.txt: " + box, "c.txt: " + box}},
        {"its spectrum deleted", [&] { deleteLastSpectrum(s); }, {box, box}},
        {"chart cleared, second file again",
         [&] {
             chartClear(s);
             importFiles(s, {c});
         },
         {box}},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(legendNames(s.chart.series), step.names) << step.step;
    }
    MainState multi;
    multi.options.multiFile = true;
    importFiles(multi, {b, c});
    EXPECT_EQ(legendNames(multi.chart.series), std::vector<std::string>({"b.txt: " + box, "c.txt: " + box}));
}

TEST(Import, RefusalsKeepTheLastGoodImport) {
    ScratchFolder folder;
    std::vector<std::string> badField = bRows(30);
    badField[20].replace(64, 2, "?!");
    std::vector<std::string> emptyLine37 = bRows(30);
    emptyLine37[24] = "";
    const std::string binary = std::string("\x7f"
                                           "ELF\x02\x01\x01\0\0\0",
                                           10) +
                               std::string(5000, '\x90') + "\n" + std::string(100, '\0');
    struct Case {
        const char* name;
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"36 lines", folder.write("short.txt", bFile(bRows(24))), "Wrong file content!!"},
        {"empty line 37", folder.write("empty37.txt", bFile(emptyLine37)), "Wrong file content!!"},
        {"B field", folder.write("field.txt", bFile(badField)),
         "Cannot import \"" + folder.file("field.txt") +
             "\": line 33, field DirX (columns 61 to 70): \" -0.?!0000\" is not a number."},
        {"missing", folder.file("none.txt"),
         "Cannot open \"" + folder.file("none.txt") + "\": No such file or directory."},
        {"folder", folder.file(""), "Cannot read \"" + folder.file("") + "\": Is a directory."},
        {"binary", folder.write("prog.bin", binary),
         "\"" + folder.file("prog.bin") + "\" is not a text file (line 1 holds binary data)."},
    };
    MainState s;
    ASSERT_TRUE(importFiles(s, {folder.write("good.txt", bFile(bRows(25)))}).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = importFiles(s, {c.path});
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(*out.error, c.error);
        EXPECT_EQ(s.table.ParticleCount(), 25);
        EXPECT_EQ(s.caption, "VANKImp - 25 particles");
        EXPECT_EQ(s.averageEnergy, "1012");
        EXPECT_EQ(s.chart.series.size(), 1u);
    }
}

TEST(Import, FilesWithoutAnAddedEnergyImportWithAverageZero) {
    ScratchFolder folder;
    std::string row = sRow(particle(1, 1, 0, 0, 0));
    row[16] = 'x'; // the energy "1.0000" becomes "x.0000"
    struct Case {
        const char* name;
        std::string path;
        int particles;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"every energy unreadable",
         folder.write("s.txt", sFile({row, row})),
         2,
         {"Error in converting S,1,2,x.0000,1.0000,7.500,-1.500,0.00000,0.00000,"
          "0.00000 string to number in 36. row. (2 rows in all: 36, 37)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainState s;
        const Outcome out = importFiles(s, {c.path});
        ASSERT_TRUE(out.ok()) << *out.error;
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(s.table.ParticleCount(), c.particles);
        EXPECT_EQ(s.caption, "VANKImp - " + std::to_string(c.particles) + " particles");
        EXPECT_EQ(s.averageEnergy, "0");
        EXPECT_TRUE(s.imported);
        ASSERT_EQ(s.chart.series.size(), 1u); // the empty spectrum is drawn
        EXPECT_EQ(s.chart.series[0].y, std::vector<double>(76, 0));
    }
}

TEST(Import, AFileWithoutParticleRowsIsRefusedAndTheLastImportStays) {
    ScratchFolder folder;
    MainState s;
    const std::string row = sRow(particle(5, 1, 0, 0, 0));
    ASSERT_TRUE(importFiles(s, {folder.write("good.txt", sFile({row, row}))}).ok());
    const std::string average = s.averageEnergy;
    std::vector<std::string> notRows = headerLines(40);
    notRows.push_back(std::string(90, 'b')); // a lower-case 'b' is no particle row
    for (const std::string& path : {folder.write("header.txt", particleFile(headerLines(40), {})),
                                    folder.write("lower.txt", particleFile(notRows, {}))}) {
        const Outcome out = importFiles(s, {path});
        ASSERT_FALSE(out.ok());
        EXPECT_EQ(*out.error, "no particle rows found in " + path);
        EXPECT_EQ(s.table.ParticleCount(), 2);
        EXPECT_EQ(s.averageEnergy, average);
    }
}

TEST(Import, NamedFixturesReadTheSameUnderAnyNumberFormat) {
    // A B-row file with CR LF line ends and one with LF line ends and no final line end read
    // the same particles, with '.' as the decimal point also under the user's number format
    // (the second run of these tests uses a decimal comma).
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const ImportResult crlf = importParticleFile(DATA + "/b_rows_crlf.txt");
    const ImportResult lf = importParticleFile(DATA + "/b_rows_no_final_newline.txt");
    std::setlocale(LC_ALL, before.c_str());
    ASSERT_TRUE(crlf.ok) << crlf.error;
    ASSERT_TRUE(lf.ok) << lf.error;
    ASSERT_EQ(crlf.table.ParticleCount(), 26);
    ASSERT_EQ(lf.table.ParticleCount(), 26);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(crlf.table.Particles[i].Energy, lf.table.Particles[i].Energy);
        EXPECT_EQ(crlf.table.Particles[i].DirY, lf.table.Particles[i].DirY);
    }
    EXPECT_DOUBLE_EQ(crlf.table.Particles[1].Energy, 457.25);
    EXPECT_DOUBLE_EQ(crlf.table.Particles[1].Depth, 0.35);
    EXPECT_DOUBLE_EQ(crlf.table.Particles[1].DirZ, 0.284878);
}

TEST(Import, ProgressComesInStridesUpToHundred) {
    ScratchFolder folder;
    std::vector<int> seen;
    const ImportResult r = importParticleFile(folder.write("a.txt", bFile(bRows(3000))), {},
                                              [&](ImportPhase phase, int percent) {
                                                  if (phase == ImportPhase::Parsing)
                                                      seen.push_back(percent);
                                              });
    ASSERT_TRUE(r.ok);
    // 3012 lines of 92 bytes: about 277 KiB, so a handful of calls, not one per line.
    EXPECT_GE(seen.size(), 4u);
    EXPECT_LE(seen.size(), 10u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

} // namespace
