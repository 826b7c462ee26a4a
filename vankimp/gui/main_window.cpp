#include "main_window.h"

#include "angle_window.h"
#include "chart_pictures.h"
#include "chart_tools.h"
#include "convention_pictures.h"
#include "discard_question.h"
#include "help_menu.h"
#include "histogram_window.h"
#include "message_boxes.h"
#include "picture_files.h"
#include "recent_files.h"
#include "saving.h"
#include "settings_ranges.h"
#include "window_placement.h"

#include "command_start.h"
#include "wheel_guard.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vankimp {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A row of two spin boxes "min - max".
QWidget* pair(QSpinBox* min, QSpinBox* max) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(min);
    row->addWidget(new QLabel("-"));
    row->addWidget(max);
    return w;
}

// A secondary window opened beside the main window, or where it hides the least of it.
void showBeside(QWidget* window, const std::vector<QRect>& keepVisible) {
    desktop::placeBeside(window, window->parentWidget() ? window->parentWidget()->window() : nullptr,
                         keepVisible);
    window->show();
}

QPushButton* questionButton(QWidget* parent, const std::function<void()>& open) {
    auto* b = new QPushButton("?", parent);
    b->setFixedWidth(28);
    QObject::connect(b, &QPushButton::clicked, parent, open);
    return b;
}

} // namespace

TForm1::TForm1(RunOptions options, QWidget* parent) : QMainWindow(parent) {
    desktop::guardWheelOnInputs();
    desktop::cleanVectorsBeforeCommands();
    session_.main.options = options;
    setObjectName("Form1");
    setAcceptDrops(true);
    showMessage_ = [this](const QString& text) { desktop::showWarning(this, text); };
    showError_ = [this](const QString& text) { desktop::showError(this, text); };
    askClose_ = [this] {
        switch (desktop::askAboutUnsaved(this, CLOSE_QUESTION)) {
        case desktop::UnsavedAnswer::Save:
            return saveBeforeClosing();
        case desktop::UnsavedAnswer::Discard:
            return true;
        case desktop::UnsavedAnswer::Cancel:
            break;
        }
        return false;
    };
    // Enter keeps the chart.
    askReplace_ = [this] { return desktop::askToDiscard(this, "VANKImp", REPLACE_QUESTION, "&Replace"); };
    askClear_ = [this](const QString& text) {
        return desktop::askToDiscard(this, "VANKImp", text, "C&lear");
    };

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    auto* scroll = new QScrollArea;
    scroll->setWidget(buildSettings());
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(330);
    scroll->setObjectName("Settings");
    // The buttons stay in view below the settings, whatever the height of the screen.
    auto* left = new QVBoxLayout;
    left->addWidget(scroll, 1);
    left->addWidget(buttonsPanel_);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    plot_ = new QCustomPlot;
    plot_->setObjectName("Chart1");
    plot_->setMinimumSize(500, 350);
    chart_ = std::make_unique<QcpTitledChart>(plot_);
    chart_->setAutomaticLegend(LEGEND_SERIES);
    desktop::ChartToolOptions tools;
    tools.dataName = [this] { return dataName_; };
    chartTools_ = new desktop::ChartTools(*chart_, this, tools);
    chartTools_->addReadoutTo(statusBar());
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { Chart1MouseMove(e->position()); });
    right->addWidget(plot_, 1);
    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel("A.E.:"));
    Label6 = new QLabel;
    Label6->setObjectName("Label6");
    Label6->setMinimumWidth(90);
    status->addWidget(Label6);
    Xcor = new QLabel("X");
    Xcor->setMinimumWidth(80);
    Ycor = new QLabel("Y");
    Ycor->setMinimumWidth(80);
    status->addWidget(Xcor);
    status->addWidget(Ycor);
    Gauge1 = new QProgressBar;
    Gauge1->setRange(0, 100);
    Gauge1->setVisible(false);
    status->addWidget(Gauge1, 1);
    status->addStretch();
    right->addLayout(status);
    layout->addLayout(right, 1);
    setCentralWidget(central);
    buildMenus();
    resize(1240, 740);
    desktop::fitToScreen(this);
    showState();
}

TForm1::~TForm1() = default;

QSpinBox* TForm1::spin(int min, int max, int step, int value) {
    auto* s = new QSpinBox;
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setValue(value);
    connect(s, &QSpinBox::valueChanged, this, &TForm1::updateCone);
    return s;
}

QWidget* TForm1::buildSettings() {
    const SpectrumSettings d;
    auto* w = new QWidget;
    auto* column = new QVBoxLayout(w);

    auto* spectrum = new QGroupBox("Energy spectrum");
    auto* form = new QFormLayout(spectrum);
    EnergyStepSpinEdit =
        spin(ENERGY_STEP_RANGE.min, ENERGY_STEP_RANGE.max, ENERGY_STEP_RANGE.step, d.EnergyStep);
    EnergyStepSpinEdit->setObjectName("EnergyStepSpinEdit");
    form->addRow("Energy/depth step:", EnergyStepSpinEdit);
    Edit1 = new QLineEdit(qs(d.MaxEnergyText));
    Edit1->setObjectName("Edit1");
    auto* maxEnergy = new QWidget;
    auto* maxEnergyRow = new QHBoxLayout(maxEnergy);
    maxEnergyRow->setContentsMargins(0, 0, 0, 0);
    maxEnergyRow->addWidget(Edit1);
    maxEnergyRow->addWidget(new QLabel("eV"));
    form->addRow("Max energy:", maxEnergy);
    CheckBox1 = new QCheckBox("Layer thickness:");
    CheckBox1->setObjectName("CheckBox1");
    Thickness = spin(THICKNESS_RANGE.min, THICKNESS_RANGE.max, THICKNESS_RANGE.step, d.Thickness);
    Thickness->setObjectName("Thickness");
    Thickness->setToolTip("Filter particles originated in this thickness [0.1*A]");
    Thickness->setSuffix(" \u00d7 0.1 \u00c5");
    EnergyStepSpinEdit->setSuffix(" eV | 0.01 \u00c5");
    EnergyStepSpinEdit->setToolTip(
        "The bin width: eV for an energy spectrum, 0.01 \u00c5 for the depth profile");
    form->addRow(CheckBox1, Thickness);
    column->addWidget(spectrum);
    column->addWidget(buildBox());
    column->addWidget(buildCone());

    buttonsPanel_ = new QWidget;
    buttonsPanel_->setFixedWidth(330);
    auto* panel = new QVBoxLayout(buttonsPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    EnergySpectrumButton = new QPushButton("Energy spectrum");
    EnergySpectrumButton->setObjectName("EnergySpectrumButton");
    EnergySpectrumButton->setDefault(true);
    connect(EnergySpectrumButton, &QPushButton::clicked, this, &TForm1::EnergySpectrumButtonClick);
    // The window's default button: Enter anywhere in the window presses it.
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                &TForm1::EnergySpectrumButtonClick);
    panel->addWidget(EnergySpectrumButton);
    auto* buttons = new QGridLayout;
    const auto button = [&](const char* caption, const char* name, void (TForm1::*handler)(), int r, int c) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b, r, c);
        return b;
    };
    button("ChartClear", "ChartClear", &TForm1::ChartClearClick, 0, 0);
    button("Del. Spec.", "Button1", &TForm1::Button1Click, 0, 1);
    button("&Angle spectra", "Button2", &TForm1::Button2Click, 1, 0);
    Button4 = button("H&istogram", "Button4", &TForm1::Button4Click, 1, 1);
    Button3 = button("Depth profile", "Button3", &TForm1::Button3Click, 2, 0);
    auto* exit = new QPushButton("Exit");
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(exit, 2, 1);
    panel->addLayout(buttons);
    column->addStretch();
    return w;
}

QGroupBox* TForm1::buildBox() {
    const SpectrumSettings d;
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    RadioButton1 = new QRadioButton("Directional cosines");
    RadioButton1->setObjectName("RadioButton1");
    RadioButton1->setChecked(true);
    RadioButton1->setAutoExclusive(false);
    auto* head = new QHBoxLayout;
    head->addWidget(RadioButton1);
    head->addWidget(questionButton(this, [this] { showBeside(new TFPict(this), keptInView()); }));
    form->addRow(head);
    const auto angle = [this](int v) { return spin(ANGLE_RANGE.min, ANGLE_RANGE.max, ANGLE_RANGE.step, v); };
    MinCosXSpinEdit = angle(d.MinCosX);
    MaxCosXSpinEdit = angle(d.MaxCosX);
    MinCosYSpinEdit = angle(d.MinCosY);
    MaxCosYSpinEdit = angle(d.MaxCosY);
    MinCosZSpinEdit = angle(d.MinCosZ);
    MaxCosZSpinEdit = angle(d.MaxCosZ);
    form->addRow("Alpha [deg]:", pair(MinCosXSpinEdit, MaxCosXSpinEdit));
    form->addRow("Beta [deg]:", pair(MinCosYSpinEdit, MaxCosYSpinEdit));
    form->addRow("Gamma [deg]:", pair(MinCosZSpinEdit, MaxCosZSpinEdit));
    return box;
}

QGroupBox* TForm1::buildCone() {
    const SpectrumSettings d;
    auto* box = new QGroupBox;
    auto* form = new QFormLayout(box);
    RadioButton2 = new QRadioButton("Cone");
    RadioButton2->setObjectName("RadioButton2");
    RadioButton2->setAutoExclusive(false);
    auto* head = new QHBoxLayout;
    head->addWidget(RadioButton2);
    head->addStretch();
    head->addWidget(questionButton(this, [this] { showBeside(new TFCone(this), keptInView()); }));
    head->addWidget(questionButton(this, [this] { showBeside(new TFcone2(this), keptInView()); }));
    form->addRow(head);
    // The two radio buttons sit in different boxes: choosing one clears the other.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        RadioButton1->setChecked(true);
        RadioButton2->setChecked(false);
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        RadioButton2->setChecked(true);
        RadioButton1->setChecked(false);
    });
    const auto angle = [this](int v) { return spin(ANGLE_RANGE.min, ANGLE_RANGE.max, ANGLE_RANGE.step, v); };
    Detekce = spin(DETEKCE_RANGE.min, DETEKCE_RANGE.max, DETEKCE_RANGE.step, d.Detekce);
    Detekce->setObjectName("Detekce");
    form->addRow("delta:", Detekce);

    const auto speed = [this](const char* text, const char* name, const char* hint) {
        auto* b = new QToolButton;
        b->setText(text);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setCheckable(true);
        connect(b, &QToolButton::toggled, this, &TForm1::updateCone);
        return b;
    };
    SpeedButton2 = speed("α β", "SpeedButton2", "Detector direction by Alpha and Beta");
    SpeedButton1 = speed("ζ ι", "SpeedButton1", "Detector direction by Zéta and Iota");
    SpeedButton3 = speed("η θ ψ", "SpeedButton3", "Detector direction by Eta, Theta and Psí");
    SpeedButton1->setChecked(true);
    auto* group = new QButtonGroup(box);
    group->setExclusive(true);
    for (QToolButton* b : {SpeedButton2, SpeedButton1, SpeedButton3})
        group->addButton(b);

    CosX = angle(d.CosX);
    CosY = angle(d.CosY);
    CosZ = angle(0);
    CosZ->setReadOnly(true);
    CosZ->setButtonSymbols(QAbstractSpinBox::NoButtons);
    form->addRow(SpeedButton2, new QLabel);
    form->addRow("Alpha:", CosX);
    form->addRow("Beta:", CosY);
    form->addRow("Gamma:", CosZ);
    Theta = spin(ZETA_RANGE.min, ZETA_RANGE.max, ZETA_RANGE.step, d.Theta);
    Fi = angle(d.Fi);
    form->addRow(SpeedButton1, new QLabel);
    form->addRow("Zéta:", Theta);
    form->addRow("Iota:", Fi);
    Seta = angle(d.Seta);
    Szeta = angle(d.Szeta);
    Spsi = angle(d.Spsi);
    form->addRow(SpeedButton3, new QLabel);
    form->addRow("Eta:", Seta);
    form->addRow("Theta:", Szeta);
    form->addRow("Psí:", Spsi);
    for (QSpinBox* s : {Detekce, CosX, CosY, CosZ, Theta, Fi, Seta, Szeta, Spsi})
        s->setSuffix("\u00b0");
    return box;
}

void TForm1::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open...", this, &TForm1::Open1Click);
    open->setShortcut(QKeySequence::Open);
    auto* recent = new QMenu("Recent &files", file);
    file->addMenu(recent);
    recentFiles_ = new desktop::RecentFiles("vankimp", recent, this);
    connect(recentFiles_, &desktop::RecentFiles::chosen, this, &TForm1::importPaths);
    QAction* save = file->addAction("&Save as..", this, &TForm1::Save1Click);
    save->setShortcut(QKeySequence::Save);
    file->addSeparator();
    file->addAction("E&xit", this, &QWidget::close);
    buildEditMenu();
    QMenu* chart = menuBar()->addMenu("&Chart");
    chartTools_->copyAction()->setShortcut(QKeySequence::Copy);
    addAction(chartTools_->copyAction());
    chartTools_->addTo(chart);
    QMenu* options = menuBar()->addMenu("&Options");
    multiFile_ = options->addAction("&Multi-file mode");
    multiFile_->setCheckable(true);
    multiFile_->setChecked(session_.main.options.multiFile);
    connect(multiFile_, &QAction::toggled, this, [this](bool on) { session_.main.options.multiFile = on; });
    quietCone_ = options->addAction("&Quiet cone mode");
    quietCone_->setCheckable(true);
    quietCone_->setChecked(session_.main.options.quietCone);
    connect(quietCone_, &QAction::toggled, this, [this](bool on) { session_.main.options.quietCone = on; });
    desktop::addHelpMenu(this, {"VANKImp", "vankimp", VANKIMP_VERSION,
                                "Energy, angle and depth spectra of simulated particle lists, filtered by "
                                "direction."});
}

void TForm1::readSettings() {
    SpectrumSettings& s = session_.main.settings;
    s.EnergyStep = EnergyStepSpinEdit->value();
    s.MaxEnergyText = Edit1->text().toStdString();
    s.thicknessFilter = CheckBox1->isChecked();
    s.Thickness = Thickness->value();
    s.mode = RadioButton2->isChecked() ? FilterMode::Cone : FilterMode::DirectionalCosines;
    s.MinCosX = MinCosXSpinEdit->value();
    s.MaxCosX = MaxCosXSpinEdit->value();
    s.MinCosY = MinCosYSpinEdit->value();
    s.MaxCosY = MaxCosYSpinEdit->value();
    s.MinCosZ = MinCosZSpinEdit->value();
    s.MaxCosZ = MaxCosZSpinEdit->value();
    s.Detekce = Detekce->value();
    s.CosX = CosX->value();
    s.CosY = CosY->value();
    s.Theta = Theta->value();
    s.Fi = Fi->value();
    s.Seta = Seta->value();
    s.Szeta = Szeta->value();
    s.Spsi = Spsi->value();
    s.coneInput = SpeedButton2->isChecked()   ? ConeInput::AlphaBeta
                  : SpeedButton3->isChecked() ? ConeInput::Rotation
                                              : ConeInput::ZetaIota;
}

void TForm1::updateCone() {
    if (!Spsi || !SpeedButton3)
        return; // still building the controls
    readSettings();
    updateCosZ(session_.main);
    CosZ->setValue(static_cast<int>(session_.main.CosZ));
}

void TForm1::showState() {
    const MainState& m = session_.main;
    // The caption of the import, then the file it came from.
    setWindowTitle(qs(m.caption) +
                   (dataName_.isEmpty() ? QString() : " \u2014 " + QFileInfo(dataName_).fileName()));
    Label6->setText(qs(m.averageEnergy));
    Xcor->setText(qs(m.Xcor));
    Ycor->setText(qs(m.Ycor));
    Button3->setEnabled(m.imported);
    Button4->setEnabled(m.imported);
    CosZ->setValue(static_cast<int>(m.CosZ));
    showChart(*chart_, mainChartContent(m));
}

// What a secondary window must not cover: the settings, the buttons and the chart's legend.
std::vector<QRect> TForm1::keptInView() const {
    return {desktop::screenRect(findChild<QWidget*>("Settings")), desktop::screenRect(buttonsPanel_),
            desktop::legendRect(plot_)};
}

bool TForm1::saveBeforeClosing() {
    Save1Click();
    return !closeNeedsQuestion(session_.main);
}

void TForm1::report(const Outcome& out, const std::function<void(const QString&)>& showError) {
    for (const std::string& m : out.messages)
        showMessage_(qs(m));
    if (out.error)
        showError(qs(*out.error));
}

void TForm1::Open1Click() {
    const QString filter = "VANK output files (*.txt)";
    QStringList paths;
    if (session_.main.options.multiFile)
        paths = QFileDialog::getOpenFileNames(this, "Open", QString(), filter);
    else if (const QString path = QFileDialog::getOpenFileName(this, "Open", QString(), filter);
             !path.isEmpty())
        paths << path;
    if (!paths.isEmpty())
        importPaths(paths);
}

void TForm1::importPaths(const QStringList& paths) {
    if (importing_ || (importNeedsQuestion(session_.main) && !askReplace_()))
        return;
    importing_ = true;
    readSettings();
    std::vector<std::string> files;
    for (const QString& p : paths)
        files.push_back(p.toStdString());
    // The window stays responsive during a long import but takes no other command meanwhile.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    Gauge1->setValue(0);
    Gauge1->setVisible(true);
    const Outcome out = importFiles(session_.main, files, [this](ImportPhase phase, int percent) {
        if (phase == ImportPhase::Parsing)
            Gauge1->setValue(percent);
        QApplication::processEvents();
    });
    Gauge1->setVisible(false);
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    importing_ = false;
    // The title and the proposed names follow the table, which a failed import leaves as it was.
    if (out.ok()) {
        dataName_ = paths.front();
        recentFiles_->add(paths);
    } else {
        recentFiles_->remove(paths);
    }
    showState();
    settleUndo(STEP_OPEN);
    report(out, showError_);
}

void TForm1::Save1Click() {
    QString selected;
    const QString proposed = desktop::proposedFileName(
        dataName_, session_.main.mode == ChartMode::DepthMode ? "-depth" : "", "csv");
    QString path = QFileDialog::getSaveFileName(
        this, "Save as", proposed, "CSV file (*.csv);;Bitmap file (*.bmp);;SVG picture (*.svg)", &selected);
    if (path.isEmpty())
        return;
    if (!saveKindOf(path.toStdString()))
        path += selected.contains("bmp") ? ".bmp" : selected.contains("svg") ? ".svg" : ".csv";
    saveAs(path);
}

void TForm1::saveAs(const QString& path) {
    const auto kind = saveKindOf(path.toStdString());
    if (!kind)
        return;
    const ChartPicture picture = [this](const std::string& file, desktop::PictureType type) {
        return chart_->savePicture(file, type);
    };
    report(saveMainChart(session_.main, path.toStdString(), *kind, picture), showMessage_);
}

void TForm1::EnergySpectrumButtonClick() {
    if (importing_)
        return;
    readSettings();
    const Outcome out = energySpectrumCommand(session_.main);
    showState();
    settleUndo(STEP_ENERGY_SPECTRUM);
    report(out, showMessage_);
}

void TForm1::ChartClearClick() {
    if (clearNeedsQuestion(session_.main) && !askClear_(qs(clearQuestion(session_.main))))
        return;
    chartClear(session_.main);
    showState();
    settleUndo(STEP_CLEAR);
}

void TForm1::Button1Click() {
    deleteLastSpectrum(session_.main);
    showState();
    settleUndo(STEP_DELETE);
}

// A window on the particle table: its caption, then the file the table came from.
void TForm1::nameAfterData(QWidget* window) const {
    if (!dataName_.isEmpty())
        window->setWindowTitle(window->windowTitle() + " \u2014 " + QFileInfo(dataName_).fileName());
}

void TForm1::Button2Click() {
    auto* w = new TFangle(session_, this);
    nameAfterData(w);
    showBeside(w, keptInView());
}

void TForm1::Button3Click() {
    if (!session_.main.imported || (depthProfileNeedsQuestion(session_.main) && !askReplace_()))
        return;
    readSettings();
    const Outcome out = depthProfileCommand(session_.main);
    showState();
    settleUndo(STEP_DEPTH_PROFILE);
    report(out, showMessage_);
}

void TForm1::Button4Click() {
    if (!session_.main.imported)
        return;
    auto* w = new Tuhly(session_, this);
    nameAfterData(w);
    showBeside(w, keptInView());
}

void TForm1::Chart1MouseMove(const QPointF& pixel) {
    MainState& m = session_.main;
    if (!m.ChartActive)
        return;
    mouseReadout(m, chart_->pixelToX(pixel.x()), chart_->pixelToY(pixel.y()));
    Xcor->setText(qs(m.Xcor));
    Ycor->setText(qs(m.Ycor));
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (importing_) {
        event->ignore();
        return;
    }
    if (closeNeedsQuestion(session_.main) && !askClose_()) {
        event->ignore();
        return;
    }
    // The angle windows go with the main window: each asks about its own unsaved spectra.
    for (TFangle* angles : findChildren<TFangle*>(QString(), Qt::FindDirectChildrenOnly))
        if (angles->isVisible() && !angles->close()) {
            event->ignore();
            return;
        }
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    importPaths(paths);
}

} // namespace vankimp
