#include "vank_chart.h"

#include <qcustomplot.h>

namespace vankimp {

QcpTitledChart::QcpTitledChart(QCustomPlot* plot) : desktop::QcpChart(plot) {
    plot->plotLayout()->insertRow(0);
    title_ = new QCPTextElement(plot, QString(), QFont("Arial", 12, QFont::Bold));
    plot->plotLayout()->addElement(0, 0, title_);
}

void QcpTitledChart::setTitle(const std::string& title) {
    title_->setText(QString::fromStdString(title));
}

desktop::Colour seriesColour(std::size_t n) {
    // 0x00BBGGRR: red, green, blue, orange, magenta, teal, brown, navy, olive, purple, grey, black.
    static const desktop::Colour palette[] = {0x0000E0, 0x00A000, 0xE00000, 0x0080FF, 0xC000C0, 0x808000,
                                              0x204080, 0x800000, 0x008080, 0x800080, 0x808080, 0x000000};
    return palette[n % std::size(palette)];
}

void showChart(TitledChart& chart, const ChartContent& content) {
    chart.setTitle(content.title);
    chart.setAxisTitles(content.bottomTitle, content.leftTitle);
    chart.setLegendVisible(content.legendVisible);
    chart.removeAllSeries();
    if (content.series) {
        const std::vector<std::string> names = legendNames(*content.series);
        for (std::size_t i = 0; i < content.series->size(); ++i) {
            const Series& s = (*content.series)[i];
            const int index = chart.addSeries(s.title, seriesColour(i));
            if (content.xScale == 1) {
                chart.setPoints(index, s.x, s.y);
            } else {
                std::vector<double> x(s.x);
                for (double& v : x)
                    v *= content.xScale;
                chart.setPoints(index, x, s.y);
            }
            if (auto* qcp = dynamic_cast<desktop::QcpChart*>(&chart))
                qcp->setLegendName(index, QString::fromStdString(names[i]));
        }
    }
    chart.redraw(true);
}

} // namespace vankimp
