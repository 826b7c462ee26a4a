#pragma once
// The histogram window "Histogram": the direction map of the particle table as grey levels,
// iota across and zeta up, saved as a BMP picture or as the CSV table of the raw cells. The
// cells live in the session's one grid, shared by every histogram window.
#include "histogram_window_state.h"
#include "session.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vankimp {

class Tuhly : public QWidget {
    Q_OBJECT
  public:
    Tuhly(Session& session, QWidget* parent);

    HistogramWindowState& state() { return state_; }
    void setMessageHandler(std::function<void(const QString&)> handler) { showMessage_ = std::move(handler); }

    void Button1Click(); // "OK"
    void savePicture(const QString& path);
    void saveCsv(const QString& path);

  private:
    void Button2Click(); // "Save as picture..."
    void BSaveClick();   // "Save as CSV..."

    Session& session_;
    HistogramWindowState state_;
    std::function<void(const QString&)> showMessage_;
    QSpinBox* SSize = nullptr;
    QSpinBox* Contrast = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BSave = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Image1 = nullptr;
};

} // namespace vankimp
