#include "qcustomplot_chart.h"

#include <qcustomplot.h>

namespace tofana {

static QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QCustomPlotChart::QCustomPlotChart(QCustomPlot* plot) : desktop::QcpChart(plot) {
    setPictureTitle("Tofana");
}

static Qt::PenStyle penStyle(LineStyle style) {
    switch (style) {
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

void QCustomPlotChart::setMarkers(const std::vector<VerticalMarker>& markers) {
    for (QCPAbstractItem* item : markerItems_)
        plot()->removeItem(item);
    markerItems_.clear();
    for (const VerticalMarker& m : markers) {
        auto* line = new QCPItemStraightLine(plot());
        line->point1->setCoords(m.x, 0);
        line->point2->setCoords(m.x, 1);
        line->setPen(QPen(toQColor(m.colour), m.width, penStyle(m.style)));
        line->setClipToAxisRect(true);
        markerItems_.push_back(line);
        if (m.label.empty())
            continue;
        auto* text = new QCPItemText(plot());
        text->position->setTypeX(QCPItemPosition::ptPlotCoords);
        text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        text->position->setCoords(m.x, 0);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setPadding(QMargins(10, 10, 0, 0));
        QFont font("Arial");
        font.setPixelSize(20);
        font.setBold(m.bold);
        font.setItalic(m.italic);
        text->setFont(font);
        text->setColor(toQColor(m.colour));
        text->setText(qs(m.label));
        text->setClipToAxisRect(true);
        markerItems_.push_back(text);
    }
}

void QCustomPlotChart::setOverlayLines(const std::vector<Segment>& lines) {
    for (QCPAbstractItem* item : overlayItems_)
        plot()->removeItem(item);
    overlayItems_.clear();
    for (const Segment& s : lines) {
        auto* line = new QCPItemLine(plot());
        line->start->setCoords(s.x1, s.y1);
        line->end->setCoords(s.x2, s.y2);
        line->setPen(QPen(toQColor(s.colour), 1));
        line->setClipToAxisRect(true);
        overlayItems_.push_back(line);
    }
}

} // namespace tofana
