#include "picture_files.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QSvgGenerator>

namespace desktop {

bool saveChartPicture(QCustomPlot& plot, const std::string& path, PictureType type, int width, int height,
                      const QString& title) {
    const QString file = QString::fromStdString(path);
    switch (type) {
    case PictureType::Bitmap:
        // Scale 1: exactly width x height pixels, whatever the device pixel ratio of the screen.
        return plot.saveBmp(file, width, height, 1.0);
    case PictureType::Png:
        return plot.savePng(file, width, height, 1.0);
    case PictureType::Pdf:
        // Cosmetic pens stay one device pixel wide at any zoom of the reader.
        return plot.savePdf(file, width, height, QCP::epNoCosmetic, QApplication::applicationName(), title);
    case PictureType::Svg:
        break;
    }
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
