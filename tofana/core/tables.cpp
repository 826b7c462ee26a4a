/*
 * Builds the text forms of the chart for saving. datTable and csvTable write one line per channel,
 * holding the x value and a column for each checked spectrum. creationTimesTable lists the start
 * time of every spectrum. writeChartFile picks the table or picture writer by SaveType and calls
 * only that one, after saveAs has resolved the name against the current folder.
 */
#include "tables.h"

#include "number_text.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <cctype>

using namespace desktop;

namespace tofana {

namespace {

std::string xText(const Workbench& wb, std::size_t n) {
    const double x = wb.main.xAxis[n];
    // A converted axis holds fractional values, shown with three decimals; a raw axis holds
    // channel numbers, written whole.
    return wb.main.axisConverted ? fixedText(x, 3) : wholeText(x);
}

// Blanks after the x field: 5 less the number of decimal digits of the channel index.
std::string channelGap(std::size_t n) {
    // Channel 42 has two digits and gets three blanks; channels from 10000 upward get none.
    const std::size_t digits = std::to_string(n).size();
    return std::string(digits < 5 ? 5 - digits : 0, ' ');
}

std::vector<const Tspektrum*> checkedSpectra(const Workbench& wb) {
    // The pointers point into wb.main.spectra and stay valid only while that list is unchanged.
    std::vector<const Tspektrum*> list;
    for (const Tspektrum& s : wb.main.spectra)
        if (s.checked)
            list.push_back(&s);
    return list;
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

std::optional<SaveType> saveTypeOfWord(const std::string& word) {
    // Case is ignored, so "CSV" and "Csv" both give Csv.
    const std::string w = lower(word);
    if (w == "bmp")
        return SaveType::Bitmap;
    if (w == "dat")
        return SaveType::Data;
    if (w == "csv")
        return SaveType::Csv;
    if (w == "svg")
        return SaveType::Svg;
    return std::nullopt;
}

std::optional<SaveType> saveTypeOfName(const std::string& path) {
    // Only the file-name part is searched, so a dot in a folder is not taken as the extension:
    // "a.b/plot" gives nothing, and a name ending in '.' gives an empty word that matches no type.
    const std::string name = fileNameOf(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::nullopt : saveTypeOfWord(name.substr(dot + 1));
}

std::vector<std::string> datTable(Workbench& wb) {
    const auto spectra = checkedSpectra(wb);
    // The header starts with five blanks above the x column, then each title after one blank.
    std::string header = "     ";
    for (const Tspektrum* s : spectra)
        header.append(" ").append(s->seriesTitle);
    std::vector<std::string> lines{header};
    const auto n = static_cast<std::size_t>(wb.main.channelCount);
    for (std::size_t i = 0; i < n; ++i) {
        std::string line = xText(wb, i) + channelGap(i);
        for (const Tspektrum* s : spectra)
            line += padLeft(wholeText(s->counts[i]), 9);
        lines.push_back(std::move(line));
        AdvanceProgress(wb, wb.main.channelCount);
    }
    return lines;
}

std::vector<std::string> csvTable(Workbench& wb) {
    const auto spectra = checkedSpectra(wb);
    // The first header cell follows the axis state: energy when the time/energy control is
    // disabled, time of flight on a converted axis, channel otherwise.
    std::string header = !wb.controls.timeEnergyEnabled ? "Energy [eV],"
                         : wb.main.axisConverted        ? "Time of Flight [ns]"
                                                        : "Channel";
    for (const Tspektrum* s : spectra)
        header.append(",").append(s->seriesTitle);
    std::vector<std::string> lines{header};
    const auto n = static_cast<std::size_t>(wb.main.channelCount);
    for (std::size_t i = 0; i < n; ++i) {
        std::string line = xText(wb, i);
        for (const Tspektrum* s : spectra)
            line.append(",").append(wholeText(s->counts[i]));
        lines.push_back(std::move(line));
        AdvanceProgress(wb, wb.main.channelCount);
    }
    return lines;
}

std::vector<std::string> creationTimesTable(const Workbench& wb) {
    std::vector<std::string> lines;
    // Every spectrum is listed, checked or not.
    for (const Tspektrum& s : wb.main.spectra) {
        const std::string& dt = s.startDateTime;
        // Characters 8-9 and 10-11 of the start date-time are taken; a shorter text gives empty
        // parts instead of throwing.
        auto part = [&](std::size_t from) { return from < dt.size() ? dt.substr(from, 2) : std::string(); };
        lines.push_back(s.title + "," + part(8) + ":" + part(10) + ":" + s.startSeconds);
    }
    return lines;
}

Outcome writeChartFile(const std::string& target, SaveType type, const TableMaker& dat, const TableMaker& csv,
                       const PictureWriter& writePicture) {
    Outcome out;
    bool written = false;
    switch (type) {
    case SaveType::Data:
        written = writeTextLines(target, dat());
        break;
    case SaveType::Csv:
        written = writeTextLines(target, csv());
        break;
    case SaveType::Bitmap:
    case SaveType::Svg:
        // Without a picture writer nothing is written and the failure is reported.
        written = writePicture && writePicture(target, type);
        break;
    }
    if (!written)
        out.fail("Cannot write " + target);
    return out;
}

Outcome saveAs(Workbench& wb, const std::string& path, SaveType type, const PictureWriter& writePicture) {
    // The tables are built inside the lambdas, so only the requested one is computed, at write
    // time.
    return writeChartFile(
        resolvePath(wb.currentFolder, path), type, [&] { return datTable(wb); }, [&] { return csvTable(wb); },
        writePicture);
}

Outcome saveCreationTime(const Workbench& wb) {
    Outcome out;
    const std::string target = resolvePath(wb.currentFolder, "CreationTimes.csv");
    if (!writeTextLines(target, creationTimesTable(wb)))
        out.fail("Cannot write " + target);
    return out;
}

} // namespace tofana
