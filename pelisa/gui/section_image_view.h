#pragma once
// The section image: the displayed rows of a section as a grey colour map on axes (binding
// energy across in eV, the files down) with a grey-scale bar of the intensities, the peak band
// and the pick line drawn over it; scaled to the window and zoomable (wheel, dragged rectangle,
// Ctrl+drag, Ctrl+0).
//
// `SectionImageView` itself is a transparent widget laid exactly over the map's plot area: its
// positions are the window's image positions, so that x / width and y / height are the share of
// the section in view across and down, as on a stretched picture. The red row mark is painted on
// it only while the right button is held; it is never part of the picture or its exports.
#include "xps_session.h"

#include <QImage>
#include <QWidget>

namespace desktop {
class ColourMapView;
}

namespace pelisa {

class SectionImageView : public QWidget {
    Q_OBJECT
  public:
    // The plot is made as a child of `parent`; this widget lies over its plot area.
    explicit SectionImageView(QWidget* parent = nullptr);
    // The plot with axes and grey-scale bar, to be placed in the window's layout.
    desktop::ColourMapView* plot() const { return plot_; }

    // Shows the displayed rows of `section` with its band and the pick line; `image` is the
    // picture of the session (what "SAVE bitmap file" writes).
    void showSection(const TXPSdata& section, const XpsSession::PickLine& pick, const QImage& image);
    void clearSection();
    const QImage& image() const { return image_; }
    bool rightButtonHeld() const { return rightHeld_; }

    // The section position under a position of this widget: column 0..Width and row 0..Rows
    // (fractions within a cell), however the view is zoomed.
    double columnPosition(double x) const;
    double rowPosition(double y) const;
    // The row the red mark is drawn on while the right button is held; -1 when none shows.
    int markedRow() const { return rightHeld_ ? markedRow_ : -1; }
    void setMarkedRow(int row);

  signals:
    void mouseMoved(QPointF position);
    void rightPressed(QPointF position);
    void doubleClicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    // The plot receives the user's mouse; these pass it on in this widget's positions.
    void move(QPointF position);
    void press(Qt::MouseButton button, QPointF position);
    void release(Qt::MouseButton button);
    void followPlotArea();
    // The y of this widget where row position `row` (0 .. Rows) lies.
    double yOfRowEdge(double row) const;

    desktop::ColourMapView* plot_;
    QImage image_;
    bool rightHeld_ = false;
    int markedRow_ = -1;
    double firstKey_ = 0;
    double keyPerColumn_ = 1;
};

// Scripts run without a window: the drawing of their pictures needs an application, made off
// screen at first use (it lives until the program ends).
void startScriptApplication();

// "save-image-view": the section image with its axes drawn off screen into a PNG or PDF file
// (XpsError when there is nothing to draw or the file cannot be written).
void writeSectionImageView(const XpsSession& session, const std::string& path, int width, int height);

} // namespace pelisa
