#include "section_image_view.h"

#include "colour_map_view.h"
#include "xps_error.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <limits>

namespace pelisa {

namespace {

// In script mode standard error carries only the commands' messages: Qt's notes about the
// off-screen platform are left out, its errors are not.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Draws the section into `plot`; returns the binding energy of column position 0 and the change
// per column (the read-outs' energies: the first energy at the left edge of the section, the last
// at its right edge). Without an energy range the axis counts columns.
std::pair<double, double> drawSection(desktop::ColourMapView& plot, const TXPSdata& s,
                                      const XpsSession::PickLine& pick) {
    plot.clearItems();
    double first = s.EnergyFirst, perColumn = -(s.EnergyFirst - s.EnergyLast) / std::max(s.Width, 1);
    const bool energies = std::isfinite(first) && std::isfinite(perColumn) && perColumn != 0;
    if (!energies) {
        first = 0;
        perColumn = 1;
    }
    auto key = [&](double column) { return first + perColumn * column; };
    plot.setAxisTitles(energies ? "Binding energy [eV]" : "Column", "# file", "Intensity");
    desktop::useWholeNumberTicks(plot.yAxis);
    plot.setRowsDownward(true);
    const Tpole& rows = s.Displayed();
    plot.setData(s.Width, s.Rows, key(0.5), key(s.Width - 0.5), 0, s.Rows - 1, [&rows](int column, int row) {
        const auto& values = rows[static_cast<std::size_t>(row)];
        return static_cast<std::size_t>(column) < values.size() ? values[static_cast<std::size_t>(column)]
                                                                : std::numeric_limits<double>::quiet_NaN();
    });
    plot.setValueRange(s.Lowest, s.Highest);
    auto verticalBand = [&](double fromColumn, double toColumn, const QPen& pen, const QBrush& brush) {
        auto* rect = new QCPItemRect(&plot);
        rect->topLeft->setCoords(key(fromColumn), -0.5);
        rect->bottomRight->setCoords(key(toColumn), s.Rows - 0.5);
        rect->setPen(pen);
        rect->setBrush(brush);
        rect->setClipToAxisRect(true);
    };
    if (s.HalfWidth > 0) // the peak band of the picture, magenta over the grey
        verticalBand(s.PeakColumn - s.HalfWidth, s.PeakColumn + s.HalfWidth, Qt::NoPen,
                     QColor(255, 0, 255, 70));
    if (pick.column >= 0) {
        // At least a pixel wide, however narrow a column is drawn.
        const QColor colour = pick.edge ? QColor(0, 200, 0) : QColor(0, 0, 255);
        verticalBand(pick.column, pick.column + 1, QPen(colour, 1), colour);
    }
    plot.replot();
    return {first, perColumn};
}

} // namespace

SectionImageView::SectionImageView(QWidget* parent)
    : QWidget(nullptr), plot_(new desktop::ColourMapView(parent)) {
    setParent(plot_);
    setObjectName("Image1");
    plot_->setObjectName("SectionPlot");
    plot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plot_->setMinimumHeight(150);
    // The right button marks rows: no pop-up menu on the image.
    plot_->setContextMenuPolicy(Qt::NoContextMenu);
    // The user's mouse reaches the plot (zoom), which hands it on in this widget's positions.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(true);
    connect(plot_, &QCustomPlot::afterReplot, this, &SectionImageView::followPlotArea);
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { move(e->position() - pos()); });
    connect(plot_, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* e) { press(e->button(), e->position() - pos()); });
    connect(plot_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) { release(e->button()); });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton && geometry().contains(e->position().toPoint()))
            emit doubleClicked();
    });
}

void SectionImageView::followPlotArea() {
    setGeometry(plot_->axisRect()->rect());
    update();
}

void SectionImageView::showSection(const TXPSdata& section, const XpsSession::PickLine& pick,
                                   const QImage& image) {
    image_ = image;
    std::tie(firstKey_, keyPerColumn_) = drawSection(*plot_, section, pick);
    followPlotArea();
}

void SectionImageView::clearSection() {
    image_ = QImage();
    plot_->clearItems();
    plot_->clearMap();
}

// The share of this widget's width or height gives the share of the axis range; the axes draw
// their ranges over exactly this widget's area.
double SectionImageView::columnPosition(double x) const {
    const QCPRange r = plot_->xAxis->range();
    const double f = x / std::max(width(), 1);
    const double key = plot_->xAxis->rangeReversed() ? r.upper - f * r.size() : r.lower + f * r.size();
    return (key - firstKey_) / keyPerColumn_;
}

double SectionImageView::rowPosition(double y) const {
    const QCPRange r = plot_->yAxis->range();
    const double f = y / std::max(height(), 1);
    return (plot_->yAxis->rangeReversed() ? r.lower + f * r.size() : r.upper - f * r.size()) + 0.5;
}

double SectionImageView::yOfRowEdge(double row) const {
    const QCPRange r = plot_->yAxis->range();
    const double value = row - 0.5;
    const double f =
        plot_->yAxis->rangeReversed() ? (value - r.lower) / r.size() : (r.upper - value) / r.size();
    return f * height();
}

void SectionImageView::setMarkedRow(int row) {
    markedRow_ = row;
    update();
}

void SectionImageView::paintEvent(QPaintEvent*) {
    const int row = markedRow();
    if (row < 0)
        return;
    const double top = yOfRowEdge(row), bottom = yOfRowEdge(row + 1);
    const double height = std::max(2.0, std::abs(bottom - top));
    QPainter p(this);
    p.fillRect(QRectF(0, (top + bottom - height) / 2, width(), height), QColor(255, 0, 0));
}

void SectionImageView::move(QPointF position) {
    if (rect().contains(position.toPoint()))
        emit mouseMoved(position);
}

void SectionImageView::press(Qt::MouseButton button, QPointF position) {
    if (button != Qt::RightButton || !rect().contains(position.toPoint()))
        return;
    rightHeld_ = true;
    emit rightPressed(position);
}

void SectionImageView::release(Qt::MouseButton button) {
    if (button != Qt::RightButton)
        return;
    rightHeld_ = false;
    update(); // the mark goes with the button
}

void SectionImageView::mouseMoveEvent(QMouseEvent* e) {
    move(e->position());
    e->accept();
}

void SectionImageView::mousePressEvent(QMouseEvent* e) {
    press(e->button(), e->position());
    e->accept();
}

void SectionImageView::mouseReleaseEvent(QMouseEvent* e) {
    release(e->button());
    e->accept();
}

void SectionImageView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit doubleClicked();
    e->accept();
}

void startScriptApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtNotes);
    static int argc = 1;
    static char name[] = "pelisa";
    static char* argv[] = {name, nullptr};
    static QApplication* offscreen = new QApplication(argc, argv);
    Q_UNUSED(offscreen);
}

void writeSectionImageView(const XpsSession& session, const std::string& path, int width, int height) {
    if (!session.loaded())
        throw XpsError("No spectra loaded");
    startScriptApplication();
    desktop::ColourMapView plot;
    plot.resize(width, height);
    drawSection(plot, session.section(), session.pickLine());
    if (!plot.savePicture(QString::fromStdString(path), width, height))
        throw XpsError("Cannot write " + path);
}

} // namespace pelisa
