#pragma once
// The window "LEIS map": the map picture of the core shown in a scrolled view with a mouse
// read-out, the sputter controls with their coefficient chart, and the two saves of its pop-up
// menu.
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
class QcpChart;
}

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

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The scroll bar reaches the last row of the picture with the view's height in view.
    void updateScrollRange();
    void showMap();
    // The window takes the size of the picture, as far as the screen allows.
    void fitToMap();
    void showStatus();
    void report(const Outcome& outcome);

    Workbench& wb_;
    MapWindow state_;
    MapView* Image1 = nullptr;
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

} // namespace tofana
