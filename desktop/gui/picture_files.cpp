#include "picture_files.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QSvgGenerator>

namespace desktop {

bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title) {
    const QString file = QString::fromStdString(path);
    // Scale 1: exactly width x height pixels, whatever the device pixel ratio of the screen.
    if (type == PictureType::Bitmap)
        return plot.saveBmp(file, width, height, 1.0);
    QSvgGenerator generator;
    generator.setFileName(file);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(title);
    QCPPainter painter;
    if (!painter.begin(&generator))
        return false;
    plot.toPainter(&painter, width, height);
    return painter.end();
}

void copyChartToClipboard(QCustomPlot& plot) {
    QApplication::clipboard()->setPixmap(plot.toPixmap());
}

} // namespace desktop
