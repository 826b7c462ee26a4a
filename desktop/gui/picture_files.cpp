#include "picture_files.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace desktop {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// An axis' coordinate as it runs across the plot: its logarithm on a logarithmic axis.
struct AxisScale {
    bool logarithmic = false;
    double to(double v) const {
        if (!logarithmic)
            return v;
        return v > 0 ? std::log10(v) : NaN;
    }
    double from(double u) const { return logarithmic ? std::pow(10.0, u) : u; }
};

// Cuts the segment (x0, y0)-(x1, y1) to the rectangle; false when nothing of it lies inside. `end`
// tells whether the segment's own end point was kept.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& box, bool& end) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, x0 - box.left()) || !edge(dx, box.right() - x0) || !edge(-dy, y0 - box.top()) ||
        !edge(dy, box.bottom() - y0))
        return false;
    end = t1 == 1;
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 = x0 + t0 * dx;
    y0 = y0 + t0 * dy;
    return true;
}

// The line of a graph cut at the edges of the ranges shown, with a gap (a point without a value)
// wherever it leaves them. Vector pictures need this: their writers ignore the painter's clipping,
// so a zoomed line would run on over the axes and the page.
QSharedPointer<QCPGraphDataContainer> clippedData(const QCPGraph& graph) {
    const AxisScale kx{graph.keyAxis()->scaleType() == QCPAxis::stLogarithmic};
    const AxisScale vy{graph.valueAxis()->scaleType() == QCPAxis::stLogarithmic};
    const QCPRange keys = graph.keyAxis()->range(), values = graph.valueAxis()->range();
    // (left, top) to (right, bottom) of QRectF are read as (low key, low value) to (high, high).
    const QRectF box(QPointF(kx.to(keys.lower), vy.to(values.lower)),
                     QPointF(kx.to(keys.upper), vy.to(values.upper)));
    QVector<QCPGraphData> points;
    const auto data = graph.data();
    const bool lines = graph.lineStyle() != QCPGraph::lsNone;
    bool open = false; // the last point kept ends a line that goes on
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        if (!lines || data->size() == 1) {
            if (keys.contains(it->key) && values.contains(it->value))
                points.append(*it);
            continue;
        }
        if (it == data->constBegin())
            continue;
        const auto before = std::prev(it);
        double x0 = kx.to(before->key), y0 = vy.to(before->value), x1 = kx.to(it->key), y1 = vy.to(it->value);
        bool end = false;
        if (std::isnan(x0 + y0 + x1 + y1) || !clipSegment(x0, y0, x1, y1, box, end)) {
            open = false;
            continue;
        }
        if (!open) {
            if (!points.isEmpty())
                points.append(QCPGraphData(kx.from(x0), NaN));
            points.append(QCPGraphData(kx.from(x0), vy.from(y0)));
        }
        points.append(QCPGraphData(kx.from(x1), vy.from(y1)));
        open = end;
    }
    auto clipped = QSharedPointer<QCPGraphDataContainer>::create();
    clipped->set(points, true);
    return clipped;
}

// Draws the plot into a vector picture, its lines cut at the axes and the texts that belong inside
// them (labels of lines) left out where they stand beyond.
void drawClipped(QCustomPlot& plot, QCPPainter& painter, int width, int height) {
    std::vector<std::pair<QCPGraph*, QSharedPointer<QCPGraphDataContainer>>> kept;
    for (int i = 0; i < plot.graphCount(); ++i) {
        QCPGraph* graph = plot.graph(i);
        if (!graph->visible())
            continue;
        kept.emplace_back(graph, graph->data());
        graph->setData(clippedData(*graph));
    }
    std::vector<QCPItemText*> hidden;
    for (int i = 0; i < plot.itemCount(); ++i) {
        auto* text = qobject_cast<QCPItemText*>(plot.item(i));
        if (text && text->visible() && text->clipToAxisRect() && text->clipAxisRect() &&
            !QRectF(text->clipAxisRect()->rect()).contains(text->position->pixelPosition())) {
            text->setVisible(false);
            hidden.push_back(text);
        }
    }
    plot.toPainter(&painter, width, height);
    for (auto& [graph, data] : kept)
        graph->setData(data);
    for (QCPItemText* text : hidden)
        text->setVisible(true);
}

} // namespace

bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title) {
    const QString file = QString::fromStdString(path);
    // Fonts given in points come out as large against the picture as on the screen and in PNG
    // pictures: the vector pictures are drawn at the screen's resolution.
    const int dpi = plot.logicalDpiX();
    switch (type) {
    case PictureType::Bitmap:
        // Scale 1: exactly width x height pixels, whatever the device pixel ratio of the screen.
        return plot.saveBmp(file, width, height, 1.0);
    case PictureType::Png:
        return plot.savePng(file, width, height, 1.0);
    case PictureType::Pdf: {
        // A page of width x height points. Images (the maps) are kept without lossy compression.
        QPdfWriter writer(file);
        writer.setResolution(dpi);
        writer.setCreator(QApplication::applicationName());
        writer.setTitle(title);
        if (!writer.setPageLayout(QPageLayout(
                QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                QPageLayout::Portrait, QMarginsF(0, 0, 0, 0))))
            return false;
        QCPPainter painter;
        if (!painter.begin(&writer))
            return false;
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        // Cosmetic pens stay one device pixel wide at any zoom of the reader.
        painter.setMode(QCPPainter::pmNonCosmetic);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setWindow(0, 0, width, height);
        drawClipped(plot, painter, width, height);
        return painter.end();
    }
    case PictureType::Svg:
        break;
    }
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(dpi);
    generator.setTitle(title);
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    drawClipped(plot, painter, width, height);
    return painter.end();
}

QString chartDataText(const QCustomPlot& plot, const std::vector<QString>& names) {
    const QCPRange shown = plot.xAxis->range();
    struct Column {
        QString name;
        QVector<double> x, y;
    };
    std::vector<Column> columns;
    for (int i = 0; i < plot.graphCount(); ++i) {
        const QCPGraph* graph = plot.graph(i);
        if (!graph->visible())
            continue;
        Column c;
        c.name = static_cast<std::size_t>(i) < names.size() && !names[static_cast<std::size_t>(i)].isEmpty()
                     ? names[static_cast<std::size_t>(i)]
                     : graph->name();
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it)
            if (shown.contains(it->key)) {
                c.x.append(it->key);
                c.y.append(it->value);
            }
        columns.push_back(std::move(c));
    }
    if (columns.empty())
        return {};
    auto number = [](double v) { return std::isnan(v) ? QString() : QString::number(v, 'g', 12); };
    const QString xName = plot.xAxis->label().isEmpty() ? QStringLiteral("x") : plot.xAxis->label();
    bool oneAxis = true; // every series has the same x values: one x column
    for (const Column& c : columns)
        oneAxis = oneAxis && c.x == columns.front().x;
    QStringList header;
    std::size_t rows = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!oneAxis || i == 0)
            header << xName;
        header << columns[i].name;
        rows = std::max(rows, static_cast<std::size_t>(columns[i].x.size()));
    }
    QString text = header.join('\t') + '\n';
    for (std::size_t r = 0; r < rows; ++r) {
        QStringList cells;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            const bool has = r < static_cast<std::size_t>(c.x.size());
            const auto at = static_cast<qsizetype>(r);
            if (!oneAxis || i == 0)
                cells << (has ? number(c.x[at]) : QString());
            cells << (has ? number(c.y[at]) : QString());
        }
        text += cells.join('\t') + '\n';
    }
    return text;
}

void copyChartToClipboard(QCustomPlot& plot, const std::vector<QString>& names) {
    auto* data = new QMimeData;
    data->setImageData(plot.toPixmap().toImage());
    data->setText(chartDataText(plot, names));
    QApplication::clipboard()->setMimeData(data);
}

std::optional<PictureType> pictureTypeOfName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "bmp")
        return PictureType::Bitmap;
    if (suffix == "png")
        return PictureType::Png;
    if (suffix == "svg")
        return PictureType::Svg;
    if (suffix == "pdf")
        return PictureType::Pdf;
    return std::nullopt;
}

QString proposedFileName(const QString& dataName, const QString& suffix, const QString& extension,
                         const QString& fallback) {
    QString base = QFileInfo(dataName.trimmed()).completeBaseName();
    for (QChar& c : base)
        if (!(c.isLetterOrNumber() || c == '-' || c == '_' || c == '.'))
            c = '_';
    if (base.isEmpty())
        base = fallback;
    return base + suffix + (extension.isEmpty() ? QString() : "." + extension);
}

} // namespace desktop
