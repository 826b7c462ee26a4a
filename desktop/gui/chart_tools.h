#pragma once
// The commands every chart of the desktop programs offers, built once: "Axis ranges...",
// "Automatic ranges" (Ctrl+0), "Save picture..." (PNG, PDF, SVG or BMP at the size shown or a
// size given, under a file name made from the data) and "Copy chart"; the same items in a
// context menu on a right click of the chart; and the read-out of the mouse position for a
// status bar. A window adds the items to its own menu with `addTo`; their short-cuts work in
// the window whether the menu is open or not.
#include "axis_range_dialog.h"
#include "qcp_chart.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStatusBar;
class QWidget;

namespace desktop {

struct ChartToolOptions {
    // The program's logarithmic left axis: both given, or neither when there is none.
    std::function<bool()> logarithmic;
    std::function<void(bool)> setLogarithmic;
    // What "Automatic ranges" does; by default the chart's own `restoreAutomaticRanges`.
    std::function<void()> automaticRanges;
    // The data the proposed picture names are made from (a file, series or particle file), and
    // the folder the save dialog starts in.
    std::function<QString()> dataName;
    std::function<QString()> folder;
    // Put after the data name: "-depth", "-angles", ...
    QString pictureSuffix;
};

class ChartTools : public QObject {
    Q_OBJECT
  public:
    ChartTools(QcpChart& chart, QWidget* window, ChartToolOptions options = {});

    QAction* axisRangesAction() const { return axisRanges_; }
    QAction* automaticRangesAction() const { return automaticRanges_; }
    QAction* savePictureAction() const { return savePicture_; }
    QAction* copyAction() const { return copy_; }
    // Adds the four items to a menu (the program's chart or view menu).
    void addTo(QMenu* menu) const;
    // A status-bar label that shows the read-out while the mouse is over the plot.
    QLabel* addReadoutTo(QStatusBar* bar);

    // The picture name proposed for `extension` ("png").
    QString proposedPictureName(const QString& extension) const;
    // Saves the chart at `width` x `height` as the type of the name's extension; false when the
    // extension is not a picture type or the file cannot be written.
    bool savePicture(const QString& path, int width, int height);
    // The dialog of "Axis ranges...", filled with the ranges shown; `applyRanges` applies its input.
    AxisRanges shownRanges() const;
    void applyRanges(const AxisRanges& ranges);

  private:
    void editAxisRanges();
    void choosePicture();
    void showContextMenu(const QPoint& globalPosition);

    QcpChart& chart_;
    QWidget* window_;
    ChartToolOptions options_;
    QAction* axisRanges_ = nullptr;
    QAction* automaticRanges_ = nullptr;
    QAction* savePicture_ = nullptr;
    QAction* copy_ = nullptr;
    QString lastFolder_;
};

// "Save picture": the file (with a Browse... button) and the size in pixels.
class PictureDialog : public QDialog {
    Q_OBJECT
  public:
    PictureDialog(const QString& path, QSize shown, QWidget* parent = nullptr);
    QString path() const;
    QSize pictureSize() const;
    QLineEdit* pathField() const { return path_; }
    QSpinBox* widthField() const { return width_; }
    QSpinBox* heightField() const { return height_; }

    void accept() override;

  private:
    QLineEdit* path_;
    QSpinBox* width_;
    QSpinBox* height_;
    QLabel* problem_;
};

} // namespace desktop
