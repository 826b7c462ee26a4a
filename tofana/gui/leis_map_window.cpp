#include "leis_map_window.h"

#include "colour_map_view.h"
#include "paths.h"
#include "qcp_chart.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tofana {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

constexpr double NO_VALUE = std::numeric_limits<double>::quiet_NaN();

// The first column of each file in the sputter map, and one past the last file's: each file but
// the last is widened to round(w x coefficient / smallest coefficient) columns.
std::vector<int> sputterColumnStarts(const Workbench& wb, const MapWindow& window) {
    const auto& coefficients = wb.tables.map.sputterCoefficients;
    double smallest = std::numeric_limits<double>::infinity();
    for (double c : coefficients)
        if (c > 0)
            smallest = std::min(smallest, c);
    std::vector<int> starts{0};
    for (std::size_t k = 0; k + 1 < coefficients.size() && std::isfinite(smallest); ++k)
        starts.push_back(starts.back() +
                         static_cast<int>(std::nearbyint(window.SWidth * coefficients[k] / smallest)));
    return starts;
}

// "Time of flight [ns]" as its name and unit.
void splitTitle(const std::string& title, QString& name, QString& unit) {
    const QString t = qs(title);
    const auto open = t.lastIndexOf('[');
    name = open > 0 ? t.left(open).trimmed() : t;
    unit = open > 0 ? t.mid(open + 1).chopped(t.endsWith(']') ? 1 : 0) : QString();
    if (name == "Channels")
        name = "Channel";
}

// The axis value of a picture row of the map: a channel's position on the x axis of the main
// chart, or in energy mode the electronvolt of that row.
double rowValue(const Workbench& wb, const MapWindow& window, int row) {
    const int n = wb.main.channelCount;
    const std::vector<double>& x = wb.main.xAxis;
    if (n < 1 || x.size() < static_cast<std::size_t>(n))
        return row;
    if (window.energyMode)
        return std::nearbyint(x[static_cast<std::size_t>(n - 1)]) + row * wb.tables.map.pixelStep;
    // (a map built by another window may have other rows than this window's channels)
    const int channel =
        std::clamp(window.sputter && wb.options.currentFromFileName ? row : n - 1 - row, 0, n - 1);
    return x[static_cast<std::size_t>(channel)];
}

QString rowTitle(const Workbench& wb, const MapWindow& window) {
    return window.energyMode ? QString("Energy [eV]") : qs(wb.controls.bottomAxisTitle);
}

} // namespace

void showMapInView(desktop::ColourMapView& view, const Workbench& wb, const MapWindow& window) {
    const MapTables& t = wb.tables.map;
    const GreyImage& image = t.mapImage;
    const int n = wb.main.channelCount;
    if (image.width <= 0 || image.height <= 0 || n < 1 ||
        wb.main.xAxis.size() < static_cast<std::size_t>(n)) {
        view.clearMap();
        return;
    }
    view.setAxisTitles(window.sputter ? "Column (each file widened by its sputter coefficient; ticks: # file)"
                                      : "# file",
                       rowTitle(wb, window), "Counts");
    // The picture's rows run downward; the axis shows its values rising upward either way.
    const double firstValue = rowValue(wb, window, 0);
    const double lastValue = rowValue(wb, window, image.height - 1);
    view.setRowsDownward(firstValue > lastValue);
    // The tables are shared with the other map windows and the spectra may have changed since
    // the map was made: a cell without a value behind it stays empty.
    auto at = [](const std::vector<double>& values, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)]
                                                                     : NO_VALUE;
    };
    auto rowOf = [](const std::vector<std::vector<double>>& rows, int i) -> const std::vector<double>* {
        return i >= 0 && static_cast<std::size_t>(i) < rows.size() ? &rows[static_cast<std::size_t>(i)]
                                                                   : nullptr;
    };
    std::function<double(int, int)> value;
    if (window.energyMode) {
        value = [&t, at, rowOf](int column, int row) {
            const auto* values = rowOf(t.mapValues, column);
            return values ? at(*values, row) : NO_VALUE;
        };
    } else if (window.sputter) {
        const bool channelDown = wb.options.currentFromFileName;
        value = [&t, n, channelDown, at, rowOf](int column, int row) {
            const auto* values = rowOf(t.mapValues, channelDown ? row : n - 1 - row);
            return values ? at(*values, column) : NO_VALUE;
        };
    } else {
        value = [&wb, n, at](int column, int row) {
            const auto& spectra = wb.main.spectra;
            return static_cast<std::size_t>(column) < spectra.size()
                       ? at(spectra[static_cast<std::size_t>(column)].counts, n - 1 - row)
                       : NO_VALUE;
        };
    }
    view.setData(image.width, image.height, 0, image.width - 1, firstValue, lastValue, value);
    view.setValueRange(0, t.mapMaximum);
    if (window.sputter) {
        // A tick at the first column of each file, labelled with its number, thinned to about
        // a dozen labels.
        QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
        const std::vector<int> starts = sputterColumnStarts(wb, window);
        const std::size_t every = std::max<std::size_t>(1, (starts.size() + 11) / 12);
        for (std::size_t k = 0; k < starts.size(); k += every)
            ticker->addTick(starts[k], QString::number(k));
        view.xAxis->setTicker(ticker);
    } else {
        desktop::useWholeNumberTicks(view.xAxis);
    }
    view.replot();
}

int fileOfMapColumn(const Workbench& wb, const MapWindow& window, int column) {
    const int files = static_cast<int>(wb.main.spectra.size());
    if (column < 0)
        return -1;
    if (!window.sputter || window.energyMode)
        return column < files ? column : -1;
    const std::vector<int> starts = sputterColumnStarts(wb, window);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
        if (column >= starts[k] && column < starts[k + 1])
            return static_cast<int>(k) < files ? static_cast<int>(k) : -1;
    return -1;
}

Outcome writeMapView(const Workbench& wb, const MapWindow& window, const std::string& path, int width,
                     int height) {
    Outcome out;
    const GreyImage& image = wb.tables.map.mapImage;
    if (image.width <= 0 || image.height <= 0)
        return out.fail("There is no map to draw");
    desktop::ColourMapView view;
    view.resize(width, height);
    showMapInView(view, wb, window);
    const std::string target = desktop::resolvePath(wb.currentFolder, path);
    if (!view.savePicture(qs(target), width, height))
        out.fail("Cannot write " + target);
    return out;
}

QImage mapToImage(const GreyImage& image) {
    if (image.width <= 0 || image.height <= 0)
        return {}; // a map without a single column (no sputter coefficient was read)
    QImage picture(image.width, image.height, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(picture.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                    static_cast<std::size_t>(image.width));
    return picture;
}

MapView::MapView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Only the rows in view are copied, so a tall map scrolls without delay.
    const int rows = std::min(height(), image_.height() - firstRow_);
    if (rows > 0)
        painter.drawImage(QPoint(0, 0), image_, QRect(0, firstRow_, image_.width(), rows));
}

void MapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseMoved(p.x(), p.y());
}

void MapView::wheelEvent(QWheelEvent* event) {
    // One notch (120 units) moves three rows, as in a list.
    emit wheelRows(-event->angleDelta().y() * 3 / 120);
    event->accept();
}

TForm5::TForm5(Workbench& wb, QWidget* parent) : QWidget(parent, Qt::Window), wb_(wb) {
    setObjectName("TForm5");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("LEIS map");
    resize(458, 353);

    Image1 = new desktop::ColourMapView(this);
    Image1->setObjectName("Image1");
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Image1->setMinimumSize(300, 200);
    auto* SAve1 = new QAction("Save as bitmap in its original size...", Image1);
    SAve1->setObjectName("SAve1");
    auto* SaveasCSVfile1 = new QAction("Save as CSV data file...", Image1);
    SaveasCSVfile1->setObjectName("SaveasCSVfile1");
    auto* SaveView1 = new QAction("Save view as picture (PNG, PDF)...", Image1);
    SaveView1->setObjectName("SaveView1");
    Image1->addAction(SAve1);
    Image1->addAction(SaveasCSVfile1);
    Image1->addAction(SaveView1);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setToolTip("Moves a zoomed map up and down");
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(Image1);
    top->addWidget(ScrollBar1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(32);
    CHsput = new QCheckBox("With sputter coeficients", Panel1);
    CHsput->setObjectName("CHsput");
    SWidth = new QSpinBox(Panel1);
    SWidth->setObjectName("SWidth");
    SWidth->setRange(1, 10);
    SWidth->setValue(1);
    SWidth->setSuffix(" columns");
    SWidth->setToolTip("Columns per unit of the relative sputter coefficient");
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 0, 4, 0);
    panelLayout->addWidget(CHsput);
    panelLayout->addWidget(new QLabel("Width:", Panel1));
    panelLayout->addWidget(SWidth);
    panelLayout->addStretch();

    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName("Chart1");
    Chart1->setFixedHeight(190);
    chart_ = std::make_unique<desktop::QcpChart>(Chart1);
    chart_->setAxisTitles("# file", "Sputter coeficient");
    chart_->setPictureTitle("KVEN data");
    // A small chart: titles and ticks in a smaller type, whole file numbers and few ticks, so
    // that nothing overlaps or is cut off.
    QFont small = font();
    small.setPixelSize(12);
    for (QCPAxis* axis : {Chart1->xAxis, Chart1->yAxis}) {
        axis->setLabelFont(small);
        axis->setTickLabelFont(small);
    }
    desktop::useWholeNumberTicks(Chart1->xAxis);
    Chart1->xAxis->ticker()->setTickCount(8);
    Chart1->yAxis->ticker()->setTickCount(4);
    Chart1->plotLayout()->insertRow(0);
    QFont titleFont = small;
    titleFont.setBold(true);
    Chart1->plotLayout()->addElement(0, 0, new QCPTextElement(Chart1, "KVEN data", titleFont));
    Chart1->hide();

    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {50, 50, 100, 100};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(StatusBar1);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(statusPanels_[i], i == 3 ? 1 : 0);
    }
    readout_ = new QLabel(StatusBar1);
    readout_->setObjectName("Readout");
    StatusBar1->addPermanentWidget(readout_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(Panel1);
    layout->addWidget(Chart1);
    layout->addWidget(StatusBar1);

    connect(CHsput, &QCheckBox::clicked, this, &TForm5::CHsputClick);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm5::ScrollBar1Change);
    connect(Image1, &desktop::ColourMapView::mouseAtCell, this,
            [this](bool inside, int column, int row, double, double) { viewMouseAt(inside, column, row); });
    connect(Image1, &desktop::ColourMapView::mouseLeftMap, readout_, &QLabel::clear);
    connect(Image1->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { updateScrollRange(); });
    connect(SAve1, &QAction::triggered, this, &TForm5::SAve1Click);
    connect(SaveasCSVfile1, &QAction::triggered, this, &TForm5::SaveasCSVfile1Click);
    connect(SaveView1, &QAction::triggered, this, &TForm5::SaveView1Click);
    showMessage_ = [this](const QString& text) { QMessageBox::information(this, "LEIS map", text); };
}

TForm5::~TForm5() = default;

void TForm5::report(const Outcome& outcome) {
    for (const std::string& message : outcome.messages)
        showMessage_(qs(message));
}

Outcome TForm5::FormShow() {
    const Outcome out = openMapWindow(wb_, state_);
    // The caption, then the series the map is made of.
    if (const std::string series = seriesName(wb_, false); !series.empty())
        setWindowTitle(QString::fromStdString("LEIS map \u2014 " + series));
    Panel1->setVisible(!state_.energyMode);
    fitToMap();
    showMap();
    return out;
}

void TForm5::fitToMap() {
    // The map is scaled into the view: the window takes a comfortable size within the screen.
    const int below =
        (Panel1->isVisible() ? Panel1->height() : 0) + (Chart1->isVisible() ? Chart1->height() : 0);
    QSize wanted(720, 460 + below);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(wanted);
}

void TForm5::showMap() {
    showMapInView(*Image1, wb_, state_);
    updateScrollRange();
    chart_->removeAllSeries();
    if (state_.sputter) {
        const int series = chart_->addSeries("Step", 0x0000FF);
        std::vector<double> x(state_.coefficientPoints.size());
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = static_cast<double>(n);
        chart_->setPoints(series, x, state_.coefficientPoints);
    }
    chart_->redraw(true);
    showStatus();
}

// Picture rows run from the top of the view down; the view may show them rising or falling.
void TForm5::updateScrollRange() {
    if (scrolling_)
        return;
    const int height = wb_.tables.map.mapImage.height;
    int first = 0, shown = height;
    if (Image1->hasMap() && height > 1) {
        const double a = Image1->yAxis->range().lower, b = Image1->yAxis->range().upper;
        const double v0 = rowValue(wb_, state_, 0), step = rowValue(wb_, state_, 1) - v0;
        if (step != 0) {
            const double r1 = (a - v0) / step, r2 = (b - v0) / step;
            first = static_cast<int>(std::floor(std::min(r1, r2) + 0.5));
            shown = static_cast<int>(std::ceil(std::abs(r2 - r1)));
        }
    }
    const int hidden = height - shown;
    QSignalBlocker block(ScrollBar1);
    // The scroll bar runs the way the view shows the picture's rows: downward when they fall in
    // value (channels), upward when they rise (the energy map, lowest energy in row 0).
    const bool rowsRise = height > 1 && rowValue(wb_, state_, 1) > rowValue(wb_, state_, 0);
    ScrollBar1->setInvertedAppearance(rowsRise);
    ScrollBar1->setInvertedControls(rowsRise);
    ScrollBar1->setEnabled(hidden > 0);
    ScrollBar1->setRange(0, std::max(0, hidden));
    ScrollBar1->setPageStep(std::max(1, shown));
    ScrollBar1->setValue(std::clamp(first, 0, std::max(0, hidden)));
    state_.scrollPosition = ScrollBar1->value();
}

void TForm5::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateScrollRange();
}

void TForm5::showStatus() {
    for (int i = 0; i < 4; ++i)
        statusPanels_[i]->setText(qs(state_.statusPanels[static_cast<std::size_t>(i)]));
}

void TForm5::CHsputClick() {
    state_.SWidth = SWidth->value();
    const Outcome out = setSputterMap(wb_, state_, CHsput->isChecked());
    Chart1->setVisible(state_.sputter);
    fitToMap();
    showMap();
    report(out);
}

// The scroll position is the first picture row in view: a zoomed map moves to show it.
void TForm5::ScrollBar1Change(int position) {
    state_.scrollPosition = position;
    const int height = wb_.tables.map.mapImage.height;
    if (!Image1->hasMap() || height < 2)
        return;
    const QCPRange range = Image1->yAxis->range();
    const double v0 = rowValue(wb_, state_, 0), step = rowValue(wb_, state_, 1) - v0;
    const double rows = range.size() / std::abs(step);
    const double from = v0 + (position - 0.5) * step, to = v0 + (position - 0.5 + rows) * step;
    scrolling_ = true;
    Image1->yAxis->setRange(std::min(from, to), std::max(from, to));
    Image1->replot();
    scrolling_ = false;
}

// Over the map the mouse names a picture column and row; the panels count rows from the
// scroll position, as the map scrolls under them.
void TForm5::viewMouseAt(bool inside, int column, int row) {
    if (!inside) {
        readout_->clear();
        return;
    }
    Image1MouseMove(column, row - state_.scrollPosition);
}

QString TForm5::readout() const {
    return readout_->text();
}

void TForm5::Image1MouseMove(int column, int row) {
    mapMouseMove(state_, column, row);
    showStatus();
    const int pictureRow = row + state_.scrollPosition;
    // The view holds the map this window drew, whichever map another window drew since.
    if (column < 0 || pictureRow < 0 || column >= Image1->columns() || pictureRow >= Image1->rows()) {
        readout_->clear();
        return;
    }
    QString name, unit;
    splitTitle(rowTitle(wb_, state_).toStdString(), name, unit);
    const int file = fileOfMapColumn(wb_, state_, column);
    const double value = Image1->cellValue(column, pictureRow);
    QString text = file >= 0 ? QString("File %1").arg(file) : QString("Column %1").arg(column);
    if (file >= 0 && !wb_.main.spectra[static_cast<std::size_t>(file)].title.empty())
        text += " (" + qs(wb_.main.spectra[static_cast<std::size_t>(file)].title) + ")";
    text += QString("   %1 %2").arg(name).arg(rowValue(wb_, state_, pictureRow), 0, 'g', 7);
    if (!unit.isEmpty())
        text += " " + unit;
    text += "   Counts " + (std::isnan(value) ? QString("-") : QString::number(value, 'g', 5));
    readout_->setText(text);
}

void TForm5::SAve1Click() {
    const QString path =
        QFileDialog::getSaveFileName(this, "Save as bitmap", qs(wb_.currentFolder), "Bitmap file (*.bmp)");
    if (path.isEmpty())
        return;
    saveBitmap(path.endsWith(".bmp", Qt::CaseInsensitive) ? path : path + ".bmp");
}

void TForm5::saveBitmap(const QString& path) {
    report(saveMapBitmap(wb_, path.toStdString()));
}

void TForm5::SaveView1Click() {
    // The proposed name comes from the first spectrum of the series.
    const std::string first = wb_.main.spectra.empty() ? std::string() : wb_.main.spectra.front().title;
    Image1->askAndSavePicture(qs(desktop::joinPath(
        wb_.currentFolder, (first.empty() ? "LEIS map" : first + " map") + std::string(".png"))));
}

void TForm5::SaveasCSVfile1Click() {
    std::string written;
    const Outcome out = saveMapCsv(wb_, state_, &written);
    report(out);
    if (!out.failed)
        statusPanels_[3]->setText(qs("Saved " + desktop::fileNameOf(written)));
}

} // namespace tofana
