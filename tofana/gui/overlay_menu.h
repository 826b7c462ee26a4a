#pragma once
// The "Simulated spectra" items of the main window's File menu: adding a simulated spectrum over
// the chart, its scale, its broadening, saving its points and removing it. Each item runs one
// operation of the core and hands the outcome back to the window.
#include "workbench.h"

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tofana {

class OverlayMenu : public QObject {
    Q_OBJECT
  public:
    // `changed` redraws the chart after an overlay changed; `report` shows an outcome.
    OverlayMenu(QWidget* window, QMenu* file, QAction* before, Workbench& wb, std::function<void()> changed,
                std::function<void(const Outcome&)> report);

    // What the file dialogs and questions lead to, also for tests.
    void addFile(const QString& path);
    void scaleToTicked(int overlay, bool byHeight);

  private:
    void AddSimulatedClick();
    void ScaleClick();
    void WidthClick();
    void SaveClick();
    void RemoveClick();
    void showState();
    // The overlay an item works on: the only one, or the one the user picks; -1 when cancelled.
    int chooseOverlay(const QString& caption);
    void run(const Outcome& outcome);

    QWidget* window_;
    Workbench& wb_;
    std::function<void()> changed_;
    std::function<void(const Outcome&)> report_;
    QMenu* menu_ = nullptr;
    QAction* scale_ = nullptr;
    QAction* width_ = nullptr;
    QAction* save_ = nullptr;
    QAction* remove_ = nullptr;
};

} // namespace tofana
