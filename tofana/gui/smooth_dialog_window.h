#pragma once
// The dialog "Smooth/SUM": its check boxes, sliders and buttons map onto the smoothing and
// summing commands of the core.
#include "smoothing.h"
#include "workbench.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace tofana {

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    TForm4(Workbench& wb, QWidget* parent);
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }
    const SmoothDialog& state() const { return dlg_; }
    void FormShow();

    void ChsmClick();
    void ChsumClick();
    void TrackBar1Change(int position);
    void TrackBar2Change(int position);
    void BTestClick();
    void BtOkClick();
    void BtCancelClick();

  signals:
    // The curves of the main chart must be drawn anew (a preview, its end, or changed counts).
    void storeChanged();

  protected:
    void reject() override;

  private:
    void showState();
    void report(const Outcome& outcome);

    Workbench& wb_;
    SmoothDialog dlg_;
    QCheckBox* Chsm = nullptr;
    QCheckBox* Chsum = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QPushButton* BTest = nullptr;
    bool showing_ = false;
    std::function<void(const QString&)> showMessage_;
};

} // namespace tofana
