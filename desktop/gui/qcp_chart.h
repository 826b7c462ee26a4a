#pragma once
// `desktop::Chart` over a QCustomPlot widget: one QCPGraph per series, data handed over sorted
// in one call per series (with adaptive sampling, so a thousand series of a thousand points
// stay responsive), wheel zoom and drag pan that the automatic ranges respect until
// `restoreAutomaticRanges` ("Automatic ranges"). Zoom and pan leave the widget's double-click
// signal to the window. A program extends it for its own items (see tofana's markers) through
// `plot()`.
#include "line_chart.h"

#include <QColor>
#include <QObject>

class QCustomPlot;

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
    // Puts the chart as drawn on the clipboard as a picture.
    void copyToClipboard();

  protected:
    // Drops the series not reused since `removeAllSeries` and rebuilds the legend; called before
    // every drawing.
    void prepare();

  private:
    void rescaleToData();
    void dropUnusedSeries();
    void rebuildLegend();
    QCustomPlot* plot_;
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
