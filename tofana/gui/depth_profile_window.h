#pragma once
// The window "Depth profile": its menu items map onto the depth-profile commands of the core,
// its chart shows one curve per profile against the running number of the spectrum.
#include "depth_profiles.h"
#include "undo_steps.h"
#include "workbench.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCustomPlot;

namespace desktop {
class ChartTools;
class QcpChart;
class UndoMenu;
} // namespace desktop

namespace tofana {

class TForm2 : public QMainWindow {
    Q_OBJECT
  public:
    TForm2(Workbench& wb, QWidget* parent);
    ~TForm2() override;
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }
    // Asks before profiles that were not saved are thrown away; tests answer instead.
    void setQuestionHandler(std::function<bool(const QString&)> handler) { askUser_ = std::move(handler); }
    // The window counts among the open depth-profile windows (until it closes).
    bool isOpen() const { return open_; }
    // Opens on the ticked spectra with the first profile of the chosen interval ("Depth Spectrum").
    Outcome FormShow();
    const DepthWindow& state() const { return state_; }
    desktop::QcpChart& chart() { return *chart_; }

    // The menu items.
    void AddAnotherClick();
    void Addcorrecteddepthprofile1Click();
    void Normalize1Click();
    void Arithmeticalaverage1Click();
    void Showlegend1Click();
    void Cleargraph1Click();
    void Noisecorrection1Click();
    void ShowNoise1Click();
    // What the save dialog does once a name and type are chosen.
    void saveAs(const QString& path, SaveType type);
    // Edit > Undo and Redo of the profiles (depth_window_undo.cpp).
    void EditUndoClick();
    void EditRedoClick();
    const DepthUndo& undoHistory() const { return undo_; }
    // The main window closes and has asked about unsaved profiles already.
    void closeWithMainWindow() { closingWithMain_ = true; }

  signals:
    // "Noise correction" changed the counts: the main window draws the spectra anew.
    void storeChanged();
    // A corrected profile drew its background lines over the main chart.
    void backgroundDrawn(const std::vector<BackgroundLine>& lines);
    // The window closed; the spectrum list may be enabled again.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void Saveas1Click();
    void addProfile(bool corrected);
    void showProfiles();
    void report(const Outcome& outcome);
    void buildEditMenu();
    // After a command: a change of the profiles becomes the undo step `step`; the menu follows.
    void settleUndo(const std::string& step);

    Workbench& wb_;
    DepthWindow state_;
    QCustomPlot* Depthchart = nullptr;
    std::unique_ptr<desktop::QcpChart> chart_;
    desktop::ChartTools* chartTools_ = nullptr;
    QString dataName() const;
    QAction* Showlegend1 = nullptr;
    bool open_ = false;
    bool closingWithMain_ = false;
    DepthUndo undo_;
    desktop::UndoMenu* undoMenu_ = nullptr;
    std::function<void(const QString&)> showMessage_;
    std::function<bool(const QString&)> askUser_;
};

} // namespace tofana
