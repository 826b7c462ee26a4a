#pragma once
// The main window "VANKImp": the particle import, the settings of the two direction filters,
// the chart of energy spectra or the depth profile, and the buttons that open the angle and
// histogram windows. Every handler runs one operation of the core on the session the window
// owns and shows the state again; nothing is computed here.
#include "session.h"
#include "undo_steps.h"
#include "vank_chart.h"

#include <QMainWindow>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace desktop {
class ChartTools;
class RecentFiles;
class UndoMenu;
} // namespace desktop

namespace vankimp {

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(RunOptions options, QWidget* parent = nullptr);
    ~TForm1() override;

    Session& session() { return session_; }
    QCustomPlot* plot() const { return plot_; }
    const desktop::RecentFiles& recentFiles() const { return *recentFiles_; }
    // The message boxes of the window (information, and the error box of a refused import);
    // tests record the texts instead.
    void setMessageHandler(std::function<void(const QString&)> handler) {
        showMessage_ = handler;
        showError_ = std::move(handler);
    }
    // The question on closing with unsaved data; true to close. Tests answer it themselves.
    void setCloseQuestion(std::function<bool()> ask) { askClose_ = std::move(ask); }
    // The question before an import or "Depth profile" replaces a chart that was not saved.
    void setReplaceQuestion(std::function<bool()> ask) { askReplace_ = std::move(ask); }
    // Clearing an unsaved chart: shown the question, true clears.
    void setClearQuestion(std::function<bool(const QString&)> ask) { askClear_ = std::move(ask); }

    // What "Open..." and a drop of files do once the files are known.
    void importPaths(const QStringList& paths);
    // What "Save as.." does once the file and its kind are known.
    void saveAs(const QString& path);

    void EnergySpectrumButtonClick();
    void ChartClearClick();
    void Button1Click(); // "Del. Spec."
    void Button2Click(); // "Angle spectra"
    void Button3Click(); // "Depth profile"
    void Button4Click(); // "Histogram"
    void Chart1MouseMove(const QPointF& pixel);
    // Edit > Undo and Redo of the chart (main_window_undo.cpp).
    void EditUndoClick();
    void EditRedoClick();
    const ChartUndo& undoHistory() const { return undo_; }
    // The particle file imported last (the first of a multi-file import), for picture names.
    QString dataName() const { return dataName_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    std::vector<QRect> keptInView() const;
    QWidget* buildSettings();
    QGroupBox* buildBox();
    QGroupBox* buildCone();
    void buildMenus();
    QSpinBox* spin(int min, int max, int step, int value);
    void readSettings();
    void showState();
    void buildEditMenu();
    // After a command: a change of the chart becomes the undo step `step`; the menu follows.
    void settleUndo(const std::string& step);
    void report(const Outcome& out, const std::function<void(const QString&)>& showError);
    void Open1Click();
    void Save1Click();
    void updateCone();

    Session session_;
    bool importing_ = false; // an import is running: the window takes no other command
    std::function<void(const QString&)> showMessage_;
    std::function<void(const QString&)> showError_;
    std::function<bool()> askClose_;
    std::function<bool()> askReplace_;
    std::function<bool(const QString&)> askClear_;
    QString dataName_;
    QWidget* buttonsPanel_ = nullptr; // the buttons under the settings
    desktop::ChartTools* chartTools_ = nullptr;
    desktop::RecentFiles* recentFiles_ = nullptr;
    ChartUndo undo_;
    desktop::UndoMenu* undoMenu_ = nullptr;
    // The close question's Save: the save dialog; true when the data got saved.
    bool saveBeforeClosing();
    void nameAfterData(QWidget* window) const;
    QCustomPlot* plot_ = nullptr;
    std::unique_ptr<QcpTitledChart> chart_;

    QAction* multiFile_ = nullptr;
    QAction* quietCone_ = nullptr;
    QSpinBox* EnergyStepSpinEdit = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* Thickness = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QSpinBox* MinCosXSpinEdit = nullptr;
    QSpinBox* MaxCosXSpinEdit = nullptr;
    QSpinBox* MinCosYSpinEdit = nullptr;
    QSpinBox* MaxCosYSpinEdit = nullptr;
    QSpinBox* MinCosZSpinEdit = nullptr;
    QSpinBox* MaxCosZSpinEdit = nullptr;
    QSpinBox* Detekce = nullptr;
    QSpinBox* CosX = nullptr;
    QSpinBox* CosY = nullptr;
    QSpinBox* CosZ = nullptr;
    QSpinBox* Theta = nullptr;
    QSpinBox* Fi = nullptr;
    QSpinBox* Seta = nullptr;
    QSpinBox* Szeta = nullptr;
    QSpinBox* Spsi = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QPushButton* EnergySpectrumButton = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Xcor = nullptr;
    QLabel* Ycor = nullptr;
    QProgressBar* Gauge1 = nullptr;
};

} // namespace vankimp
