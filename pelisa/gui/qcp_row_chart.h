#pragma once

#include "row_chart.h"

#include <QObject>
#include <QString>

#include <memory>

class QCustomPlot;
class QCPTextElement;

namespace desktop {
class ChartTools;
class QcpChart;
} // namespace desktop

namespace pelisa {

// RowChart drawn by the desktop programs' QCustomPlot chart, a full chart like the others: the
// rows on the binding energy axis in eV against the intensity, titled with the section and the
// rows, a legend once several rows are overlaid; zoom, "Axis ranges...", Ctrl+0, the logarithmic
// value axis, "Save picture..." and Ctrl+C in its context menu (the short-cuts while it has the
// focus). Lined up with the section image, it draws point i under the centre of column i, with
// the plot area exactly below the image's and the same energies shown: zooming or moving either
// energy axis moves the other.
class QcpRowChart : public RowChart {
  public:
    explicit QcpRowChart(QWidget* parent = nullptr);
    ~QcpRowChart() override;
    QWidget* widget() override;
    void clear() override;
    void showRow(const std::vector<double>& values) override;
    void showRows(const std::vector<ChartRowData>& rows, const std::string& title) override;
    const std::vector<double>& values() const override { return values_; }
    double xAtPixel(double px) const override;
    void setEnergyRange(double first, double last) override;
    void lineUpWith(desktop::ColourMapView* image) override;
    void setPictureName(const std::string& dataName, const std::string& folder) override;
    void addContextAction(QAction* action) override;

    desktop::QcpChart& chart() { return *chart_; }
    desktop::ChartTools& tools() { return *tools_; }
    QString title() const;
    // Sets the margins of the plot area so that it lies exactly under the image's.
    void lineUp();

    // The energy of column position c (0 .. size): first + c * (last - first) / size, as the image
    // draws its columns; the position itself without energies.
    double keyOfColumn(double column) const;

  private:
    void followImage();
    void drawRows(const std::vector<ChartRowData>& rows);

    QCustomPlot* plot_;
    desktop::QcpChart* chart_;             // owned by plot_
    desktop::ChartTools* tools_ = nullptr; // owned by plot_
    std::unique_ptr<QObject> context_;     // of the handlers that use this chart
    QCPTextElement* title_ = nullptr;
    desktop::ColourMapView* image_ = nullptr;
    std::vector<double> values_;
    double first_ = 0, last_ = 0;
    QString dataName_, folder_;
    bool following_ = false;
    bool liningUp_ = false;
    bool lineUpQueued_ = false;
};

class XpsSession;
// The rows of the session's row chart, named for the legend.
std::vector<ChartRowData> chartRowData(const XpsSession& session);
// "save-row-chart": the row chart as the window shows it, drawn off screen into a PNG, PDF, SVG or
// BMP file of the whole section's energies (XpsError when no row is shown or the file cannot be
// written).
void writeRowChartPicture(const XpsSession& session, const std::string& path, int width, int height);

} // namespace pelisa
