#include "depth_profile_window.h"

#include "chart_presenter.h"
#include "chart_tools.h"
#include "message_boxes.h"
#include "picture_files.h"
#include "qcp_chart.h"
#include "unsaved_work.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <qcustomplot.h>

namespace tofana {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The save dialog's types, in the order of its filter list.
const std::vector<std::pair<QString, SaveType>> SAVE_TYPES{{"Bitmap file  (*.bmp)", SaveType::Bitmap},
                                                           {"Data file  (*.dat)", SaveType::Data},
                                                           {"CSV (*.csv)", SaveType::Csv},
                                                           {"SVG picture (*.svg)", SaveType::Svg}};

} // namespace

TForm2::TForm2(Workbench& wb, QWidget* parent) : QMainWindow(parent, Qt::Window), wb_(wb) {
    setObjectName("TForm2");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Depth profile");
    setMinimumSize(400, 200);
    resize(640, 420);

    Depthchart = new QCustomPlot(this);
    Depthchart->setObjectName("Depthchart");
    chart_ = std::make_unique<desktop::QcpChart>(Depthchart);
    chart_->setPictureTitle("Depth Profile");
    Depthchart->plotLayout()->insertRow(0);
    QFont titleFont("Arial");
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    Depthchart->plotLayout()->addElement(0, 0, new QCPTextElement(Depthchart, "Depth Profile", titleFont));
    chart_->setAxisTitles("file #", "Counts");
    setCentralWidget(Depthchart);
    desktop::ChartToolOptions tools;
    tools.dataName = [this] { return dataName(); };
    tools.folder = [this] { return qs(wb_.currentFolder); };
    tools.pictureSuffix = "-depth";
    chartTools_ = new desktop::ChartTools(*chart_, this, tools);
    chartTools_->addReadoutTo(statusBar());
    buildMenus();
    showMessage_ = [this](const QString& text) { desktop::showWarning(this, text); };
    askUser_ = [this](const QString& text) {
        return QMessageBox::question(this, "Depth profile", text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

TForm2::~TForm2() = default;

// The first spectrum's file names the profiles' pictures and tables.
QString TForm2::dataName() const {
    return wb_.main.spectra.empty() ? QString() : qs(wb_.main.spectra.front().title);
}

void TForm2::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    auto add = [this](QMenu* menu, const QString& caption, const QString& name, const QKeySequence& keys,
                      void (TForm2::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(file, "&Save as...", "Saveas1", QKeySequence("Ctrl+S"), &TForm2::Saveas1Click);
    QAction* close1 = file->addAction("&Close");
    close1->setObjectName("Close1");
    close1->setShortcut(QKeySequence("Ctrl+X"));
    connect(close1, &QAction::triggered, this, &QWidget::close);

    buildEditMenu();
    QMenu* depth = menuBar()->addMenu("&Depth profiles");
    depth->menuAction()->setShortcut(QKeySequence("Ctrl+A"));
    // The alternative configuration puts the adds on Ctrl+A and has no "Show Noise".
    const bool alternative = wb_.options.currentFromFileName;
    add(depth, "&Add depth profile", "AddAnother", QKeySequence(alternative ? "Ctrl+A" : "Ctrl+D"),
        &TForm2::AddAnotherClick);
    add(depth, "Add &corrected depth profile", "Addcorrecteddepthprofile1",
        QKeySequence(alternative ? "Shift+Ctrl+A" : "Shift+Ctrl+D"), &TForm2::Addcorrecteddepthprofile1Click)
        ->setToolTip("Substract the background noise by linear interpolation");
    depth->setToolTipsVisible(true);
    depth->addSeparator();
    add(depth, "&Normalize", "Normalize1", QKeySequence("Ctrl+N"), &TForm2::Normalize1Click);
    add(depth, "Arithmetical a&verage", "Arithmeticalaverage1", QKeySequence("Ctrl+V"),
        &TForm2::Arithmeticalaverage1Click);
    Showlegend1 =
        add(depth, "Show &legend", "Showlegend1", QKeySequence("Ctrl+L"), &TForm2::Showlegend1Click);
    Showlegend1->setCheckable(true);
    add(depth, "Clear &graph", "Cleargraph1", QKeySequence(Qt::Key_Delete), &TForm2::Cleargraph1Click);
    add(depth, "Noise c&orrection", "Noisecorrection1", QKeySequence(), &TForm2::Noisecorrection1Click);
    if (!alternative)
        add(depth, "Show No&ise", "ShowNoise1", QKeySequence(), &TForm2::ShowNoise1Click);
    chartTools_->addTo(menuBar()->addMenu("C&hart"));
}

Outcome TForm2::FormShow() {
    const int before = wb_.main.depthWindowCount;
    const Outcome out = openDepthWindow(wb_, state_);
    open_ = wb_.main.depthWindowCount > before;
    undo_.start(wb_, state_); // the first profile is where Undo ends
    // The caption, then the series the profiles are made of.
    if (const std::string series = seriesName(wb_, true); open_ && !series.empty())
        setWindowTitle(qs("Depth profile \u2014 " + series));
    showProfiles();
    return out;
}

void TForm2::report(const Outcome& outcome) {
    for (const std::string& message : outcome.messages)
        showMessage_(qs(message));
}

void TForm2::showProfiles() {
    chart_->removeAllSeries();
    for (const DepthProfile& p : state_.profiles) {
        const int series = chart_->addSeries(p.title, p.colour);
        std::vector<double> x(p.points.size());
        for (std::size_t k = 0; k < x.size(); ++k)
            x[k] = static_cast<double>(k);
        chart_->setPoints(series, x, p.points);
        chart_->setLegendName(series, qs(depthLegendName(p)));
    }
    chart_->setLegendVisible(state_.legendVisible);
    Showlegend1->setChecked(state_.legendVisible);
    chart_->redraw(true);
}

void TForm2::addProfile(bool corrected) {
    const Outcome out = addDepthProfile(wb_, state_, corrected);
    if (corrected && !out.failed)
        emit backgroundDrawn(state_.backgroundLines);
    report(out);
    showProfiles();
    settleUndo(corrected ? STEP_ADD_CORRECTED : STEP_ADD_PROFILE);
}

void TForm2::AddAnotherClick() {
    addProfile(false);
}

void TForm2::Addcorrecteddepthprofile1Click() {
    addProfile(true);
}

void TForm2::Normalize1Click() {
    normalizeProfiles(state_);
    showProfiles();
    settleUndo(STEP_DEPTH_NORMALIZE);
}

void TForm2::Arithmeticalaverage1Click() {
    averageProfiles(wb_, state_);
    showProfiles();
    settleUndo(STEP_AVERAGE);
}

void TForm2::Showlegend1Click() {
    state_.legendVisible = !state_.legendVisible;
    showProfiles();
}

void TForm2::Cleargraph1Click() {
    if (unsavedProfiles(state_) && !askUser_("The depth profiles were not saved. Clear them anyway?"))
        return;
    clearProfiles(state_);
    showProfiles();
    settleUndo(STEP_CLEAR);
}

void TForm2::Noisecorrection1Click() {
    const Outcome out = noiseCorrection(wb_, state_);
    report(out);
    if (!out.failed)
        emit storeChanged();
}

void TForm2::ShowNoise1Click() {
    showNoise(state_);
    showProfiles();
    settleUndo(STEP_SHOW_NOISE);
}

void TForm2::Saveas1Click() {
    QStringList filters;
    for (const auto& [filter, type] : SAVE_TYPES)
        filters << filter;
    QFileDialog dialog(this, "Save as", qs(wb_.currentFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[2]);
    dialog.selectFile(desktop::proposedFileName(dataName(), "-depth", "csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const auto chosen = filters.indexOf(dialog.selectedNameFilter());
    saveAs(dialog.selectedFiles().front(),
           SAVE_TYPES[static_cast<std::size_t>(std::max<qsizetype>(chosen, 0))].second);
}

void TForm2::saveAs(const QString& path, SaveType type) {
    const PictureWriter writer = [this](const std::string& target, SaveType t) {
        return chart_->savePicture(target, t == SaveType::Svg ? desktop::PictureType::Svg
                                                              : desktop::PictureType::Bitmap);
    };
    const Outcome out = saveDepthProfiles(wb_, state_, path.toStdString(), type, writer);
    if (!out.failed)
        markProfilesSaved(state_);
    report(out);
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (open_ && !closingWithMain_ && unsavedProfiles(state_) &&
        !askUser_("The depth profiles were not saved. Close the window anyway?")) {
        event->ignore();
        return;
    }
    if (open_) {
        closeDepthWindow(wb_);
        open_ = false;
        emit closed();
    }
    event->accept();
}

} // namespace tofana
