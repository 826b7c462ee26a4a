#include "leis_map_window.h"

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

#include <cstring>

namespace tofana {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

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
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle("LEIS map");
    resize(458, 353);

    Image1 = new MapView(this);
    Image1->setObjectName("Image1");
    Image1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* SAve1 = new QAction("Save as bitmap in its original size...", Image1);
    SAve1->setObjectName("SAve1");
    auto* SaveasCSVfile1 = new QAction("Save as CSV data file...", Image1);
    SaveasCSVfile1->setObjectName("SaveasCSVfile1");
    Image1->addAction(SAve1);
    Image1->addAction(SaveasCSVfile1);
    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName("ScrollBar1");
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
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 0, 4, 0);
    panelLayout->addWidget(CHsput);
    panelLayout->addWidget(new QLabel("Width:", Panel1));
    panelLayout->addWidget(SWidth);
    panelLayout->addStretch();

    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName("Chart1");
    Chart1->setFixedHeight(125);
    chart_ = std::make_unique<desktop::QcpChart>(Chart1);
    chart_->setAxisTitles("# file", "Sputter coeficient");
    chart_->setPictureTitle("KVEN data");
    Chart1->plotLayout()->insertRow(0);
    Chart1->plotLayout()->addElement(0, 0, new QCPTextElement(Chart1, "KVEN data"));
    Chart1->hide();

    auto* StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {50, 50, 100, 100};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(StatusBar1);
        statusPanels_[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(statusPanels_[i], i == 3 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addWidget(Panel1);
    layout->addWidget(Chart1);
    layout->addWidget(StatusBar1);

    connect(CHsput, &QCheckBox::clicked, this, &TForm5::CHsputClick);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm5::ScrollBar1Change);
    connect(Image1, &MapView::mouseMoved, this, &TForm5::Image1MouseMove);
    connect(Image1, &MapView::wheelRows, this,
            [this](int rows) { ScrollBar1->setValue(ScrollBar1->value() + rows); });
    connect(SAve1, &QAction::triggered, this, &TForm5::SAve1Click);
    connect(SaveasCSVfile1, &QAction::triggered, this, &TForm5::SaveasCSVfile1Click);
    showMessage_ = [this](const QString& text) { QMessageBox::information(this, "LEIS map", text); };
}

TForm5::~TForm5() = default;

void TForm5::report(const Outcome& outcome) {
    for (const std::string& message : outcome.messages)
        showMessage_(qs(message));
}

Outcome TForm5::FormShow() {
    const Outcome out = openMapWindow(wb_, state_);
    Panel1->setVisible(!state_.energyMode);
    fitToMap();
    showMap();
    return out;
}

void TForm5::fitToMap() {
    const GreyImage& image = wb_.tables.map.mapImage;
    const int below =
        (Panel1->isVisible() ? Panel1->height() : 0) + (Chart1->isVisible() ? Chart1->height() : 0);
    QSize wanted(std::max(image.width + ScrollBar1->sizeHint().width(), 300), image.height + below + 24);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(wanted);
}

void TForm5::showMap() {
    const GreyImage& image = wb_.tables.map.mapImage;
    Image1->setImage(mapToImage(image));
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

void TForm5::updateScrollRange() {
    const int hidden = wb_.tables.map.mapImage.height - Image1->height();
    ScrollBar1->setEnabled(hidden > 0);
    ScrollBar1->setRange(0, std::max(0, hidden));
    ScrollBar1->setPageStep(std::max(1, Image1->height()));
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

void TForm5::ScrollBar1Change(int position) {
    state_.scrollPosition = position;
    Image1->setFirstRow(position);
}

void TForm5::Image1MouseMove(int column, int row) {
    mapMouseMove(state_, column, row);
    showStatus();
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

void TForm5::SaveasCSVfile1Click() {
    std::string written;
    const Outcome out = saveMapCsv(wb_, state_, &written);
    report(out);
    if (!out.failed)
        statusPanels_[3]->setText(qs("Saved " + desktop::fileNameOf(written)));
}

} // namespace tofana
