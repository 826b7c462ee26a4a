/*
 * The main window turns clicks, keys and drops into calls on one XpsSession and then redraws every
 * control from that session's state. Most handlers follow one order: run the session call inside
 * command(), which turns a thrown std::exception into a message box, then call syncFromSession(),
 * then settleUndo() with the step's name. syncFromSession() sets controls in code, which fires
 * their change signals, so it raises syncing_ and the value handlers return at once while it is
 * set. The section image reports widget positions, which are turned into section columns and rows
 * before any read-out, and key presses in the two energy edits are checked in eventFilter.
 */
#include "xps_form.h"

#include "colour_map_view.h"
#include "command_start.h"
#include "field_widths.h"
#include "file_output.h"
#include "help_menu.h"
#include "qcp_row_chart.h"
#include "readouts.h"
#include "recent_files.h"
#include "wheel_guard.h"
#include "window_placement.h"
#include "xps_error.h"
#include "xps_export.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

namespace pelisa {

namespace {

// The row chart's fixed height; openFiles adds it again when it works out how tall the window
// should grow.
constexpr int CHART_HEIGHT = 170;
// The window grows by this many pixels per row of the first item. For example, a remembered height
// of 560 and 100 rows give 560 + 3 × 100 + 170 = 1030 before the screen limit applies.
constexpr int PIXELS_PER_ROW = 3;

// The default open dialog. Cancelling returns no files with the SDP format, and BOpenClick ignores
// that format because the list is empty. Any filter other than CSV or VAMAS counts as SDP.
OpenChoice askForFiles(QWidget* parent) {
    QFileDialog dialog(parent, "Open spectra");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({"SDP (*.1)", "CSV (*.csv)", "VAMAS (*.vms *.npl)"});
    dialog.setDefaultSuffix("1");
    if (dialog.exec() != QDialog::Accepted)
        return {{}, InputFormat::Sdp};
    const QString filter = dialog.selectedNameFilter();
    const InputFormat format = filter.startsWith("CSV")     ? InputFormat::Csv
                               : filter.startsWith("VAMAS") ? InputFormat::Vamas
                                                            : InputFormat::Sdp;
    return {dialog.selectedFiles(), format};
}

void showMessage(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, "XPS processing tool", text);
}

// The pixels are read as packed RGB rows of width × 3 bytes (600 for a 200-pixel width). copy()
// gives the QImage its own pixels, because a QImage built on outside data does not own them. An
// empty image gives a null QImage.
QImage toQImage(const Image24& image) {
    if (image.empty())
        return {};
    return QImage(image.pixels.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888)
        .copy();
}

QString g6(double x) {
    return QString::fromStdString(formatG(x, 6));
}

} // namespace

// Each argument left empty falls back to the real widget: a QcpRowChart, askForFiles or
// showMessage. quietKeys_ is true only when no message box was handed in, so key errors in the
// energy edits go to the status bar and a beep instead of a box.
TXPSForm::TXPSForm(std::unique_ptr<RowChart> chart, OpenDialog openDialog, MessageBox messageBox,
                   QWidget* parent)
    : QMainWindow(parent), chart_(chart ? std::move(chart) : std::make_unique<QcpRowChart>()),
      openDialog_(openDialog ? std::move(openDialog) : askForFiles),
      messageBox_(messageBox ? messageBox : MessageBox(showMessage)), quietKeys_(!messageBox) {
    desktop::guardWheelOnInputs();
    desktop::cleanVectorsBeforeCommands();
    setObjectName("XPSForm");
    setWindowTitle("XPS processing tool");
    // Session notices go through say(), so a replaced message box also receives them.
    session_.setNotify([this](const std::string& text) { say(QString::fromStdString(text)); });
    buildControls();
    buildMenus();
    setAcceptDrops(true);
    resize(760, 560);
    desktop::fitToScreen(this);
}

// The save items start disabled; syncFromSession enables them once a series is loaded.
void TXPSForm::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open...", this, &TXPSForm::BOpenClick);
    open->setObjectName("Open1");
    open->setShortcut(QKeySequence("Ctrl+O"));
    auto* recent = new QMenu("Recent &files", file);
    file->addMenu(recent);
    recentFiles_ = new desktop::RecentFiles("pelisa", recent, this);
    // A recent entry takes its format from the extension of its first file, as a drop does.
    connect(recentFiles_, &desktop::RecentFiles::chosen, this, [this](const QStringList& files) {
        openFiles(files, formatOfPath(files.front().toStdString()));
    });
    file->addSeparator();
    saveItems_[0] = file->addAction("Save as &text files", this, &TXPSForm::BSaveClick);
    saveItems_[1] = file->addAction("Save for &Unifit", this, &TXPSForm::BSaveuniClick);
    saveItems_[2] = file->addAction("Save &bitmap file", this, &TXPSForm::BSaveBitClick);
    saveVamasItem_ = file->addAction("Save as &VAMAS...", this, [this] { SaveVamasClick(); });
    saveVamasItem_->setObjectName("SaveVamas1");
    for (QAction* item : saveItems_)
        item->setEnabled(false);
    saveVamasItem_->setEnabled(false);
    file->addSeparator();
    QAction* quit = file->addAction("&Quit", this, &QWidget::close);
    quit->setObjectName("Quit1");
    quit->setShortcut(QKeySequence("Ctrl+Q"));
    buildEditMenu();
    desktop::addHelpMenu(this,
                         {"pelisa", "pelisa", SUITE_VERSION,
                          "XPS processing tool: aligns the peak of a series of photoelectron spectra."});
}

// For example, the files a.1, b.1 and c.1 give "XPS processing tool — a.1 and 2 more". With
// nothing loaded, the caption stands alone.
void TXPSForm::showTitle() {
    const auto& files = session_.files();
    QString title = "XPS processing tool";
    if (session_.loaded() && !files.empty()) {
        title += " \u2014 " + QFileInfo(QString::fromStdString(files.front())).fileName();
        if (files.size() > 1)
            title += QString(" and %1 more").arg(files.size() - 1);
    }
    setWindowTitle(title);
}

TXPSForm::~TXPSForm() = default;

// Every widget starts disabled or hidden, because nothing is loaded yet; syncFromSession turns
// them on as the session's state says.
void TXPSForm::buildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    BOpen = new QPushButton("Open spectra...");
    top->addWidget(BOpen);
    top->addWidget(new QLabel("Section"));
    SpinSection = new QSpinBox;
    SpinSection->setObjectName("SpinSection");
    SpinSection->setRange(1, 1);
    SpinSection->setEnabled(false);
    if (auto* edit = SpinSection->findChild<QLineEdit*>())
        edit->setReadOnly(true); // arrows only
    top->addWidget(SpinSection);
    top->addWidget(new QLabel("Binding energy range of the peak:"));
    EMin = new QLineEdit;
    EMin->setObjectName("EMin");
    Emax = new QLineEdit;
    Emax->setObjectName("Emax");
    for (QLineEdit* e : {EMin, Emax}) {
        e->setEnabled(false);
        // Wide enough for a binding energy with its sign and decimals, no wider.
        desktop::fitWidthTo(e, "-00000.000");
        // A maximum equal to the minimum fixes the edit at the fitted width.
        e->setMaximumWidth(e->minimumWidth());
        // Key presses reach eventFilter before the edit sees them, so a wrong key can be refused.
        e->installEventFilter(this);
        top->addWidget(e);
    }
    // count() - 1 is the index of Emax, so the dash goes between the two edits.
    top->insertWidget(top->count() - 1, new QLabel("-"));
    top->addWidget(new QLabel("eV"));
    top->addStretch();
    layout->addLayout(top);

    auto* saves = new QHBoxLayout;
    BSave = new QPushButton("SAVE as text files");
    BSaveuni = new QPushButton("SAVE for an Unifit");
    BSaveBit = new QPushButton("SAVE bitmap file");
    BSaveView = new QPushButton("SAVE view (PNG, PDF)...");
    BSaveView->setToolTip("The section image as shown, with its axes and grey-scale bar");
    for (QPushButton* b : {BSave, BSaveuni, BSaveBit, BSaveView}) {
        b->setEnabled(false);
        saves->addWidget(b);
    }
    saves->addStretch();
    layout->addLayout(saves);

    Process = new QGroupBox("Process");
    auto* process = new QHBoxLayout(Process);
    BSmooth = new QPushButton("Smooth");
    BSmooth->setCheckable(true);
    SSquare = new QSpinBox;
    SSquare->setObjectName("SSquare");
    // Until a series is loaded the largest size is the default; syncFromSession raises the maximum
    // to the session's squareMaximum.
    SSquare->setRange(SQUARE_MIN, SQUARE_DEFAULT);
    SSquare->setValue(SQUARE_DEFAULT);
    SSquare->setToolTip("Moving avarage square size");
    SSquare->setSuffix(" channels");
    Chall = new QCheckBox("All");
    ComboBox1 = new QComboBox;
    for (const char* name : METHOD_NAMES)
        ComboBox1->addItem(name);
    // ComboBox1Change casts the index straight to PeakMethod, so the items must stay in the order
    // of METHOD_NAMES as the enum expects. This starting index is overwritten from the session at
    // every sync.
    ComboBox1->setCurrentIndex(2);
    Bstraight = new QPushButton("Straight");
    Bstraight->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BSmooth, SSquare, Chall, ComboBox1, Bstraight})
        process->addWidget(w);
    process->addStretch();
    Process->setEnabled(false);
    layout->addWidget(Process);

    chart_->widget()->setFixedHeight(CHART_HEIGHT);
    chart_->widget()->setVisible(false);
    layout->addWidget(chart_->widget());

    NoSpectraPanel = new QLabel("No spectra loaded");
    NoSpectraPanel->setAlignment(Qt::AlignCenter);
    NoSpectraPanel->setFrameShape(QFrame::Panel);
    NoSpectraPanel->setMinimumHeight(120);
    // The empty-state panel and the plot share the stretch; syncFromSession shows only one of them
    // at a time.
    layout->addWidget(NoSpectraPanel, 1);
    Image1 = new SectionImageView(central);
    Image1->plot()->setVisible(false);
    layout->addWidget(Image1->plot(), 1);
    setCentralWidget(central);

    // Panel 0 shows the energy read-out, panel 1 the intensity, and panel 2 row texts and key
    // messages. Only the last one stretches.
    const int widths[3] = {150, 100, 50};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel;
        StatusPanel[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }

    connect(BOpen, &QPushButton::clicked, this, &TXPSForm::BOpenClick);
    // valueChanged and currentIndexChanged also fire when syncFromSession sets values, which is
    // why their handlers check syncing_. clicked fires only from the user, so BSmoothClick needs
    // no guard.
    connect(SpinSection, &QSpinBox::valueChanged, this, &TXPSForm::SpinSectionChange);
    connect(BSmooth, &QPushButton::clicked, this, &TXPSForm::BSmoothClick);
    connect(SSquare, &QSpinBox::valueChanged, this, &TXPSForm::SSquareChange);
    connect(Chall, &QCheckBox::toggled, this, &TXPSForm::ChallClick);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TXPSForm::ComboBox1Change);
    connect(Bstraight, &QPushButton::clicked, this, &TXPSForm::BstraightClick);
    connect(BSave, &QPushButton::clicked, this, &TXPSForm::BSaveClick);
    connect(BSaveuni, &QPushButton::clicked, this, &TXPSForm::BSaveuniClick);
    connect(BSaveBit, &QPushButton::clicked, this, &TXPSForm::BSaveBitClick);
    connect(BSaveView, &QPushButton::clicked, this, &TXPSForm::BSaveViewClick);
    connect(Image1, &SectionImageView::mouseMoved, this, &TXPSForm::Image1MouseMove);
    connect(Image1, &SectionImageView::rightPressed, this, &TXPSForm::Image1MouseDown);
    connect(Image1, &SectionImageView::doubleClicked, this, &TXPSForm::Image1DblClick);
    chart_->onMouseMove = [this](double px) { Chart1MouseMove(px); };
    chart_->lineUpWith(Image1->plot());
    // Rows marked with the right button join those in the chart instead of replacing them.
    auto* overlay = new QAction("&Overlay rows", this);
    overlay->setObjectName("OverlayRows");
    overlay->setCheckable(true);
    // This also fires when syncFromSession calls setChecked with a new value. It then only stores
    // the same value again and redraws the chart.
    connect(overlay, &QAction::toggled, this, [this](bool on) {
        session_.setOverlayRows(on);
        if (session_.loaded())
            showChartRow();
    });
    chart_->addContextAction(overlay);
}

// Only the first height the window is shown with is kept. Each open grows from that base, so
// opening several series does not add growth upon growth, and an open before the first show leaves
// the size alone.
void TXPSForm::showEvent(QShowEvent* event) {
    if (rememberedHeight_ == 0)
        rememberedHeight_ = height();
    QMainWindow::showEvent(event);
}

void TXPSForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Only local files are taken from the drop. A drop with none is left unaccepted and opens nothing.
void TXPSForm::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    openFiles(files, formatOfPath(files.front().toStdString()));
    event->acceptProposedAction();
}

void TXPSForm::say(const QString& text) {
    messageBox_(this, text);
}

// quietKeys_ is true exactly when the program's own boxes are in use, so replaced boxes always go
// through say().
void TXPSForm::fail(const QString& text) {
    if (quietKeys_) // the program's own boxes: a failure has the error icon
        QMessageBox::critical(this, "XPS processing tool", text);
    else
        say(text);
}

// Only std::exception is caught, and the caller goes on afterwards. A handler that syncs after a
// failed call therefore puts its controls back to what the session still holds.
void TXPSForm::command(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& e) {
        fail(QString::fromStdString(e.what()));
    }
}

void TXPSForm::showChartRow() {
    const TXPSdata& s = session_.section();
    chart_->setEnergyRange(s.EnergyFirst, s.EnergyLast);
    chart_->setPictureName(session_.files().empty() ? std::string() : session_.files().front(),
                           session_.spectraFolder());
    chart_->showRows(chartRowData(session_),
                     rowChartTitle(session_.CurrentSection(), session_.chartRows(), session_.files()));
}

void TXPSForm::showImage() {
    Image1->showSection(session_.section(), session_.pickLine(), toQImage(session_.shownImage()));
}

// SSquare's maximum is set before its value, because QSpinBox clamps a value to the current range;
// the section spin box below does the same. When nothing is loaded the maximum drops back to the
// default.
void TXPSForm::syncFromSession() {
    syncing_ = true;
    const bool loaded = session_.loaded();
    SSquare->setMaximum(loaded ? session_.squareMaximum() : SQUARE_DEFAULT);
    SSquare->setValue(session_.squareSize());
    BSmooth->setChecked(session_.smoothDown());
    Chall->setChecked(session_.all());
    ComboBox1->setCurrentIndex(static_cast<int>(session_.method()));
    Bstraight->setEnabled(session_.straightEnabled());
    if (auto* overlay = findChild<QAction*>("OverlayRows"))
        overlay->setChecked(session_.overlayRows());
    Process->setEnabled(loaded);
    SpinSection->setEnabled(loaded);
    EMin->setEnabled(loaded);
    Emax->setEnabled(loaded);
    for (QPushButton* b : {BSave, BSaveuni, BSaveBit, BSaveView})
        b->setEnabled(loaded);
    for (QAction* item : saveItems_)
        if (item)
            item->setEnabled(loaded);
    if (saveVamasItem_)
        saveVamasItem_->setEnabled(loaded);
    showTitle();
    chart_->widget()->setVisible(loaded);
    NoSpectraPanel->setVisible(!loaded);
    Image1->plot()->setVisible(loaded);
    if (loaded) {
        SpinSection->setMaximum(session_.xps().Count());
        SpinSection->setValue(session_.CurrentSection());
        // The edits are refilled only when another section comes up, because openFiles resets
        // energiesShown_ to 0. Otherwise a sync would overwrite what the user typed.
        if (energiesShown_ != session_.CurrentSection()) {
            // The edits show the range when a section comes up; what the user types stays.
            EMin->setText(g6(session_.section().EnergyLast));
            Emax->setText(g6(session_.section().EnergyFirst));
            energiesShown_ = session_.CurrentSection();
        }
        showImage();
        showChartRow();
    }
    syncing_ = false;
}

void TXPSForm::BOpenClick() {
    const OpenChoice choice = openDialog_(this);
    if (choice.files.isEmpty())
        return;
    openFiles(choice.files, choice.format);
}

// The alignment question comes before any loading, so saying no leaves the open series as it was.
// A failed open removes the files from the recent list and changes nothing else. A successful one
// records them, counts the series as saved, starts an undo step and clears the chart, so the new
// energies are shown whole.
void TXPSForm::openFiles(const QStringList& files, InputFormat format) {
    std::vector<std::string> paths;
    for (const QString& f : files)
        paths.push_back(f.toStdString());
    if (!mayDiscardAlignment(ALIGNMENT_QUESTION_OPEN))
        return;
    try {
        session_.open(paths, format);
    } catch (const std::exception& e) {
        recentFiles_->remove(files);
        fail(QString::fromStdString(e.what()));
        return;
    }
    recentFiles_->add(files);
    markSaved();
    settleUndo(STEP_OPEN);
    chart_->clear();
    energiesShown_ = 0;
    syncFromSession();
    if (rememberedHeight_ > 0) {
        // The window grows with the series, but never beyond the screen: the image scales
        // into the room there is and zooms to single rows.
        int height = rememberedHeight_ + PIXELS_PER_ROW * session_.xps().Items[0].Rows + CHART_HEIGHT;
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            // The frame height is the outer geometry minus the inner one, such as a title bar.
            // Clamping it at 0 keeps the limit from exceeding the available screen height.
            const int frame = std::max(frameGeometry().height() - geometry().height(), 0);
            height = std::min(height, screen->availableGeometry().height() - frame);
        }
        // The window never shrinks below what its layout needs, even on a small screen.
        resize(width(), std::max(height, minimumSizeHint().height()));
    }
}

// syncFromSession's own setValue lands here while syncing_ is set and must not reopen a section.
void TXPSForm::SpinSectionChange(int value) {
    if (syncing_ || !session_.loaded())
        return;
    command([&] { session_.showSection(value); });
    chart_->clear(); // another energy region: shown whole
    syncFromSession();
}

// A refused smooth still syncs, and the sync resets the checked state to the session's.
void TXPSForm::BSmoothClick(bool down) {
    command([&] { session_.setSmooth(down); });
    syncFromSession();
    settleUndo(STEP_SMOOTH);
}

// Only the image is redrawn here, not a full sync. The undo step is settled even when the size was
// refused.
void TXPSForm::SSquareChange(int value) {
    if (syncing_)
        return;
    command([&] { session_.setSquareSize(value); });
    if (session_.loaded())
        showImage();
    settleUndo(STEP_SQUARE);
}

// The tick and the method are only stored in the session; nothing is redrawn until a later command
// uses them.
void TXPSForm::ChallClick(bool ticked) {
    if (!syncing_)
        session_.setAll(ticked);
}

// An index of -1 means no item is selected, and it is ignored.
void TXPSForm::ComboBox1Change(int index) {
    if (!syncing_ && index >= 0)
        session_.setMethod(static_cast<PeakMethod>(index));
}

void TXPSForm::BstraightClick() {
    command([&] { session_.straight(); });
    syncFromSession();
    settleUndo(STEP_STRAIGHT);
}

// markSaved sits inside the command, so a save that throws leaves the series counted as unsaved. A
// bitmap save never marks the series as saved.
void TXPSForm::BSaveClick() {
    command([&] {
        session_.saveTextFiles();
        markSaved();
    });
}

void TXPSForm::BSaveuniClick() {
    command([&] {
        session_.saveUnifit();
        markSaved();
    });
}

void TXPSForm::BSaveBitClick() {
    command([&] { session_.saveBitmap(); });
}

// The proposed name counts sections from 0: section 1 gives XPS0_view.png in the spectra folder,
// and the plot then asks where to save.
void TXPSForm::BSaveViewClick() {
    if (!session_.loaded())
        return;
    const std::string name = "XPS" + std::to_string(session_.CurrentSection() - 1) + "_view.png";
    Image1->plot()->askAndSavePicture(QString::fromStdString(joinPath(session_.spectraFolder(), name)));
}

// A path handed in skips the dialog. Cancelling the dialog writes nothing.
void TXPSForm::SaveVamasClick(const QString& path) {
    if (!session_.loaded())
        return;
    QString name = path;
    if (name.isEmpty()) {
        const QString proposed = QString::fromStdString(joinPath(session_.spectraFolder(), "XPS.vms"));
        name = QFileDialog::getSaveFileName(this, "Save as VAMAS", proposed, "VAMAS (*.vms)");
        if (name.isEmpty())
            return;
    }
    command([this, &name] { session_.saveVamas(name.toStdString()); });
}

// Positions on the image are taken in section columns and rows, whatever the zoom: the read-outs
// see the section as a picture of one pixel per value.
void TXPSForm::Image1MouseMove(QPointF position) {
    if (!session_.loaded())
        return;
    LastMouseX = position.x();
    const TXPSdata& s = session_.section();
    // Widget positions become section column and row positions here, so the read-outs do not
    // depend on the zoom.
    const double x = Image1->columnPosition(position.x()), y = Image1->rowPosition(position.y());
    lastImageColumn_ = x;
    StatusPanel[0]->setText(QString::fromStdString(imageEnergyText(s, x, s.Width)));
    StatusPanel[1]->setText(QString::fromStdString(imageIntensityText(s, x, y, s.Width, s.Rows)));
    if (!Image1->rightButtonHeld() && !session_.vamas().empty()) {
        // A VAMAS row names its block's sample, date and time, technique, source and comment.
        StatusPanel[2]->setText(
            QString::fromStdString(session_.rowDescription(readoutRowAt(y, s.Rows, s.Rows))));
    }
    // While the right button is held, the chart follows the row under the mouse and the red mark
    // moves with it.
    if (Image1->rightButtonHeld()) {
        const int row = readoutRowAt(y, s.Rows, s.Rows);
        StatusPanel[2]->setText(QString::fromStdString(session_.rowFileText(row)));
        session_.setChartRow(row);
        Image1->setMarkedRow(row);
        showChartRow();
    }
}

// The row is found with markRowAt, not readoutRowAt. The call to Image1MouseMove updates the
// status bar and the chart at once, before the mouse moves.
void TXPSForm::Image1MouseDown(QPointF position) {
    if (!session_.loaded())
        return;
    const int rows = session_.section().Rows;
    const int row = markRowAt(Image1->rowPosition(position.y()), rows, rows);
    session_.markRow(row);
    Image1->setMarkedRow(row); // drawn over the view while the button is held
    Image1MouseMove(position);
}

// The double-click signal carries no position, so the pick uses the column from the last mouse
// move over the image. A pick can change whether Straight is allowed.
void TXPSForm::Image1DblClick() {
    if (!session_.loaded())
        return;
    const int width = session_.section().Width;
    session_.pickColumn(pickColumnAt(lastImageColumn_, width, width));
    Bstraight->setEnabled(session_.straightEnabled());
    showImage();
}

void TXPSForm::Chart1MouseMove(double px) {
    if (!session_.loaded())
        return;
    LastMouseX = px;
    // When the read-out is empty, both panels keep their previous text.
    if (auto r = chartReadout(session_.section(), chart_->xAtPixel(px), chart_->values())) {
        StatusPanel[0]->setText(QString::fromStdString(r->energy));
        StatusPanel[1]->setText(QString::fromStdString(r->intensity));
    }
}

// Only key presses on line edits are judged here; every other event goes to QMainWindow. Returning
// true swallows the key. Keys whose text is not one character, such as modifiers, and control keys
// other than backspace pass through to the edit.
bool TXPSForm::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() != 1 || (!text[0].isPrint() && text[0] != '\b'))
        return false; // cursor and editing keys other than characters pass
    // Keys beyond ASCII are never digits, signs or the decimal point; they are named as typed.
    const char16_t key = text[0].unicode();
    // For ASCII keys, energyKeyMessage judges the key against the current text and the cursor
    // position. An empty result accepts the key.
    const auto message = key > 127 ? std::optional<std::string>("Invalid key: " + text.toStdString())
                                   : energyKeyMessage(edit->text().toStdString(), edit->cursorPosition(),
                                                      static_cast<char>(key));
    if (!message)
        return false;
    if (quietKeys_) {
        StatusPanel[2]->setText(QString::fromStdString(*message));
        QApplication::beep();
    } else {
        say(QString::fromStdString(*message));
    }
    return true;
}

} // namespace pelisa
