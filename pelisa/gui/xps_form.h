// "XPS processing tool": the main window. It maps controls, the image and the row chart
// onto an XpsSession and shows what the session holds; it keeps no data of its own.
#pragma once

#include "row_chart.h"
#include "section_image_view.h"
#include "undo_steps.h"
#include "xps_session.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class QAction;

namespace desktop {
class RecentFiles;
class UndoMenu;
} // namespace desktop

namespace pelisa {

struct OpenChoice {
    QStringList files;  // empty when the dialog was cancelled
    InputFormat format; // from the chosen filter
};

class TXPSForm : public QMainWindow {
    Q_OBJECT
  public:
    using OpenDialog = std::function<OpenChoice(QWidget* parent)>;
    using MessageBox = std::function<void(QWidget* parent, const QString& text)>;

    // The dialog, the message box and the chart are replaceable so that tests can drive
    // the window without modal windows or drawing.
    explicit TXPSForm(std::unique_ptr<RowChart> chart = nullptr, OpenDialog openDialog = nullptr,
                      MessageBox messageBox = nullptr, QWidget* parent = nullptr);
    ~TXPSForm() override;

    XpsSession& session() { return session_; }
    // Asks before an aligned series that was not saved is thrown away (a yes/no question whose
    // default keeps it); tests answer instead.
    using Question = std::function<bool(QWidget* parent, const QString& text)>;
    void setQuestionHandler(Question ask) { ask_ = std::move(ask); }
    // Edit > Undo and Redo (xps_form_undo.cpp).
    void EditUndoClick();
    void EditRedoClick();
    // Begins the history again from the session as it is (after a script ran on it).
    void startUndoHistory();
    const SessionUndo& undoHistory() const { return undo_; }
    const desktop::RecentFiles& recentFiles() const { return *recentFiles_; }
    // Shows every control as the session's state says (after a command script ran on it).
    void syncFromSession();

    // Handlers, named after their control and event.
    void BOpenClick();
    void openFiles(const QStringList& files, InputFormat format);
    void SpinSectionChange(int value);
    void BSmoothClick(bool down);
    void SSquareChange(int value);
    void ChallClick(bool ticked);
    void ComboBox1Change(int index);
    void BstraightClick();
    void BSaveClick();
    void BSaveuniClick();
    void BSaveBitClick();
    // "SAVE view (PNG, PDF)": the section image with its axes and grey-scale bar.
    void BSaveViewClick();
    // "Save as VAMAS...": the shown series as one VAMAS file; an empty `path` asks for the name.
    void SaveVamasClick(const QString& path = {});
    void Image1MouseMove(QPointF position);
    void Image1MouseDown(QPointF position);
    void Image1DblClick();
    void Chart1MouseMove(double px);

    // Controls, for tests.
    QPushButton* BOpen;
    QSpinBox* SpinSection;
    QLineEdit* EMin;
    QLineEdit* Emax;
    QPushButton* BSave;
    QPushButton* BSaveuni;
    QPushButton* BSaveBit;
    QPushButton* BSaveView;
    QGroupBox* Process;
    QPushButton* BSmooth;
    QSpinBox* SSquare;
    QCheckBox* Chall;
    QComboBox* ComboBox1;
    QPushButton* Bstraight;
    QLabel* NoSpectraPanel;
    SectionImageView* Image1;
    RowChart& Chart1() { return *chart_; }
    QLabel* StatusPanel[3];

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Files dropped on the window are opened as if chosen in the dialog; the first
    // file's extension decides the format.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Quitting asks while an aligned series is not saved.
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    // The title names the files open after the window's caption.
    void showTitle();
    void showImage();
    void showChartRow();
    void say(const QString& text);
    // A command that failed (error icon).
    void fail(const QString& text);
    // Runs one command; a failure is shown in a message box and ends the command.
    void command(const std::function<void()>& run);
    void buildEditMenu();
    // After a command: a change of the series becomes the undo step `step`; the menu follows.
    void settleUndo(const std::string& step);
    // True when no aligned series would be lost, or the user agrees to lose it.
    bool mayDiscardAlignment(const char* question);
    // The series as opened or last saved as text tables.
    void markSaved();

    XpsSession session_;
    std::unique_ptr<RowChart> chart_;
    OpenDialog openDialog_;
    MessageBox messageBox_;
    double LastMouseX = 0;
    double lastImageColumn_ = 0; // section column position under the mouse on the image
    int rememberedHeight_ = 0;
    bool syncing_ = false;
    int energiesShown_ = 0; // section whose energies "EMin" and "Emax" show, 0 for none
    // A wrong key in the energy fields: a message box when one was handed in (tests), else a
    // note in the status bar and a beep, without a box per key.
    bool quietKeys_ = true;
    QAction* saveItems_[3] = {};
    QAction* saveVamasItem_ = nullptr;
    desktop::RecentFiles* recentFiles_ = nullptr;
    SessionUndo undo_;
    desktop::UndoMenu* undoMenu_ = nullptr;
    Question ask_;
    std::uint64_t savedSeries_ = 0;
};

} // namespace pelisa
