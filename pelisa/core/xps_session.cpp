#include "xps_session.h"

#include "alignment.h"
#include "file_output.h"
#include "moving_average.h"
#include "readouts.h"
#include "xps_error.h"
#include "xps_export.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelisa {

void XpsSession::say(const std::string& text) const {
    if (notify_)
        notify_(text);
}

void XpsSession::requireLoaded() const {
    if (!loaded())
        throw XpsError("No spectra loaded");
}

void XpsSession::open(const std::vector<std::string>& paths, InputFormat format) {
    if (paths.empty())
        return;
    VamasSeries vamas;
    TXPS xps = format == InputFormat::Sdp   ? readSdpFiles(paths)
               : format == InputFormat::Csv ? readCsvFiles(paths)
                                            : readVamasFiles(paths, vamas);
    for (TXPSdata& section : xps.Items) {
        findLowestHighest(section);
        RenderSection(section, section.Raw);
    }
    xps_ = std::move(xps);
    vamas_ = std::move(vamas);
    // A CSV series holds the rows of the last table only.
    files_ = format == InputFormat::Csv ? std::vector<std::string>{paths.back()} : paths;
    spectraFolder_ = folderOf(files_.front());
    PickPhase_ = false;
    straightEnabled_ = false;
    smoothDown_ = false;
    chartRows_.clear();
    squareMax_ = std::max(SQUARE_MIN, xps_.Items.back().Width / 2);
    square_ = std::clamp(square_, SQUARE_MIN, squareMax_);
    showSection(1);
}

void XpsSession::showSection(int n) {
    requireLoaded();
    if (n < 1 || n > xps_.Count())
        throw XpsError("There is no section " + std::to_string(n) + " (1 to " + std::to_string(xps_.Count()) +
                       ")");
    CurrentSection_ = n;
    shown_ = current().Picture;
    pickLine_ = {};
}

void XpsSession::smoothSection(TXPSdata& section) {
    if (smoothDown_) {
        section.Smoothed = movingAverage(section.Raw, section.Width, square_);
        section.DisplaysSmoothed = true;
    } else {
        section.DisplaysSmoothed = false;
    }
    RenderSection(section, section.Displayed());
}

void XpsSession::setSmooth(bool down) {
    requireLoaded();
    smoothDown_ = down;
    if (all_)
        for (TXPSdata& section : xps_.Items)
            smoothSection(section);
    else
        smoothSection(current());
    showSection(CurrentSection_);
}

void XpsSession::setSquareSize(int n) {
    const int maximum = loaded() ? squareMax_ : SQUARE_DEFAULT;
    if (n < SQUARE_MIN || n > maximum)
        throw XpsError("The moving average square size must lie between " + std::to_string(SQUARE_MIN) +
                       " and " + std::to_string(maximum));
    square_ = n;
    if (loaded() && smoothDown_) {
        TXPSdata& section = current();
        section.Smoothed = movingAverage(section.Raw, section.Width, square_);
        RenderSection(section, section.Displayed());
        showSection(CurrentSection_);
    }
}

void XpsSession::pickColumn(int column) {
    requireLoaded();
    TXPSdata& section = current();
    column = std::clamp(column, 0, std::max(section.Width - 1, 0));
    if (!PickPhase_) {
        section.PeakColumn = column;
        PickPhase_ = true;
        straightEnabled_ = false;
        shown_ = section.Picture;
        shown_.drawVerticalLine(column, BLUE);
        pickLine_ = {column, false};
        return;
    }
    section.HalfWidth = std::abs(section.PeakColumn - column);
    PickPhase_ = false;
    straightEnabled_ = true;
    RenderSection(section, section.Displayed());
    shown_ = section.Picture;
    shown_.drawVerticalLine(column, GREEN);
    pickLine_ = {column, true};
}

void XpsSession::straight() {
    requireLoaded();
    if (!straightEnabled_)
        throw XpsError("Straight needs a complete pick: double-click the peak, then the edge of its window");
    const bool leastSquares = method_ == PeakMethod::LeastSquares;
    TXPSdata& cur = current();
    // The shifts go row by row to the other sections: those of a VAMAS series may hold other rows.
    if (all_)
        for (int n = 1; n <= xps_.Count(); ++n)
            if (xps_.Items[n - 1].Rows != cur.Rows)
                throw XpsError("Section " + std::to_string(n) + " holds " +
                               std::to_string(xps_.Items[n - 1].Rows) + " rows, the shown section " +
                               std::to_string(cur.Rows) +
                               ": the shifts of its rows cannot be applied to it. No row was shifted.");
    const PeakSearchResult found = searchPeaks(cur, method_, notify_);
    // Convert for every target first, so that an error leaves every section as it was.
    std::vector<std::pair<int, PeakSearchResult>> plan;
    for (int n = 1; n <= xps_.Count(); ++n) {
        if (n == CurrentSection_)
            plan.emplace_back(n, found);
        else if (all_)
            plan.emplace_back(n, convertShifts(found, cur.EnergyStep, xps_.Items[n - 1].EnergyStep, n,
                                               xps_.Items[n - 1].Width, leastSquares));
    }
    for (const auto& [n, result] : plan) {
        const TXPSdata& target = xps_.Items[n - 1];
        const std::int64_t width = alignedWidth(result.Shifts, target.Width);
        if (width > std::numeric_limits<std::int32_t>::max())
            throw XpsError(
                "Section " + std::to_string(n) +
                " cannot grow any longer: its rows would exceed 2147483647 columns. No row was shifted.");
        // The exports give every column its energy: the added columns must keep one too.
        if (!std::isfinite(target.EnergyFirst + (static_cast<double>(width) - 1) * target.EnergyStep))
            throw XpsError("Section " + std::to_string(n) +
                           " cannot grow any longer: the energies of its columns would run beyond the range "
                           "of a number. No row was shifted.");
    }
    for (auto& [n, result] : plan)
        applyAlignment(xps_.Items[n - 1], result, leastSquares);
    straightEnabled_ = false;
    showSection(CurrentSection_);
}

void XpsSession::markRow(int row) {
    requireLoaded();
    if (row < 0 || row >= section().Rows)
        throw XpsError("There is no row " + std::to_string(row) + " (0 to " +
                       std::to_string(section().Rows - 1) + ")");
    if (!overlayRows_)
        chartRows_.clear();
    chartRows_.erase(std::remove(chartRows_.begin(), chartRows_.end(), row), chartRows_.end());
    chartRows_.push_back(row);
}

void XpsSession::setChartRow(int row) {
    if (row < 0) {
        chartRows_.clear();
        return;
    }
    if (std::find(chartRows_.begin(), chartRows_.end(), row) != chartRows_.end())
        return;
    if (chartRows_.empty())
        chartRows_.push_back(row);
    else
        chartRows_.back() = row;
}

void XpsSession::setOverlayRows(bool on) {
    overlayRows_ = on;
    if (!on && chartRows_.size() > 1)
        chartRows_.erase(chartRows_.begin(), chartRows_.end() - 1);
}

void XpsSession::saveTextFiles() {
    requireLoaded();
    if (vamas_.empty()) {
        saveTextTables(xps_, files_, spectraFolder_);
    } else {
        // One column per row of each section, named after its file and block.
        std::vector<std::vector<std::string>> names(vamas_.rows.size());
        for (std::size_t n = 0; n < names.size(); ++n)
            for (std::size_t r = 0; r < vamas_.rows[n].size(); ++r)
                names[n].push_back(
                    fileNameOf(vamas_.paths[vamas_.rows[n][r].file]) + " " +
                    vamas_.block(static_cast<int>(n), static_cast<int>(r))[vamas::BlockIdentifier]);
        saveTextTables(xps_, names, spectraFolder_);
    }
    say(TEXT_SAVED_MESSAGE);
}

void XpsSession::saveUnifit() {
    requireLoaded();
    saveUnifitFiles(xps_, spectraFolder_);
    say(UNIFIT_SAVED_MESSAGE);
}

std::string XpsSession::rowFileText(int row) const {
    if (!loaded())
        return "";
    if (!vamas_.empty())
        return vamasRowFileText(vamas_, CurrentSection_ - 1, row);
    return pelisa::rowFileText(files_, row);
}

std::string XpsSession::rowDescription(int row) const {
    return loaded() && !vamas_.empty() ? vamasRowDescription(vamas_, CurrentSection_ - 1, row) : "";
}

void XpsSession::saveVamas(const std::string& path) {
    requireLoaded();
    writeWholeFile(path, writeVamasSeries(xps_, vamas_, files_));
    say("Series saved to " + fileNameOf(path) + " as VAMAS");
}

void XpsSession::saveBitmap() {
    requireLoaded();
    writeBmp(shown_, joinPath(spectraFolder_, BITMAP_FILE_NAME));
    say(BITMAP_SAVED_MESSAGE);
}

} // namespace pelisa
