#pragma once
// The angle window "Angle spectrum": "ANGLE SPECTRA" and "FILTERING" on the particle table of
// the main window, drawn on the window's own chart, saved as a CSV table or a picture.
#include "angle_window_state.h"
#include "session.h"
#include "vank_chart.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QCustomPlot;
class QProgressBar;
class QRadioButton;
class QSpinBox;

namespace vankimp {

class TFangle : public QWidget {
    Q_OBJECT
  public:
    TFangle(Session& session, QWidget* parent);
    ~TFangle() override;

    AngleWindowState& state() { return state_; }
    QCustomPlot* plot() const { return plot_; }
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }
    // Closing with series not saved: shown the question, true closes.
    void setCloseQuestion(std::function<bool(const QString&)> ask) { askClose_ = std::move(ask); }

    void BangleClick();  // "ANGLE SPECTRA"
    void Button1Click(); // "FILTERING"
    void Button2Click(); // "Clear Graph"
    void saveAs(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BsaveClick();
    void readSettings();
    void showState();
    void report(const Outcome& out);
    Progress progress();

    Session& session_;
    AngleWindowState state_;
    std::function<void(const QString&)> showMessage_;
    std::function<bool(const QString&)> askClose_;
    QCustomPlot* plot_ = nullptr;
    std::unique_ptr<QcpTitledChart> chart_;
    QString dataName() const;
    QSpinBox* Sint = nullptr;
    QSpinBox* Siota = nullptr;
    QRadioButton* alpha_ = nullptr;
    QCheckBox* ChCop = nullptr;
    QProgressBar* Gauge1 = nullptr;
};

} // namespace vankimp
