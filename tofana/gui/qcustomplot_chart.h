#pragma once
// The chart interface over a QCustomPlot widget: one QCPGraph per series, data handed over
// sorted in one call per series (with adaptive sampling, so a thousand spectra of 1024 channels
// stay responsive), wheel zoom and drag pan that the automatic ranges respect until restored.
#include "chart.h"

#include <QColor>
#include <QObject>

class QCustomPlot;
class QCPAbstractItem;

namespace tofana {

class QCustomPlotChart : public QObject, public Chart {
    Q_OBJECT
  public:
    explicit QCustomPlotChart(QCustomPlot* plot);
    QCustomPlot* plot() const { return plot_; }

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
    void setMarkers(const std::vector<VerticalMarker>& markers) override;
    double pixelToX(double px) const override;
    double pixelToY(double py) const override;
    void redraw(bool rescale) override;
    void restoreAutomaticRanges() override;
    bool savePicture(const std::string& path, SaveType type) override;

  private:
    void rescaleToData();
    void dropUnusedSeries();
    void rebuildLegend();
    void prepare();
    QCustomPlot* plot_;
    std::vector<QCPAbstractItem*> markerItems_;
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

} // namespace tofana
