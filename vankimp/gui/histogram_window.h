#pragma once
// The histogram window "Histogram": the direction map of the particle table on axes, iota
// across and zeta up in degrees, grey for the cell values with a grey-scale bar and a note of the
// cells drawn black at the chosen "Darkness"; zoomable, with a read-out of the cell under the
// mouse. Saved as the BMP picture of the cells, as the CSV table of the raw cells, or as a PNG
// or PDF picture of the view with its axes. The cells live in the session's one grid, shared by
// every histogram window.
#include "histogram_window_state.h"
#include "session.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace desktop {
class ColourMapView;
}

namespace vankimp {

// The cells of the latest "OK" in `grid` drawn into `view` as `w` painted them: white for an
// empty cell to black where the grey level reaches 0.
void showDirectionMap(desktop::ColourMapView& view, const HistGrid& grid, const HistogramWindowState& w);
// The number of cells of the picture drawn black (grey level 0) and its note for the window.
int saturatedCells(const GreyMap& map);
QString saturationNote(const HistogramWindowState& w);
// "map-save-view": the map with axes drawn off screen into a PNG or PDF file.
bool writeDirectionMapView(const HistGrid& grid, const HistogramWindowState& w, const std::string& path,
                           int width, int height);

class Tuhly : public QWidget {
    Q_OBJECT
  public:
    Tuhly(Session& session, QWidget* parent);

    HistogramWindowState& state() { return state_; }
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }

    void Button1Click(); // "OK"
    void savePicture(const QString& path);
    void saveCsv(const QString& path);
    desktop::ColourMapView* view() const { return Image1; }
    QLabel* saturationLabel() const { return saturation_; }
    QLabel* readoutLabel() const { return readout_; }

  private:
    void Button2Click();  // "Save as picture..."
    void BSaveClick();    // "Save as CSV..."
    void saveViewClick(); // "Save view (PNG, PDF)..."
    void mouseAtCell(bool inside, int column, int row);

    Session& session_;
    HistogramWindowState state_;
    std::function<void(const QString&)> showMessage_;
    QSpinBox* SSize = nullptr;
    QSpinBox* Contrast = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* saveView_ = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* saturation_ = nullptr;
    QLabel* readout_ = nullptr;
    desktop::ColourMapView* Image1 = nullptr;
};

} // namespace vankimp
