#pragma once
// The window "LEIS map": the map of the core drawn on axes (file number across, channel, time of
// flight or energy up) with a grey-scale bar of the counts, zoomable, with a mouse read-out, the
// sputter controls with their coefficient chart, and the saves of its pop-up menu: the picture
// in its original size, the values as CSV, and the view with its axes as PNG or PDF.
#include "leis_map.h"
#include "workbench.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QCustomPlot;
class QLabel;
class QScrollBar;
class QSpinBox;

namespace desktop {
class ColourMapView;
class QcpChart;
} // namespace desktop

namespace tofana {

// Draws the rows of the map picture from the scroll position on, and reports the mouse.
class MapView : public QWidget {
    Q_OBJECT
  public:
    explicit MapView(QWidget* parent);
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }
    void setFirstRow(int row) {
        firstRow_ = row;
        update();
    }

  signals:
    void mouseMoved(int column, int row);
    // The wheel turned over the map by `rows` (down is positive).
    void wheelRows(int rows);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QImage image_;
    int firstRow_ = 0;
};

class TForm5 : public QWidget {
    Q_OBJECT
  public:
    TForm5(Workbench& wb, QWidget* parent);
    ~TForm5() override;
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }
    // Builds and shows the map of the current spectra.
    Outcome FormShow();
    const MapWindow& state() const { return state_; }

    void CHsputClick();
    void ScrollBar1Change(int position);
    void Image1MouseMove(int column, int row);
    void SAve1Click();
    void SaveasCSVfile1Click();
    void saveBitmap(const QString& path);
    // "Save view as picture...": the map with its axes and grey-scale bar as PNG or PDF.
    void SaveView1Click();
    desktop::ColourMapView* view() const { return Image1; }
    // The read-out of the cell under the mouse: file, axis value with its unit, and the value.
    QString readout() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The scroll bar follows the rows of the picture in view and moves the view when zoomed.
    void updateScrollRange();
    void viewMouseAt(bool inside, int column, int row);
    void showMap();
    // The window takes the size of the picture, as far as the screen allows.
    void fitToMap();
    void showStatus();
    void report(const Outcome& outcome);

    Workbench& wb_;
    MapWindow state_;
    desktop::ColourMapView* Image1 = nullptr;
    QLabel* readout_ = nullptr;
    bool scrolling_ = false;
    QScrollBar* ScrollBar1 = nullptr;
    QWidget* Panel1 = nullptr;
    QCheckBox* CHsput = nullptr;
    QSpinBox* SWidth = nullptr;
    QCustomPlot* Chart1 = nullptr;
    std::unique_ptr<desktop::QcpChart> chart_;
    QLabel* statusPanels_[4] = {};
    std::function<void(const QString&)> showMessage_;
};

// The map picture as a grey image for the screen.
QImage mapToImage(const GreyImage& image);

// Draws the map of the shared tables into `view`: its values on a grey scale from 0 to the
// maximum, with axes titled by the kind of map that `window` shows.
void showMapInView(desktop::ColourMapView& view, const Workbench& wb, const MapWindow& window);
// The file (spectrum) under a column of the map's picture, -1 for none.
int fileOfMapColumn(const Workbench& wb, const MapWindow& window, int column);
// "map-save-view": the view with axes drawn off screen into a PNG or PDF file.
Outcome writeMapView(const Workbench& wb, const MapWindow& window, const std::string& path, int width,
                     int height);

} // namespace tofana
