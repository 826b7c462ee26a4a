#include "main_window.h"

#include "arithmetic.h"
#include "chart_presenter.h"
#include "chart_tools.h"
#include "depth_profile_window.h"
#include "help_menu.h"
#include "leis_map_window.h"
#include "loading.h"
#include "message_boxes.h"
#include "overlay_menu.h"
#include "picture_files.h"
#include "qcustomplot_chart.h"
#include "recent_files.h"
#include "smooth_dialog_window.h"
#include "tof_dialog_window.h"
#include "unsaved_work.h"
#include "window_placement.h"

#include "command_start.h"
#include "wheel_guard.h"

#include <qcustomplot.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace tofana {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::vector<std::string> toPaths(const QStringList& list) {
    std::vector<std::string> paths;
    for (const QString& p : list)
        paths.push_back(p.toStdString());
    return paths;
}

// Dark series colours get white list text so that every name stays readable.
QColor textColourOn(const QColor& background) {
    const double luma = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luma < 128 ? Qt::white : Qt::black;
}

// Draws a list item on its series colour: the check box in the normal look, the name beside it.
class SpectrumItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QColor colour = index.data(Qt::BackgroundRole).value<QBrush>().color();
        painter->fillRect(option.rect, colour);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionViewItem box = option;
        box.rect =
            QRect(option.rect.left() + 2, option.rect.top(), option.rect.height(), option.rect.height());
        box.state =
            QStyle::State_Enabled |
            (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        box.palette = QApplication::palette();
        box.backgroundBrush = QBrush(Qt::white);
        painter->fillRect(box.rect.adjusted(1, 1, -1, -1), Qt::white);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
        painter->setPen(textColourOn(colour));
        const QRect text = option.rect.adjusted(option.rect.height() + 6, 0, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus)
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
};

// Keeps a child widget over the whole of its parent.
class FillParent : public QObject {
  public:
    FillParent(QWidget* child, QWidget* parent) : QObject(child), child_(child) {
        parent->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            child_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

  private:
    QWidget* child_;
};

const QString SAVE_FILTERS[] = {"Bitmap file (*.bmp)", "Data file (*.dat)", "CSV file (*.csv)",
                                "SVG picture (*.svg)"};
constexpr SaveType SAVE_TYPES[] = {SaveType::Bitmap, SaveType::Data, SaveType::Csv, SaveType::Svg};

} // namespace

TForm1::TForm1(Workbench workbench, QWidget* parent) : QMainWindow(parent), wb_(std::move(workbench)) {
    desktop::guardWheelOnInputs();
    desktop::cleanVectorsBeforeCommands();
    setWindowTitle("Tofana");
    setAcceptDrops(true);
    showMessage_ = [this](const QString& text) { desktop::showWarning(this, text); };
    askUser_ = [this](const QString& text) {
        return QMessageBox::question(this, "Tofana", text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    wb_.onProgress = [this](const Gauge& gauge) { onGauge(gauge); };
    buildChart();
    buildListPanel();
    buildMenus();
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setMinimumWidth(i == 2 ? 200 : 50);
        statusBar()->addWidget(statusPanels_[i]);
    }
    chartTools_->addReadoutTo(statusBar());
    applyAppearance(wb_, *chart_);
    showControls();
    resize(1100, 700);
    desktop::fitToScreen(this); // the size it returns to from the maximized window
}

TForm1::~TForm1() {
    wb_.onProgress = nullptr;
    // The secondary windows still open go with this window: what they tell it on the way
    // (the closing of the time-of-flight dialog redraws the chart) must not reach it any more.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    bool allKven = true;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        paths << url.toLocalFile();
        allKven = allKven && url.toLocalFile().endsWith(".out", Qt::CaseInsensitive);
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openFiles(paths, allKven ? FileKind::Kven : FileKind::Chn);
}

Chart& TForm1::chart() {
    return *chart_;
}
QCustomPlot* TForm1::plot() const {
    return plot_;
}

void TForm1::buildChart() {
    plot_ = new QCustomPlot(this);
    plot_->setObjectName("Chart1");
    plot_->setCursor(Qt::CrossCursor);
    chart_ = std::make_unique<QCustomPlotChart>(plot_);
    desktop::ChartToolOptions tools;
    tools.logarithmic = [this] { return wb_.controls.logAxis; };
    tools.setLogarithmic = [this](bool on) {
        Logaxs1->setChecked(on);
        Logaxs1Click();
    };
    tools.automaticRanges = [this] { restoreRanges(); };
    tools.dataName = [this] { return dataName(); };
    tools.folder = [this] { return qs(wb_.currentFolder); };
    chartTools_ = new desktop::ChartTools(*chart_, this, tools);
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) { Chart1MouseMove(e->position()); });
    // An empty window says how to start.
    startHint_ = new QLabel(START_HINT, plot_);
    startHint_->setObjectName("StartHint");
    startHint_->setAlignment(Qt::AlignCenter);
    startHint_->setWordWrap(true);
    startHint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    new FillParent(startHint_, plot_);
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent* e) {
        Chart1MouseMove(e->position());
        Chart1DblClick();
    });
}

void TForm1::buildListPanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(Panel1);
    CheckListBox1 = new QListWidget(Panel1);
    CheckListBox1->setObjectName("CheckListBox1");
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox1->setItemDelegate(new SpectrumItemDelegate(CheckListBox1));
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm1::CheckListBox1ClickCheck);
    connect(CheckListBox1, &QListWidget::customContextMenuRequested, this, &TForm1::CheckListBox1MouseDown);
    Gauge1 = new QProgressBar(Panel1);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setTextVisible(false);
    Gauge1->setMaximumHeight(12);
    auto button = [&](const QString& caption, const QString& name, void (TForm1::*handler)()) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    ButNone = button("None", "ButNone", &TForm1::ButNoneClick);
    ButSum = button("SUM", "ButSum", &TForm1::ButSumClick);
    ButAll = button("All", "ButAll", &TForm1::ButAllClick);
    ButSub = button("Subtract", "ButSub", &TForm1::ButSubClick);
    layout->addWidget(CheckListBox1, 1);
    layout->addWidget(Gauge1);
    auto* row = new QHBoxLayout;
    row->addWidget(ButNone);
    row->addWidget(ButSum);
    row->addWidget(ButAll);
    layout->addLayout(row);
    layout->addWidget(ButSub);
    Panel1->setFixedWidth(230);

    auto* central = new QWidget(this);
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(plot_, 1);
    h->addWidget(Panel1);
    setCentralWidget(central);
}

QAction* TForm1::addItem(QMenu* menu, const QString& caption, const QString& name, const QKeySequence& keys,
                         void (TForm1::*handler)(), bool checkable) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(keys);
    action->setCheckable(checkable);
    addAction(action); // the short-cut works while its menu is hidden too
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::buildMenus() {
    const bool alternative = wb_.options.currentFromFileName;
    QMenu* file = menuBar()->addMenu("&File");
    addItem(file, "&Open...", "Open1", QKeySequence("Ctrl+O"), &TForm1::Open1Click);
    Reopenallindirectory1 = addItem(file, "&Re-open all in dir", "Reopenallindirectory1",
                                    QKeySequence("Ctrl+R"), &TForm1::Reopenallindirectory1Click);
    Savechart1 = addItem(file, "&Save as...", "Savechart1", QKeySequence("Ctrl+S"), &TForm1::Savechart1Click);
    // Quit on the platform's own keys; Ctrl+X is Cut everywhere else.
    QAction* exit = addItem(file, "E&xit", "Exit1", QKeySequence(QKeySequence::Quit), &TForm1::Exit1Click);
    file->insertSeparator(exit);
    overlayMenu_ = new OverlayMenu(
        this, file, exit, wb_, [this] { showStore(); }, [this](const Outcome& o) { report(o); });

    buildEditMenu();
    QMenu* calc = menuBar()->addMenu("&Calculate");
    calc->setToolTipsVisible(true);
    imeofflight1 = addItem(calc, "&Time / Energy axis...", "imeofflight1", QKeySequence("Ctrl+T"),
                           &TForm1::imeofflight1Click);
    DepthSpectrum1 = addItem(calc, "&Depth Spectrum", "DepthSpectrum1", QKeySequence("Ctrl+D"),
                             &TForm1::DepthSpectrum1Click);
    DepthSpectrum1->setToolTip("Calculate depth spetrum of chosen interval");
    Smooth1 = addItem(calc, "S&mooth / SUM...", "Smooth1", QKeySequence("Ctrl+Alt+U"), &TForm1::Smooth1Click);
    Histogram1 = addItem(calc, "&LEIS map", "Histogram1", QKeySequence("Ctrl+M"), &TForm1::Histogram1Click);
    QAction* normalize =
        addItem(calc, "&Normalize", "Normalize1", QKeySequence("Ctrl+N"), &TForm1::Normalize1Click);
    normalize->setToolTip("Only marked spectra will be normalized");
    Savecreationtime1 = addItem(calc, "Save &creation time", "Savecreationtime1", QKeySequence(),
                                &TForm1::Savecreationtime1Click);

    S1 = menuBar()->addMenu("&Setting");
    S1->setObjectName("S1");
    S1->setToolTipsVisible(true);
    QMenu* look = S1->addMenu("&Plot appearance");
    look->setToolTipsVisible(true);
    addItem(look, "Change &colour...", "Changecolour1", QKeySequence(), &TForm1::Changecolour1Click)
        ->setToolTip("Change color of chosen spectra");
    Showgraphlegend1 = addItem(look, "Show graph &legend", "Showgraphlegend1", QKeySequence("Ctrl+L"),
                               &TForm1::Showgraphlegend1Click, true);
    Logaxs1 = addItem(look, "L&og axs", "Logaxs1", QKeySequence("Ctrl+Alt+L"), &TForm1::Logaxs1Click, true);
    Logaxs1->setToolTip("Y-axis in log scale");
    // Ctrl+R belongs to "Re-open all in dir"; a second item on the same keys would leave both dead.
    Showmasslines1 = addItem(look, "Show &mass lines", "Showmasslines1", QKeySequence("Ctrl+Shift+R"),
                             &TForm1::Showmasslines1Click, true);
    Showmasslines1->setChecked(true);
    lineWidthMenu_ = look->addMenu("Line &Width");
    widthItems_ = new QActionGroup(this);
    for (int w = 1; w <= 5; ++w) {
        QAction* item = addItem(lineWidthMenu_, QString::number(w), QString("Width%1").arg(w), QKeySequence(),
                                &TForm1::WidthClick, true);
        item->setChecked(w == 1);
        widthItems_->addAction(item);
    }
    look->addSeparator();
    chartTools_->copyAction()->setShortcut(QKeySequence::Copy);
    addAction(chartTools_->copyAction());
    chartTools_->addTo(look);
    Autocheck1 = addItem(S1, "&Auto check", "Autocheck1", QKeySequence(), &TForm1::Autocheck1Click, true);
    RealtimeCorrection1 = addItem(S1, "&Realtime Correction", "RealtimeCorrection1", QKeySequence(),
                                  &TForm1::RealtimeCorrection1Click, true);
    RealtimeCorrection1->setChecked(true);
    addItem(S1, "M&ultiply", "Multiplybyvaluesof1", QKeySequence(), &TForm1::Multiplybyvaluesof1Click)
        ->setToolTip("Multiply by values of MULTIPLY.CSV file");
    QMenu* recent = new QMenu("Recent &files", file);
    file->insertMenu(Reopenallindirectory1, recent);
    recentFiles_ = new desktop::RecentFiles("tofana", recent, this);
    connect(recentFiles_, &desktop::RecentFiles::chosen, this, [this](const QStringList& files) {
        const bool kven = std::all_of(files.begin(), files.end(), [](const QString& f) {
            return f.endsWith(".out", Qt::CaseInsensitive);
        });
        openFiles(files, kven ? FileKind::Kven : FileKind::Chn);
    });
    desktop::addHelpMenu(this, {"Tofana", "tofana", SUITE_VERSION,
                                "Workbench for low-energy ion scattering time-of-flight spectra."});
    if (alternative) {
        Savecreationtime1->setVisible(false);
        lineWidthMenu_->menuAction()->setVisible(false);
    }
}

void TForm1::report(const Outcome& outcome) {
    for (std::size_t i = 0; i < outcome.messages.size(); ++i) {
        // The message that ends a failed command is an error; the others refuse or inform.
        if (ownMessageBoxes_ && outcome.failed && i + 1 == outcome.messages.size())
            desktop::showError(this, qs(outcome.messages[i]));
        else
            showMessage_(qs(outcome.messages[i]));
    }
}

void TForm1::onGauge(const Gauge& gauge) {
    Gauge1->setValue(gauge.active ? gauge.value : 0);
    Gauge1->setStyleSheet(gauge.active ? "QProgressBar::chunk { background: red; }" : QString());
    Gauge1->repaint();
}

// ---- showing the state --------------------------------------------------------------------

void TForm1::showStore() {
    background_.clear();
    drawAllSpectra(wb_, *chart_);
    applyAppearance(wb_, *chart_);
    nameLegendEntries();
    rebuildList();
    showControls();
    showMarkers();
    chart_->redraw(true);
}

void TForm1::showNewAxis() {
    intervalMarks_.clear(); // the picked ends were in the units of the old axis
    showStore();
    chart_->restoreAutomaticRanges(); // a zoom into the old axis means nothing on the new one
}

void TForm1::showTicks() {
    background_.clear();
    showMarkers();
    tofana::showTicks(wb_, *chart_);
    syncingList_ = true;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const Tspektrum& s = wb_.main.spectra[static_cast<std::size_t>(i)];
        QListWidgetItem* item = CheckListBox1->item(i);
        item->setCheckState(s.checked ? Qt::Checked : Qt::Unchecked);
        item->setBackground(toQColor(s.colour));
        item->setForeground(textColourOn(toQColor(s.colour)));
    }
    syncingList_ = false;
    showControls();
    chart_->redraw(false);
}

void TForm1::rebuildList() {
    syncingList_ = true;
    CheckListBox1->clear();
    const bool hints = !wb_.options.currentFromFileName;
    for (std::size_t i = 0; i < wb_.main.spectra.size(); ++i) {
        const Tspektrum& s = wb_.main.spectra[i];
        auto* item = new QListWidgetItem(qs(s.seriesTitle), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(s.checked ? Qt::Checked : Qt::Unchecked);
        item->setBackground(toQColor(s.colour));
        item->setForeground(textColourOn(toQColor(s.colour)));
        if (hints)
            item->setToolTip(qs(hoverHint(wb_, static_cast<int>(i))).replace('\r', '\n'));
    }
    syncingList_ = false;
}

void TForm1::showControls() {
    const ControlState& c = wb_.controls;
    const bool alternative = wb_.options.currentFromFileName;
    const QString data = dataName();
    const int more = static_cast<int>(wb_.main.spectra.size()) - 1;
    startHint_->setVisible(wb_.main.spectra.empty());
    setWindowTitle(qs(c.caption) +
                   (data.isEmpty()
                        ? QString()
                        : " \u2014 " + data + (more > 0 ? QString(" and %1 more").arg(more) : QString())));
    for (int i = 0; i < 3; ++i)
        statusPanels_[i]->setText(qs(c.statusPanels[static_cast<std::size_t>(i)]));
    Reopenallindirectory1->setVisible(c.reopenVisible && !alternative);
    Savechart1->setVisible(c.saveAsVisible);
    S1->menuAction()->setVisible(c.settingVisible);
    imeofflight1->setEnabled(c.timeEnergyEnabled);
    DepthSpectrum1->setEnabled(c.depthSpectrumEnabled);
    Smooth1->setEnabled(c.smoothEnabled);
    Histogram1->setEnabled(c.leisMapEnabled);
    Showmasslines1->setVisible(c.showMassLinesVisible && !alternative);
    Showmasslines1->setChecked(wb_.unit.showMassLines);
    RealtimeCorrection1->setVisible(c.realtimeVisible);
    RealtimeCorrection1->setChecked(c.realtimeTicked);
    Logaxs1->setChecked(c.logAxis);
    Showgraphlegend1->setChecked(c.legendVisible);
    Autocheck1->setChecked(wb_.unit.autoCheck);
    ButSub->setVisible(c.subtractVisible);
    CheckListBox1->setVisible(c.listVisible);
    Panel1->setEnabled(c.listPanelEnabled);
}

// The first spectrum's file (or series) names what is open: window title and picture names.
QString TForm1::dataName() const {
    if (wb_.main.spectra.empty())
        return {};
    const Tspektrum& first = wb_.main.spectra.front();
    return qs(first.title.empty() ? first.seriesTitle : first.title);
}

void TForm1::nameLegendEntries() {
    for (std::size_t i = 0; i < wb_.main.spectra.size(); ++i)
        chart_->setLegendName(static_cast<int>(i), qs(legendName(wb_, i)));
}

void TForm1::showMarkers() {
    std::vector<VerticalMarker> markers = compoundMarkers(wb_);
    // The picks stay until the next pick: blue interval ends, an orange peak line, 2 pixels wide.
    for (double x : intervalMarks_)
        markers.push_back({x, 0xD06000, LineStyle::Solid, {}, false, false, 2});
    if (peakMark_)
        markers.push_back({*peakMark_, 0x0080F0, LineStyle::Solid, {}, false, false, 2});
    chart_->setMarkers(markers);
    chart_->setOverlayLines(background_);
}

// ---- loading and saving ------------------------------------------------------------------

// A loading that failed changed nothing: the chart keeps its curves and the user's zoom.
void TForm1::showLoading(const Outcome& outcome, const std::string& step) {
    if (!outcome.failed) {
        savedStore_ = storeFingerprint(wb_.main);
        showNewAxis();
        settleUndo(step);
    }
    onGauge(wb_.controls.gauge);
    report(outcome);
}

void TForm1::FormCreate() {
    if (wb_.options.commandLinePaths.empty())
        return;
    const Outcome outcome = loadStartFiles(wb_);
    showLoading(outcome);
    QStringList paths;
    for (const std::string& path : wb_.options.commandLinePaths)
        paths << qs(path);
    recordOpened(paths, outcome);
    undo_.start(wb_); // Undo goes back as far as the files of the command line
    settleUndo({});
}

void TForm1::openFiles(const QStringList& paths, FileKind kind) {
    if (!mayDiscardStore("open other files"))
        return;
    const Outcome outcome = openChosenFiles(wb_, toPaths(paths), kind);
    showLoading(outcome);
    recordOpened(paths, outcome);
}

// Recent files hold the files of a loading that became spectra (a file left out, such as one
// of live time 0, is not among them); a loading that failed leaves its entry out.
void TForm1::recordOpened(const QStringList& paths, const Outcome& outcome) {
    QStringList opened;
    if (!outcome.failed)
        for (const QString& path : paths) {
            const std::string title = TitleFromFileName(path.toStdString());
            if (std::any_of(wb_.main.spectra.begin(), wb_.main.spectra.end(),
                            [&](const Tspektrum& s) { return s.seriesTitle == title; }))
                opened << path;
        }
    if (opened.isEmpty())
        recentFiles_->remove(paths);
    else
        recentFiles_->add(opened);
}

void TForm1::Open1Click() {
    QFileDialog dialog(this, "Open");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({"CHN data file (*.chn *.CHN)", "KVEN out file (*.out *.OUT)"});
    dialog.selectNameFilter(wb_.dialogKind == FileKind::Chn ? "CHN data file (*.chn *.CHN)"
                                                            : "KVEN out file (*.out *.OUT)");
    dialog.setDirectory(qs(wb_.currentFolder));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const bool kven = dialog.selectedNameFilter().startsWith("KVEN");
    openFiles(dialog.selectedFiles(), kven ? FileKind::Kven : FileKind::Chn);
}

int TForm1::unsavedDepthWindows() const {
    int count = 0;
    for (const TForm2* window : findChildren<TForm2*>())
        if (window->isOpen() && unsavedProfiles(window->state()))
            ++count;
    return count;
}

bool TForm1::mayDiscardStore(const QString& action) {
    const bool store = wb_.main.spectrumCount > 0 && storeFingerprint(wb_.main) != savedStore_;
    const int profiles = unsavedDepthWindows();
    if (!store && profiles == 0)
        return true;
    QString what;
    if (store)
        what = "The spectra hold sums, arithmetic results or a converted axis that were not saved";
    if (profiles > 0)
        what += QString(store ? ", and the depth-profile windows hold" : "The depth-profile windows hold") +
                " profiles that were not saved";
    return askUser_(what + ". Discard them and " + action + "?");
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!mayDiscardStore("quit")) {
        event->ignore();
        return;
    }
    event->accept();
    for (TForm2* window : findChildren<TForm2*>())
        window->closeWithMainWindow(); // asked above
    // The secondary windows go with the main window, so that the program ends.
    for (QWidget* window : findChildren<QWidget*>())
        if (window->isWindow() && window->isVisible())
            window->close();
}

void TForm1::Reopenallindirectory1Click() {
    if (!mayDiscardStore())
        return;
    showLoading(reopenAllInDir(wb_), STEP_REOPEN);
}

void TForm1::saveChartAs(const QString& path, SaveType type) {
    const PictureWriter writer = [this](const std::string& target, SaveType t) {
        return tofana::saveChartAs(*chart_, target, t);
    };
    const Outcome outcome = saveAs(wb_, path.toStdString(), type, writer);
    if (!outcome.failed)
        savedStore_ = storeFingerprint(wb_.main);
    report(outcome);
    onGauge(wb_.controls.gauge);
}

void TForm1::Savechart1Click() {
    QFileDialog dialog(this, "Save as");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters(std::begin(SAVE_FILTERS), std::end(SAVE_FILTERS));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(SAVE_FILTERS[2]);
    dialog.setDirectory(qs(wb_.currentFolder));
    dialog.selectFile(desktop::proposedFileName(dataName(), "", "csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const auto index =
        static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    QString path = dialog.selectedFiles().front();
    const QString extension = QString(SAVE_FILTERS[index]).section("*.", 1).chopped(1);
    if (QFileInfo(path).suffix().isEmpty())
        path += "." + extension;
    saveChartAs(path, SAVE_TYPES[index]);
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::Savecreationtime1Click() {
    report(saveCreationTime(wb_));
}

// ---- the spectrum list ---------------------------------------------------------------------

void TForm1::CheckListBox1ClickCheck(QListWidgetItem* item) {
    if (syncingList_)
        return;
    setItemTick(wb_, CheckListBox1->row(item), item->checkState() == Qt::Checked);
    showTicks();
}

void TForm1::CheckListBox1MouseDown(const QPoint& pos) {
    if (wb_.options.currentFromFileName)
        return;
    QListWidgetItem* item = CheckListBox1->itemAt(pos);
    const QColor colour = QColorDialog::getColor(Qt::white, this, "Colour");
    if (colour.isValid() && item)
        wb_.main.spectra[static_cast<std::size_t>(CheckListBox1->row(item))].colour = fromQColor(colour);
    showTicks();
}

void TForm1::ButAllClick() {
    tickAll(wb_);
    showTicks();
}

void TForm1::ButNoneClick() {
    tickNone(wb_);
    showTicks();
}

void TForm1::ButSumClick() {
    const Outcome outcome = sumChecked(wb_);
    showStore();
    settleUndo(STEP_SUM);
    report(outcome);
}

void TForm1::ButSubClick() {
    const Outcome outcome = subtractChecked(wb_);
    showStore();
    settleUndo(STEP_SUBTRACT);
    report(outcome);
}

void TForm1::Normalize1Click() {
    const Outcome outcome = normalizeChecked(wb_);
    showStore();
    settleUndo(STEP_NORMALIZE);
    report(outcome);
}

void TForm1::Multiplybyvaluesof1Click() {
    const Outcome outcome = multiplyByFile(wb_);
    showStore();
    settleUndo(STEP_MULTIPLY);
    report(outcome);
}

void TForm1::RealtimeCorrection1Click() {
    const Outcome outcome = setRealtimeCorrection(wb_, RealtimeCorrection1->isChecked());
    showStore();
    settleUndo(STEP_REALTIME);
    report(outcome);
}

// ---- the chart ----------------------------------------------------------------------------

void TForm1::Chart1MouseMove(const QPointF& pixel) {
    mouseMoveOnChart(wb_, chart_->pixelToX(pixel.x()), chart_->pixelToY(pixel.y()));
    statusPanels_[0]->setText(qs(wb_.controls.statusPanels[0]));
    statusPanels_[1]->setText(qs(wb_.controls.statusPanels[1]));
}

void TForm1::Chart1DblClick() {
    const double x = wb_.unit.cursorX;
    const PickResult pick = doubleClickOnChart(wb_);
    if (pick.marker == PickMarker::Peak) {
        peakMark_ = x;
    } else {
        if (intervalMarks_.size() >= 2)
            intervalMarks_.clear();
        intervalMarks_.push_back(x);
    }
    showControls();
    showMarkers();
    chart_->redraw(false);
    if (pick.intervalCompleted)
        report(pick.outcome); // both ends stay shown until the next pick begins
}

// ---- appearance ---------------------------------------------------------------------------

void TForm1::Logaxs1Click() {
    wb_.controls.logAxis = Logaxs1->isChecked();
    applyAppearance(wb_, *chart_);
    chart_->redraw(true);
}

void TForm1::WidthClick() {
    if (auto* item = qobject_cast<QAction*>(sender()))
        wb_.controls.lineWidth = item->text().toInt();
    applyAppearance(wb_, *chart_);
    chart_->redraw(false);
}

void TForm1::Showgraphlegend1Click() {
    wb_.controls.legendVisible = Showgraphlegend1->isChecked();
    applyAppearance(wb_, *chart_);
    chart_->redraw(false);
}

void TForm1::Showmasslines1Click() {
    wb_.unit.showMassLines = Showmasslines1->isChecked();
    showMarkers();
    chart_->redraw(false);
}

void TForm1::Changecolour1Click() {
    const QColor colour = QColorDialog::getColor(Qt::white, this, "Colour");
    if (!colour.isValid())
        return;
    for (Tspektrum& s : wb_.main.spectra)
        if (s.checked)
            s.colour = fromQColor(colour);
    showTicks();
}

void TForm1::Autocheck1Click() {
    wb_.unit.autoCheck = Autocheck1->isChecked();
}

void TForm1::restoreRanges() {
    chart_->restoreAutomaticRanges();
}

void TForm1::copyChart() {
    chart_->copyToClipboard();
}

// ---- other windows --------------------------------------------------------------------------

void TForm1::DepthSpectrum1Click() {
    const int checked = wb_.main.checkedCount;
    if (checked <= 1) {
        showMessage_(QString("Only %1 spectra chosen!! Choose more!").arg(checked));
        return;
    }
    if (!wb_.main.intervalChosen) {
        showMessage_("Interval have not been chosen, please choose.");
        return;
    }
    auto* window = new TForm2(wb_, this);
    window->setMessageHandler(showMessage_);
    window->setQuestionHandler(askUser_);
    connect(window, &TForm2::storeChanged, this, [this] {
        showStore();
        settleUndo(STEP_NOISE);
    });
    connect(window, &TForm2::backgroundDrawn, this, &TForm1::showBackground);
    connect(window, &TForm2::closed, this, [this, window] {
        // The background lines of a corrected profile go with the window that drew them.
        if (backgroundFrom_ == window || backgroundFrom_.isNull()) {
            background_.clear();
            backgroundFrom_ = nullptr;
            showMarkers();
            chart_->redraw(false);
        }
        showControls();
    });
    depthWindow_ = window;
    report(window->FormShow());
    showControls();
    desktop::placeBeside(window, this, keptInView());
    window->show();
}

void TForm1::showBackground(const std::vector<BackgroundLine>& lines) {
    backgroundFrom_ = qobject_cast<TForm2*>(sender());
    background_.clear();
    for (const BackgroundLine& l : lines)
        background_.push_back({l.x1, l.y1, l.x2, l.y2, BLACK});
    showMarkers();
    chart_->redraw(false);
}

// What a secondary window must not cover: the spectrum list and the chart's legend.
std::vector<QRect> TForm1::keptInView() const {
    return {desktop::screenRect(Panel1), desktop::legendRect(plot_)};
}

void TForm1::imeofflight1Click() {
    if (tofDialog_)
        tofDialog_->close();
    tofDialog_ = new TForm3(wb_, this);
    connect(tofDialog_, &TForm3::storeChanged, this, [this] {
        showNewAxis();
        settleUndo(STEP_AXIS);
    });
    connect(tofDialog_, &TForm3::linesChanged, this, [this] {
        showMarkers();
        chart_->redraw(false);
    });
    connect(tofDialog_, &TForm3::peakTaken, this, [this] {
        peakMark_.reset();
        if (!wb_.overlays.empty())
            showStore(); // the simulated spectra are drawn with the new time shift
        showMarkers();
        chart_->redraw(false);
    });
    // The dialog closed above is deleted only later: it must not forget the new one.
    connect(tofDialog_, &QObject::destroyed, this, [this, dialog = tofDialog_] {
        if (tofDialog_ != dialog)
            return;
        tofDialog_ = nullptr;
        peakMark_.reset();
        showMarkers();
        chart_->redraw(false);
    });
    report(tofDialog_->FormCreate());
    desktop::placeBeside(tofDialog_, this, keptInView());
    tofDialog_->show();
}

void TForm1::Smooth1Click() {
    auto* dialog = new TForm4(wb_, this);
    dialog->setMessageHandler(showMessage_);
    connect(dialog, &TForm4::storeChanged, this, [this, dialog] {
        showStore();
        settleUndo(smoothStepName(dialog->state()));
    });
    smoothDialog_ = dialog;
    dialog->FormShow();
    desktop::placeBeside(dialog, this, keptInView());
    dialog->show();
}

void TForm1::Histogram1Click() {
    auto* window = new TForm5(wb_, this);
    window->setMessageHandler(showMessage_);
    mapWindow_ = window;
    const Outcome out = window->FormShow();
    desktop::placeBeside(window, this, keptInView());
    window->show();
    report(out);
}

} // namespace tofana
