#pragma once
// The dialog "Time of flight computation": its fields map onto the dialog state of the core,
// its buttons onto "Calculate", "Get peak position", "OK" and the two saves of Tofana.cfg.
#include "tof_dialog.h"
#include "workbench.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tofana {

class TForm3 : public QDialog {
    Q_OBJECT
  public:
    TForm3(Workbench& wb, QWidget* parent);
    // Reads Tofana.cfg into the fields and switches peak picking on; returns its messages.
    Outcome FormCreate();
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }
    TofDialog& state() { return dlg_; }
    // Shows the dialog state in the fields again (after the state was changed directly).
    void showState();

    void BCalculClick();
    void bGppClick();
    void BTimeaxClick();

  signals:
    // "OK" changed the counts or the axis: the main window draws the store anew.
    void storeChanged();
    // "Calculate" placed the compound lines anew.
    void linesChanged();
    // "Get peak position" took the picked peak: the main chart is refreshed, which removes the
    // yellow line of the pick.
    void peakTaken();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLineEdit* edit(const QString& name, const QString& text, const QString& hint, bool readOnly = false);
    void readFields();
    int shownTimeRange() const;
    void report(const Outcome& outcome);
    void CheckEnClick();
    void BitBtn1Click();
    void BitBtn2Click();

    Workbench& wb_;
    TofDialog dlg_;
    QLineEdit *EM1, *EM2, *EE1, *EAngle, *EPath2, *EPath1, *EE2, *ETof, *EChannel, *PPos, *Bcalc;
    QComboBox* ComboBox1;
    QPushButton *BCalcul, *bGpp, *BTimeax;
    QCheckBox *CheckEn, *ChBCorrection, *CheckCurrent;
    QToolButton *BitBtn1, *BitBtn2;
    std::function<void(const QString&)> showMessage_;
};

} // namespace tofana
