#pragma once
// `desktop::Chart` over a QCustomPlot widget: one QCPGraph per series, data handed over sorted
// in one call per series (with adaptive sampling, so a thousand series of a thousand points
// stay responsive), and the handling scientists expect of a chart, which the automatic ranges
// respect until `restoreAutomaticRanges` ("Automatic ranges"):
// - the wheel over the plot zooms both axes, over an axis that axis only; a left drag pans;
// - a rectangle dragged with the right button zooms into it; a right click without a drag asks
//   for the chart's context menu (`contextMenuRequested`, see chart_tools.h);
// - the position under the mouse is read out in axis names and units (`readoutChanged`).
// Zoom and pan leave the widget's double-click signal to the window. A program extends it for
// its own items (see tofana's markers) through `plot()`.
#include "line_chart.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <vector>

class QCustomPlot;
class QMouseEvent;
class QRubberBand;

namespace desktop {

class QcpChart : public QObject, public virtual Chart {
    Q_OBJECT
  public:
    // Takes over the appearance of `plot` (axis title font, hidden legend) and follows its ranges.
    explicit QcpChart(QCustomPlot* plot);
    QCustomPlot* plot() const { return plot_; }

    // Wheel zoom and drag pan on (the default) or off.
    void setZoomAndPan(bool enabled);
    // The title written into SVG pictures.
    void setPictureTitle(const QString& title) { pictureTitle_ = title; }
    const QString& pictureTitle() const { return pictureTitle_; }
    // Shows the legend by itself whenever from 2 to `maxSeries` named series are visible (0:
    // only when the program asks for it, the default).
    void setAutomaticLegend(int maxSeries);
    // The text of a series in the legend when it should say more than the series title (which
    // tables and tests keep); until the next `addSeries` of that index.
    void setLegendName(int series, const QString& name);

    // The ranges the user chose ("Axis ranges...", a box zoom): kept until the automatic ranges
    // are restored. A reversed pair is taken in order.
    void setUserRanges(double xFrom, double xTo, double yFrom, double yTo);
    // Shows `lower` .. `upper` on the bottom axis as the program asks (another view it lines up
    // with), not as a zoom of the user's.
    void setBottomRange(double lower, double upper);
    // Zooms into a rectangle of widget pixels (what a right-button drag does); false when it is
    // too small or outside the plot area.
    bool zoomToPixels(const QRectF& rect);
    // True after a zoom, pan or range the user chose, until the automatic ranges return.
    bool userZoomed() const { return userZoomed_; }

    // The read-out of a widget pixel: "Energy 1523.4 eV   Counts 4606", names and units taken
    // from the axis titles ("Energy [eV]") unless set here; empty outside the plot area.
    QString readoutAt(QPointF pixel) const;
    void setReadoutNames(const QString& bottom, const QString& left);

    void removeAllSeries() override;
    int addSeries(const std::string& title, Colour colour) override;
    void setPoints(int series, const std::vector<double>& x, const std::vector<double>& y) override;
    void setSeriesVisible(int series, bool visible) override;
    void setSeriesColour(int series, Colour colour) override;
    void setLineWidth(int width) override;
    void setAxisTitles(const std::string& bottom, const std::string& left) override;
    void setLogarithmicLeftAxis(bool logarithmic) override;
    void setBottomMaximum(bool automatic, double maximum) override;
    void setLegendVisible(bool visible) override;
    double pixelToX(double px) const override;
    double pixelToY(double py) const override;
    void redraw(bool rescale) override;
    void restoreAutomaticRanges() override;
    bool savePicture(const std::string& path, PictureType type) override;
    // Saves the chart drawn at an explicit size in pixels.
    bool savePicture(const std::string& path, PictureType type, int width, int height);
    // Puts the chart as drawn on the clipboard as a picture and its data shown as tab-separated
    // text (the series named as in the legend).
    void copyToClipboard();

  signals:
    // The read-out under the mouse, and an empty text when the mouse leaves the plot.
    void readoutChanged(const QString& text);
    // A right click without a drag, at a global screen position.
    void contextMenuRequested(const QPoint& globalPosition);
    // The ranges changed by the user (zoom, pan, dialog).
    void userRangesChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Drops the series not reused since `removeAllSeries` and rebuilds the legend; called before
    // every drawing.
    void prepare();

  private:
    void rescaleToData();
    void dropUnusedSeries();
    void rebuildLegend();
    QString legendText(int series) const;
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    QCustomPlot* plot_;
    QString readoutNames_[2];
    QPointer<QRubberBand> band_;
    QPoint zoomStart_;
    bool boxZooming_ = false;
    std::vector<QString> legendNames_;
    int automaticLegend_ = 0;
    bool programLegend_ = false;
    QString pictureTitle_;
    int lineWidth_ = 1;
    bool bottomAutoMax_ = true;
    double bottomMax_ = 0;
    bool userZoomed_ = false;
    bool settingRange_ = false;
    int seriesInUse_ = 0;
    bool legendDirty_ = true;
};

// A QColor of a 0x00BBGGRR colour, and back.
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

} // namespace desktop
