#pragma once
// The main window "Tofana": the chart of all spectra, the spectrum list with its buttons, the
// menus and the status bar. Every handler calls one operation of the core on the workbench the
// window owns and then shows the state again; nothing is computed here.
#include "chart.h"
#include "depth_profile_window.h"
#include "leis_map_window.h"
#include "list_rules.h"
#include "smooth_dialog_window.h"
#include "tables.h"
#include "undo_steps.h"
#include "workbench.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QActionGroup;
class QCustomPlot;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;

namespace desktop {
class ChartTools;
class RecentFiles;
class UndoMenu;
} // namespace desktop

namespace tofana {

class OverlayMenu;
class QCustomPlotChart;
class TForm3;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr char START_HINT[] =
        "No spectra loaded.\n\nOpen CHN spectra or KVEN out files with File > Open... (Ctrl+O),\n"
        "or drop them on this window.";
    explicit TForm1(Workbench workbench, QWidget* parent = nullptr);
    ~TForm1() override;

    Workbench& workbench() { return wb_; }
    Chart& chart();
    QCustomPlot* plot() const;
    const desktop::RecentFiles& recentFiles() const { return *recentFiles_; }
    // Shows a message the way the window does (a message box); tests record them instead.
    void setMessageHandler(std::function<void(const QString&)> handler) {
        showMessage_ = std::move(handler);
        ownMessageBoxes_ = false;
    }
    // Asks before work is thrown away (a yes/no question box); tests answer instead.
    void setQuestionHandler(std::function<bool(const QString&)> handler) { askUser_ = std::move(handler); }

    // The loading at program start with the command-line paths.
    void FormCreate();
    // What the open and save dialogs do once files are chosen.
    void openFiles(const QStringList& paths, FileKind kind);
    void saveChartAs(const QString& path, SaveType type);
    // Mouse over the chart and double-click at a pixel position of the chart widget.
    void Chart1MouseMove(const QPointF& pixel);
    void Chart1DblClick();
    // The "Simulated spectra" items of the File menu.
    OverlayMenu* overlayMenu() const { return overlayMenu_; }
    // The open time-of-flight dialog, if any.
    TForm3* tofDialog() const { return tofDialog_; }
    // The depth-profile window, smoothing dialog and map window opened last, while they are open.
    TForm2* depthWindow() const { return depthWindow_; }
    TForm4* smoothDialog() const { return smoothDialog_; }
    TForm5* mapWindow() const { return mapWindow_; }
    // The secondary windows' commands, as their menu items run them.
    void DepthSpectrum1Click();
    void Smooth1Click();
    void Histogram1Click();
    // Edit > Undo and Redo: the store as it was before (after) the step the menu names.
    void EditUndoClick();
    void EditRedoClick();
    const WorkbenchUndo& undoHistory() const { return undo_; }
    // Redraws every series and shows the whole state (after counts or the axis changed).
    void showStore();
    // The same after a loading or an axis conversion: the ranges follow the data again.
    void showNewAxis();

  protected:
    // Closing asks first while the spectra hold results or a depth-profile window holds profiles
    // that were not saved.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window are opened: KVEN out files when every one ends in ".out".
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    std::vector<QRect> keptInView() const;
    void buildChart();
    void buildListPanel();
    void buildMenus();
    QAction* addItem(QMenu* menu, const QString& caption, const QString& name, const QKeySequence& keys,
                     void (TForm1::*handler)(), bool checkable = false);
    void report(const Outcome& outcome);
    // Shows the store after a loading; a loading that failed changed nothing.
    void showLoading(const Outcome& outcome, const std::string& step = STEP_OPEN);
    // The Edit menu (main_window_undo.cpp).
    void buildEditMenu();
    // After a command: a change of the store becomes the undo step `step`; the menu follows.
    void settleUndo(const std::string& step);
    void recordOpened(const QStringList& paths, const Outcome& outcome);
    // The open depth-profile windows that hold profiles not saved since they last changed.
    int unsavedDepthWindows() const;
    // True when nothing would be lost by replacing the store, or the user agrees to lose it;
    // `action` ends the question ("load the files again").
    bool mayDiscardStore(const QString& action = "load the files again");
    void showTicks();
    void showControls();
    void rebuildList();
    void showMarkers();
    void onGauge(const Gauge& gauge);

    void Open1Click();
    void Reopenallindirectory1Click();
    void Exit1Click();
    void Savechart1Click();
    void Savecreationtime1Click();
    void CheckListBox1ClickCheck(QListWidgetItem* item);
    void CheckListBox1MouseDown(const QPoint& pos);
    void ButAllClick();
    void ButNoneClick();
    void ButSumClick();
    void ButSubClick();
    void Normalize1Click();
    void Multiplybyvaluesof1Click();
    void RealtimeCorrection1Click();
    void Logaxs1Click();
    void WidthClick();
    void Showgraphlegend1Click();
    void Showmasslines1Click();
    void Changecolour1Click();
    void Autocheck1Click();
    void imeofflight1Click();
    void showBackground(const std::vector<BackgroundLine>& lines);
    void restoreRanges();
    void copyChart();

    Workbench wb_;
    std::unique_ptr<QCustomPlotChart> chart_;
    QCustomPlot* plot_ = nullptr;
    QWidget* Panel1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* ButNone = nullptr;
    QPushButton* ButSum = nullptr;
    QPushButton* ButAll = nullptr;
    QPushButton* ButSub = nullptr;
    QLabel* statusPanels_[3] = {};
    QLabel* startHint_ = nullptr;
    QAction* Reopenallindirectory1 = nullptr;
    QAction* Savechart1 = nullptr;
    QAction* imeofflight1 = nullptr;
    QAction* DepthSpectrum1 = nullptr;
    QAction* Smooth1 = nullptr;
    QAction* Histogram1 = nullptr;
    QAction* Savecreationtime1 = nullptr;
    QMenu* S1 = nullptr;
    QAction* Showgraphlegend1 = nullptr;
    QAction* Logaxs1 = nullptr;
    QAction* Showmasslines1 = nullptr;
    QAction* Autocheck1 = nullptr;
    QAction* RealtimeCorrection1 = nullptr;
    QActionGroup* widthItems_ = nullptr;
    QMenu* lineWidthMenu_ = nullptr;
    TForm3* tofDialog_ = nullptr;
    QPointer<TForm2> depthWindow_;
    QPointer<TForm4> smoothDialog_;
    QPointer<TForm5> mapWindow_;
    std::vector<Segment> background_;   // lines of the last corrected depth profile
    QPointer<TForm2> backgroundFrom_;   // the window that drew them
    std::uint64_t savedStore_ = 0;      // fingerprint of the store when loaded or last saved
    std::vector<double> intervalMarks_; // blue lines of the interval pick
    std::optional<double> peakMark_;    // yellow line of the peak pick
    bool syncingList_ = false;
    std::function<void(const QString&)> showMessage_;
    std::function<bool(const QString&)> askUser_;
    bool ownMessageBoxes_ = true; // failures get the error icon, refusals the warning
    desktop::ChartTools* chartTools_ = nullptr;
    desktop::RecentFiles* recentFiles_ = nullptr;
    OverlayMenu* overlayMenu_ = nullptr;
    WorkbenchUndo undo_;
    desktop::UndoMenu* undoMenu_ = nullptr;
    void nameLegendEntries();
    QString dataName() const;
};

} // namespace tofana
