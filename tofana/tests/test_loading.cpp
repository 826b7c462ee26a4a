// Loading CHN spectra and KVEN energy tables into the store.
#include "chn_reader.h"
#include "kven_reader.h"
#include "loading.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace tofana;
using namespace tofana::testing;

namespace {
// Folder of the checked-in sample files. The build supplies its path as TOFANA_TEST_DATA, so every
// test that reads it needs that definition.
const std::string DATA = TOFANA_TEST_DATA;
}

// The correction multiplies each raw count by real time over live time, here 1000 / 800 = 1.25,
// and rounds halves to the even neighbour. So 2.5 goes down to 2 while 7.5 goes up to 8, where
// plain rounding would give 3 for the first.
TEST(ChnLoading, LiveTimeCorrectionRoundsHalfToEven) {
    ScratchFolder folder;
    ChnContent c;
    c.realTime = 1000;
    c.liveTime = 800;      // factor 1.25
    c.raw[0] = 3;          // 3.75 -> 4
    c.raw[1] = 2;          // 2.5  -> 2
    c.raw[2] = 6;          // 7.5  -> 8
    c.raw[3] = 1;          // 1.25 -> 1
    c.raw[4] = 2000000000; // the product needs more than 32 bits
    writeChn(folder.file("a.chn"), c);
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn);
    ASSERT_FALSE(out.failed);
    const auto& counts = wb.main.spectra.at(0).counts;
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 8);
    EXPECT_EQ(counts[3], 1);
    // 2000000000 × 1.25 = 2500000000 lies above the largest 32-bit signed value, so the corrected
    // counts are held as doubles and compared as one.
    EXPECT_EQ(counts[4], 2500000000.0);
    // The start fields keep the text the file holds and are compared verbatim, not parsed into a
    // time.
    EXPECT_EQ(wb.main.spectra[0].startSeconds, "33");
    EXPECT_EQ(wb.main.spectra[0].startDateTime, "12Dec2611405");
    // A default ChnContent holds 1024 channels. The channel axis runs from 0 to channelCount - 1,
    // so its last entry is 1023.
    EXPECT_EQ(wb.main.channelCount, 1024);
    EXPECT_EQ(wb.main.xAxis[1023], 1023);
}

// A live time of zero gives no correction factor. That file is skipped with a message, while the
// loading as a whole still succeeds.
TEST(ChnLoading, FileWithLiveTimeZeroIsLeftOutAndTheOthersCloseTheGap) {
    ScratchFolder folder;
    ChnContent good, dead;
    dead.liveTime = 0;
    writeChn(folder.file("a.chn"), good);
    writeChn(folder.file("b.chn"), dead);
    writeChn(folder.file("c.chn"), good);
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(
        wb, {folder.file("a.chn"), folder.file("b.chn"), folder.file("c.chn")}, FileKind::Chn);
    EXPECT_FALSE(out.failed);
    ASSERT_EQ(out.messages,
              std::vector<std::string>{"Live time is zero! Wrong spectrum " + folder.file("b.chn")});
    // The skipped file leaves no hole. c takes position 1, and its colour and the counters follow
    // the compacted positions, not the order of the chosen list.
    ASSERT_EQ(wb.main.spectra.size(), 2u);
    EXPECT_EQ(wb.main.spectrumCount, 2);
    EXPECT_EQ(wb.main.checkedCount, 2);
    EXPECT_TRUE(wb.main.spectra[0].checked && wb.main.spectra[1].checked);
    EXPECT_EQ(wb.main.spectra[1].title, "c");
    EXPECT_EQ(wb.main.spectra[1].colour, ColourForPosition(1));
    EXPECT_TRUE(wb.controls.realtimeVisible);
    EXPECT_TRUE(wb.controls.listVisible);
}

// Each case puts one unloadable file among good ones. The whole loading must then fail and undo
// what was read before it, so no field of the earlier state changes.
TEST(ChnLoading, AFileThatCannotBeLoadedLeavesTheWorkbenchAsItWas) {
    ScratchFolder folder;
    writeChn(folder.file("a.chn"), ChnContent{});
    writeChn(folder.file("b.chn"), ChnContent{});
    ChnContent negative;
    negative.raw[17] = -100380566;
    writeChn(folder.file("negative.chn"), negative);
    std::string random(5000, '\0');
    // Fills the file from a fixed formula, so its content repeats between runs. The expected
    // message shows that its first bytes do not form the type field.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    writeText(folder.file("random.chn"), random);
    std::string noType = readFile(folder.file("a.chn"));
    // Zeroing the first two bytes removes the file type but keeps the rest of a valid spectrum, so
    // only the type check can refuse it.
    noType[0] = noType[1] = '\0';
    writeText(folder.file("no type.chn"), noType);
    // The short record falls below 4128 = 32 header bytes + 1024 channels × 4 bytes. The reasons
    // are matched as substrings, because the messages also carry the path and details.
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {DATA + "/short_record.chn", "bytes; a CHN spectrum needs 4128"},
        {folder.file("missing.chn"), "Cannot open"},
        {folder.file("random.chn"), "not a CHN spectrum (it does not begin with the file type -1)"},
        {folder.file("no type.chn"), "not a CHN spectrum (it does not begin with the file type -1)"},
        {folder.file("negative.chn"), "channel 17 holds a negative count (-100380566); not a CHN spectrum"},
    };
    for (const auto& c : cases) {
        Workbench wb = workbenchIn(folder.path());
        // The starting state comes from a real loading of b then a, and spectra[0] is b. The store
        // keeps the order of the chosen list.
        ASSERT_FALSE(openChosenFiles(wb, {folder.file("b.chn"), folder.file("a.chn")}, FileKind::Chn).failed);
        wb.main.spectra[1].checked = false;
        // Writing a checked flag directly does not update checkedCount, so recountChecked must
        // follow such an edit.
        recountChecked(wb);
        wb.main.intervalChosen = true;
        // This copy is the reference for every field the failed loading must leave untouched.
        const Workbench before = wb;
        const Outcome out =
            openChosenFiles(wb, {folder.file("a.chn"), c.path, folder.file("a.chn")}, FileKind::Chn);
        ASSERT_TRUE(out.failed) << c.path;
        ASSERT_EQ(out.messages.size(), 1u);
        EXPECT_NE(out.messages.back().find(c.path), std::string::npos) << out.messages.back();
        EXPECT_NE(out.messages.back().find(c.reason), std::string::npos) << out.messages.back();
        ASSERT_EQ(wb.main.spectra.size(), 2u);
        EXPECT_EQ(wb.main.spectra[0].title, "b");
        EXPECT_FALSE(wb.main.spectra[1].checked);
        EXPECT_EQ(wb.main.checkedCount, 1);
        EXPECT_TRUE(wb.main.intervalChosen);
        EXPECT_EQ(wb.main.xAxis, before.main.xAxis);
        EXPECT_EQ(wb.dialogPaths, before.dialogPaths);
        EXPECT_EQ(wb.currentFolder, before.currentFolder);
        EXPECT_EQ(wb.controls.caption, before.controls.caption);
        // Progress step and gauge are reset even on failure, so an aborted loading leaves no
        // running progress display.
        EXPECT_EQ(wb.main.progressStep, 0);
        EXPECT_FALSE(wb.controls.gauge.active);
    }
}

// For each allowed size, the loader reads exactly the channels the header gives and ignores what
// follows. With n = 512, the last channel holds 511 % 13 = 4 before correction.
TEST(ChnLoading, EveryChannelTheHeaderCountsIsLoaded) {
    ScratchFolder folder;
    for (const std::size_t n : {512u, 1024u, 8192u, 16384u}) {
        ChnContent c;
        c.realTime = 1000;
        c.liveTime = 800;
        c.raw.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            c.raw[i] = static_cast<std::int32_t>(i % 13);
        const std::string path = folder.file("n" + std::to_string(n) + ".chn");
        writeChn(path, c);
        // A trailer after the channels (calibration, descriptions) is not read.
        std::ofstream(path, std::ios::binary | std::ios::app) << std::string(512, '\x9a');
        Workbench wb = workbenchIn(folder.path());
        // The same path twice is accepted and yields two spectra; spectra.at(1) checks the second
        // copy.
        ASSERT_FALSE(openChosenFiles(wb, {path, path}, FileKind::Chn).failed) << n;
        EXPECT_EQ(wb.main.channelCount, static_cast<std::int32_t>(n));
        ASSERT_EQ(wb.main.xAxis.size(), n);
        EXPECT_EQ(wb.main.xAxis[n - 1], static_cast<double>(n - 1));
        const auto& counts = wb.main.spectra.at(1).counts;
        ASSERT_EQ(counts.size(), n);
        EXPECT_EQ(counts[n - 1], liveTimeCorrected(static_cast<std::int32_t>((n - 1) % 13), 1000, 800)) << n;
    }
}

// Refusals come from the header's channel field and from the file length. 8192 channels need 32 +
// 8192 × 4 = 32800 bytes, so a file of 4128 bytes is short, and 20 bytes do not even hold the
// 32-byte header.
TEST(ChnLoading, ChannelCountsOutsideTheRangeOrShortOfTheirChannelsAreRefused) {
    ScratchFolder folder;
    // Writes a file whose header claims `channels` channels and passes `bytes` on to writeChn. The
    // cases with 4128 and 20 expect exactly those lengths in their messages.
    auto withCount = [&](const std::string& name, std::size_t channels, std::size_t bytes) {
        ChnContent c;
        c.raw.assign(channels, 1);
        writeChn(folder.file(name), c, bytes);
        return folder.file(name);
    };
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {withCount("256.chn", 256, SIZE_MAX),
         "the header gives 256 channels (bytes 30-31); a CHN spectrum holds 512 to 16384"},
        {withCount("32768.chn", 32768, SIZE_MAX),
         "the header gives 32768 channels (bytes 30-31); a CHN spectrum holds 512 to 16384"},
        {withCount("short 8192.chn", 8192, 4128), "only 4128 bytes; a CHN spectrum needs 32800"},
        {withCount("header only.chn", 1024, 20), "only 20 bytes; a CHN spectrum needs a header of 32"},
    };
    for (const auto& c : cases) {
        Workbench wb = workbenchIn(folder.path());
        const Outcome out = openChosenFiles(wb, {c.path}, FileKind::Chn);
        ASSERT_TRUE(out.failed) << c.path;
        // Here the message is compared whole: the path, a colon and a space, then the reason.
        EXPECT_EQ(out.messages.back(), c.path + ": " + c.reason);
        EXPECT_TRUE(wb.main.spectra.empty());
    }
}

// All files of one loading must share one channel count. The first file sets it, and the first
// file that differs is named together with it.
TEST(ChnLoading, FilesOfDifferentChannelCountsAreRefusedNamingBoth) {
    ScratchFolder folder;
    ChnContent wide;
    wide.raw.assign(2048, 3);
    writeChn(folder.file("a.chn"), ChnContent{});
    writeChn(folder.file("b.chn"), ChnContent{});
    writeChn(folder.file("wide.chn"), wide);
    Workbench wb = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn).failed);
    const Workbench before = wb;
    const Outcome out = openChosenFiles(
        wb, {folder.file("a.chn"), folder.file("b.chn"), folder.file("wide.chn")}, FileKind::Chn);
    ASSERT_TRUE(out.failed);
    // The message names a.chn, the first of the list, not b.chn, although both hold 1024 channels.
    EXPECT_EQ(out.messages.back(), folder.file("a.chn") + " holds 1024 channels and " +
                                       folder.file("wide.chn") +
                                       " 2048; the spectra of one loading must have one channel count.");
    // The failed loading keeps the spectrum loaded before it and its count of 1024 channels.
    EXPECT_EQ(wb.main.spectra.size(), 1u);
    EXPECT_EQ(wb.main.channelCount, 1024);
    EXPECT_EQ(wb.dialogPaths, before.dialogPaths);
}

// Any successful loading clears the interval picked on the earlier spectra, the half-picked first
// point, and the status panel that showed the pick.
TEST(ChnLoading, ALoadingForgetsThePickedInterval) {
    ScratchFolder folder;
    writeChn(folder.file("a.chn"), ChnContent{});
    Workbench wb = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn).failed);
    wb.main.intervalChosen = true;
    wb.unit.firstPointPicked = true;
    wb.controls.statusPanels[2] = "Canal choosen: 539";
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("a.chn")}, FileKind::Chn).failed);
    EXPECT_FALSE(wb.main.intervalChosen);
    EXPECT_FALSE(wb.unit.firstPointPicked);
    EXPECT_EQ(wb.controls.statusPanels[2], "Empty Interval");
}

// loadStartFiles reads the paths given on the command line. The calls after it show that these
// paths do not carry into later loadings.
TEST(ChnLoading, CommandLineFilesLoadOnceAtStart) {
    ScratchFolder folder;
    for (const char* name : {"a.chn", "b.chn", "c.chn"})
        writeChn(folder.file(name), ChnContent{});
    Workbench wb = workbenchIn(folder.path());
    wb.options.commandLinePaths = {folder.file("c.chn")};
    ASSERT_FALSE(loadStartFiles(wb).failed);
    ASSERT_EQ(wb.main.spectra.size(), 1u);
    EXPECT_EQ(wb.main.spectra[0].title, "c");
    // A later loading holds exactly the files chosen then.
    openChosenFiles(wb, {folder.file("a.chn"), folder.file("b.chn")}, FileKind::Chn);
    ASSERT_EQ(wb.main.spectra.size(), 2u);
    EXPECT_EQ(wb.main.spectra[0].title, "a");
    EXPECT_EQ(wb.main.spectra[1].title, "b");
    // Reopening takes every matching file in the folder, here all three .chn files.
    ASSERT_FALSE(reopenAllInDir(wb).failed);
    EXPECT_EQ(wb.main.spectra.size(), 3u);
    // The caption names the current folder as the system does; the application title, the
    // folder of the chosen files with its separator.
    EXPECT_EQ(wb.controls.caption, "Tofana - " + folder.path());
    EXPECT_EQ(wb.controls.applicationTitle, "Tofana - " + folder.path() + "/");
}

// Colours repeat every 16 positions. 16 gives the colour of 0, and 21, as 21 - 16 = 5, that of 5.
// Red sits in the low byte, so 255 is pure red, as the window test shows for position 1.
TEST(SpectrumColours, FollowTheListPosition) {
    const struct {
        int position;
        Colour colour;
    } cases[] = {{0, 0},   {1, 255},     {2, 32768},     {3, 65535}, {4, 16711680},
                 {5, 255}, {6, 8421504}, {15, 16776960}, {16, 0},    {21, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(ColourForPosition(c.position), c.colour) << c.position;
}

TEST(SpectrumTitles, CutAtTheLastSeparatorAndDropTheExtension) {
    // Both separator kinds count, whichever platform runs this.
    EXPECT_EQ(TitleFromFileName("C:\\data\\sample 12.chn"), "sample 12");
    EXPECT_EQ(TitleFromFileName("/data/run/sample 12.chn"), "sample 12");
    EXPECT_EQ(TitleFromFileName("abc.chn"), "abc");
    EXPECT_EQ(TitleFromFileName("x.c"), "");
}

TEST(KvenLoading, ReadsTheResultsFileOfTheSimulator) {
    // 2 keV helium with the spectrum window 0.5 to 2 keV: 100 rows 15 eV apart.
    const std::string results = SIMULATOR_RESULTS;
    // The build supplies the file as SIMULATOR_RESULTS. It may be absent, and then the test is
    // skipped rather than failed.
    if (!std::filesystem::exists(results)) {
        GTEST_SKIP() << "no simulator results file in this tree";
    }
    // 100 rows 15 eV apart from 500 eV end at 500 + 99 × 15 = 1985 eV.
    ASSERT_EQ(CountKvenRows(results), 100);
    ScratchFolder folder;
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(wb, {results}, FileKind::Kven);
    ASSERT_FALSE(out.failed) << out.messages.back();
    EXPECT_EQ(wb.main.channelCount, 100);
    EXPECT_EQ(wb.main.kvenEnergies.front(), 500);
    EXPECT_EQ(wb.main.kvenEnergies[1], 515);
    EXPECT_EQ(wb.main.kvenEnergies.back(), 1985);
    // Row 16 lies at 500 + 16 × 15 = 740 eV, the row quoted.
    EXPECT_EQ(wb.main.spectra[0].counts[16], 1); // the row "      0.740         1"
}

// The keV texts become whole eV without floating error: "0.950" gives 950, "2.030" gives 2030 and
// "0.015" gives 15. The rows need not rise, since 15 comes last.
TEST(KvenLoading, ReadsRowsAndExactEnergiesWithEitherLineEnd) {
    ScratchFolder folder;
    writeKven(folder.file("lf.kven.out"), {{"0.950", 7}, {"2.030", 11}, {"0.015", 0}});
    EXPECT_EQ(CountKvenRows(folder.file("lf.kven.out")), 3);
    // The checked-in table ends its lines with CR LF and must count like a table with LF.
    EXPECT_EQ(CountKvenRows(DATA + "/crlf_table.kven.out"), 10);
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(wb, {folder.file("lf.kven.out")}, FileKind::Kven);
    ASSERT_FALSE(out.failed) << out.messages.back();
    EXPECT_TRUE(wb.main.kvenMode);
    EXPECT_EQ(wb.main.kvenEnergies, (std::vector<std::int32_t>{950, 2030, 15}));
    EXPECT_EQ(wb.main.xAxis, (std::vector<double>{950, 2030, 15}));
    EXPECT_EQ(wb.main.spectra[0].counts, (std::vector<double>{7, 11, 0}));
    // A KVEN spectrum gets an empty title. Its name goes into the series title, the file name
    // without its last extension.
    EXPECT_EQ(wb.main.spectra[0].title, "");
    EXPECT_EQ(wb.main.spectra[0].seriesTitle, "lf.kven");
    EXPECT_EQ(wb.controls.bottomAxisTitle, "Energy [eV]");
    // The real-time display stays hidden in KVEN mode.
    EXPECT_FALSE(wb.controls.realtimeVisible);

    Workbench crlf = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(crlf, {DATA + "/crlf_table.kven.out"}, FileKind::Kven).failed);
    EXPECT_EQ(crlf.main.channelCount, 10);
    EXPECT_EQ(crlf.main.kvenEnergies[3], 950);
    EXPECT_EQ(crlf.main.spectra[0].counts[9], 93);
}

// The first table sets the row count. b.out has three rows against two, so it is left out with one
// message, and the loading does not fail.
TEST(KvenLoading, FileWithAnotherRowCountIsRefusedAndTheOthersLoad) {
    ScratchFolder folder;
    writeKven(folder.file("a.out"), {{"0.500", 1}, {"0.600", 2}});
    writeKven(folder.file("b.out"), {{"0.500", 1}, {"0.600", 2}, {"0.700", 3}});
    writeKven(folder.file("c.out"), {{"0.500", 5}, {"0.600", 6}});
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(
        wb, {folder.file("a.out"), folder.file("b.out"), folder.file("c.out")}, FileKind::Kven);
    EXPECT_FALSE(out.failed);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_NE(out.messages[0].find(folder.file("b.out")), std::string::npos);
    ASSERT_EQ(wb.main.spectrumCount, 2);
    // c.out moves up to position 1, so its second count, 6, is at spectra[1].counts[1].
    EXPECT_EQ(wb.main.spectra[1].counts[1], 6);
}

// Equal row counts are not enough. Each energy must match the first file's, row by row, with rows
// counted from 1.
TEST(KvenLoading, FileWithOtherEnergiesIsRefusedAndTheOthersLoad) {
    // 2 keV helium, 3 keV deuterium: tables of the same length on other energies.
    ScratchFolder folder;
    writeKven(folder.file("he.out"), {{"0.500", 1}, {"0.600", 2}, {"0.700", 3}});
    writeKven(folder.file("d.out"), {{"0.500", 4}, {"0.650", 5}, {"0.800", 6}});
    writeKven(folder.file("he2.out"), {{"0.500", 7}, {"0.600", 8}, {"0.700", 9}});
    Workbench wb = workbenchIn(folder.path());
    const Outcome out = openChosenFiles(
        wb, {folder.file("he.out"), folder.file("d.out"), folder.file("he2.out")}, FileKind::Kven);
    EXPECT_FALSE(out.failed);
    ASSERT_EQ(out.messages,
              std::vector<std::string>{"The energies of " + folder.file("d.out") + " differ from those of " +
                                       folder.file("he.out") +
                                       " from row 2 of the table on (650 eV instead of 600 eV); the file is "
                                       "left out."});
    ASSERT_EQ(wb.main.spectrumCount, 2);
    EXPECT_EQ(wb.main.spectra[1].seriesTitle, "he2");
    // The axis stays that of he.out, the first file kept.
    EXPECT_EQ(wb.main.xAxis, (std::vector<double>{500, 600, 700}));
}

TEST(KvenLoading, FirstTableSetsTheChannelCountWhenTheFileEndsEarly) {
    ScratchFolder folder;
    writeKven(folder.file("a.out"), {{"0.500", 1}, {"0.600", 2}, {"0.700", 3}});
    std::string text = readFile(folder.file("a.out"));
    writeText(folder.file("a.out"), text.substr(0, text.size() - 1)); // no final empty line
    // Without the final newline, CountKvenRows sees only two rows. The loading still reads all
    // three, because the channel count comes from the rows the loader parses.
    EXPECT_EQ(CountKvenRows(folder.file("a.out")), 2);
    Workbench wb = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("a.out")}, FileKind::Kven).failed);
    EXPECT_EQ(wb.main.channelCount, 3);
    EXPECT_EQ(wb.main.xAxis, (std::vector<double>{500, 600, 700}));
}

TEST(KvenLoading, MissingHeaderOrBadNumberIsReportedWithFileAndLine) {
    ScratchFolder folder;
    Workbench wb = workbenchIn(folder.path());
    Outcome out = openChosenFiles(wb, {DATA + "/no_table_header.kven.out"}, FileKind::Kven);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find("no_table_header.kven.out: no line \" Energy [keV]  # of particles\""),
              std::string::npos);
    // A good loading here gives the next failure a known state to leave unchanged.
    ASSERT_FALSE(openChosenFiles(wb, {DATA + "/crlf_table.kven.out"}, FileKind::Kven).failed);
    out = openChosenFiles(wb, {DATA + "/crlf_table.kven.out", DATA + "/bad_energy.kven.out"}, FileKind::Kven);
    ASSERT_TRUE(out.failed);
    // The message gives the line within the file, 10, and the energy text as written, with its
    // comma.
    EXPECT_NE(out.messages.back().find("bad_energy.kven.out:10: energy '0,800' is not a number"),
              std::string::npos)
        << out.messages.back();
    // The spectrum of the loading before stays, on its energy axis.
    EXPECT_EQ(wb.main.spectrumCount, 1);
    EXPECT_EQ(wb.main.xAxis[3], 950);

    // An energy whose eV do not fit the axis is refused, not capped.
    writeKven(folder.file("far.out"), {{"0.500", 1}, {"2147483.648", 2}});
    // 2147483.648 keV is 2147483648 eV, one above the largest 32-bit signed value, so it is
    // refused. 2147483.647 keV below is the largest value that fits, and its negative loads too.
    out = openChosenFiles(wb, {folder.file("far.out")}, FileKind::Kven);
    ASSERT_TRUE(out.failed);
    EXPECT_NE(out.messages.back().find(
                  "far.out:9: energy '2147483.648' keV is beyond the range of the energy axis"),
              std::string::npos)
        << out.messages.back();
    writeKven(folder.file("near.out"), {{"2147483.647", 1}, {"-2147483.647", 2}});
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("near.out")}, FileKind::Kven).failed);
    EXPECT_EQ(wb.main.xAxis, (std::vector<double>{2147483647, -2147483647}));
}

// The .chn names hold KVEN tables, so they load only because reopening reads files as the kind of
// the last loading. The result is x1 and x2, without first.out.
TEST(ReopenAllInDir, KeepsTheFilterOfTheLastLoading) {
    ScratchFolder folder;
    writeKven(folder.file("x1.chn"), {{"0.500", 4}, {"0.600", 5}});
    writeKven(folder.file("x2.chn"), {{"0.500", 6}, {"0.600", 7}});
    writeKven(folder.file("first.out"), {{"0.500", 1}, {"0.600", 2}});
    Workbench wb = workbenchIn(folder.path());
    ASSERT_FALSE(openChosenFiles(wb, {folder.file("first.out")}, FileKind::Kven).failed);
    const Outcome out = reopenAllInDir(wb);
    ASSERT_FALSE(out.failed) << out.messages.back();
    ASSERT_EQ(wb.main.spectrumCount, 2);
    EXPECT_EQ(wb.main.spectra[0].seriesTitle, "x1");
    EXPECT_EQ(wb.main.spectra[1].counts[1], 7);
}
