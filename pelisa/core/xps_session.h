// The state of one "XPS processing tool" window and every command it offers. The Qt
// window and the command-script interpreter both drive this object; neither holds
// state of its own beyond what it shows.
#pragma once

#include "peak_search.h"
#include "vamas_series.h"
#include "xps_data.h"
#include "xps_readers.h"

#include <string>
#include <vector>

namespace pelisa {

constexpr int SQUARE_MIN = 1;
constexpr int SQUARE_DEFAULT = 10;
constexpr const char* METHOD_NAMES[] = {"Maximum", "Stationary point", "Least squares"};

class XpsSession {
  public:
    // Receives the texts that the window shows in a message box without ending the command.
    void setNotify(Notify notify) { notify_ = std::move(notify); }
    const Notify& notify() const { return notify_; }

    // Reads the files as one series. On success every earlier section, pick, smoothing
    // and shift is replaced; on an error (XpsError) nothing already loaded changes.
    void open(const std::vector<std::string>& paths, InputFormat format);

    bool loaded() const { return xps_.Count() > 0; }
    const TXPS& xps() const { return xps_; }
    const TXPSdata& section() const { return xps_.Items[CurrentSection_ - 1]; }
    int CurrentSection() const { return CurrentSection_; }
    const std::vector<std::string>& files() const { return files_; }
    // The blocks of a series read from VAMAS files (empty for the other forms).
    const VamasSeries& vamas() const { return vamas_; }
    // "#File = ..." for a row of the shown section: the file, and for VAMAS the block too.
    std::string rowFileText(int row) const;
    // A VAMAS row's block: sample, date and time, technique, source and comment; empty otherwise.
    std::string rowDescription(int row) const;
    const std::string& spectraFolder() const { return spectraFolder_; }

    void showSection(int n); // 1-based

    // "Smooth" toggle, "SSquare" and "All".
    void setSmooth(bool down);
    bool smoothDown() const { return smoothDown_; }
    void setSquareSize(int n);
    int squareSize() const { return square_; }
    int squareMaximum() const { return squareMax_; }
    void setAll(bool all) { all_ = all; }
    bool all() const { return all_; }
    void setMethod(PeakMethod m) { method_ = m; }
    PeakMethod method() const { return method_; }

    // One double-click on the image at `column`: the first sets PeakColumn, the second
    // the half-width of the search window and enables "Straight".
    void pickColumn(int column);
    bool PickPhase() const { return PickPhase_; }
    bool straightEnabled() const { return straightEnabled_; }
    void straight();

    // The row under the right mouse button on the image becomes the one shown in the row
    // chart, or with "Overlay rows" joins the rows shown there (a row shown already moves to the
    // end). The window draws its red mark over the view while the button is held; the mark
    // never goes into the picture or its export.
    void markRow(int row);
    // The last row of the row chart follows the mouse while the right button is held (-1: no
    // row); a row that the chart shows already stays where it is.
    void setChartRow(int row);
    // Last row shown in the row chart, -1 for none.
    int chartRow() const { return chartRows_.empty() ? -1 : chartRows_.back(); }
    // The rows of the row chart in the order they were marked.
    const std::vector<int>& chartRows() const { return chartRows_; }
    // "Overlay rows"; turning it off leaves the last row alone in the chart.
    void setOverlayRows(bool on);
    bool overlayRows() const { return overlayRows_; }
    // The picture shown: the current section's picture with the pick line.
    const Image24& shownImage() const { return shown_; }
    // The pick line drawn on the shown picture: its column (-1 for none) and whether it is the
    // second pick (green, the edge of the search window) rather than the first (blue, the peak).
    struct PickLine {
        int column = -1;
        bool edge = false;
    };
    const PickLine& pickLine() const { return pickLine_; }

    // The exports, written to the folder of the opened spectra; each ends with its message.
    void saveTextFiles();
    void saveUnifit();
    void saveBitmap();
    // The shown rows of every section as one VAMAS file at `path` (any folder), then its message.
    void saveVamas(const std::string& path);

  private:
    TXPSdata& current() { return xps_.Items[CurrentSection_ - 1]; }
    void requireLoaded() const;
    void smoothSection(TXPSdata& section);
    void say(const std::string& text) const;

    TXPS xps_;
    std::vector<std::string> files_; // opened files whose rows are held, in row order
    VamasSeries vamas_;
    std::string spectraFolder_ = ".";
    int CurrentSection_ = 1;
    bool PickPhase_ = false;
    bool straightEnabled_ = false;
    bool smoothDown_ = false;
    int square_ = SQUARE_DEFAULT;
    int squareMax_ = SQUARE_DEFAULT;
    bool all_ = false;
    PeakMethod method_ = PeakMethod::LeastSquares;
    Image24 shown_;
    PickLine pickLine_;
    std::vector<int> chartRows_;
    bool overlayRows_ = false;
    Notify notify_;
};

} // namespace pelisa
