#pragma once
// The commands every chart of the desktop programs offers, built once: "Axis ranges...",
// "Automatic ranges" (Ctrl+0), "Logarithmic value axis", "Save picture..." (PNG, PDF, SVG or BMP
// at the size shown or a size given, under a file name made from the data) and "Copy chart"
// (Ctrl+C: the picture and the data shown as a table); the same items in a context menu on a
// right click of the chart; and the read-out of the mouse position for a status bar. A window
// adds the items to its own menu with `addTo`; their short-cuts work in the window whether the
// menu is open or not.
#include "axis_range_dialog.h"
#include "qcp_chart.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStatusBar;
class QWidget;

namespace desktop {

struct ChartToolOptions {
    // The program's logarithmic left axis (both given, for a program that keeps it in its state
    // and menu); without them the tools switch the chart's axis themselves.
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
    // The short-cuts work only while the chart has the focus (a window with more than one view
    // that answers Ctrl+0), instead of anywhere in the window.
    bool shortcutsOnChart = false;
};

class ChartTools : public QObject {
    Q_OBJECT
  public:
    ChartTools(QcpChart& chart, QWidget* window, ChartToolOptions options = {});

    QAction* axisRangesAction() const { return axisRanges_; }
    QAction* automaticRangesAction() const { return automaticRanges_; }
    QAction* savePictureAction() const { return savePicture_; }
    QAction* copyAction() const { return copy_; }
    QAction* logarithmicAction() const { return logarithmic_; }
    // Adds the items to a menu (the program's chart or view menu); "Logarithmic value axis" only
    // where the program has no menu item of its own for it.
    void addTo(QMenu* menu) const;
    // The chart's context menu, as a right click shows it; `addContextAction` puts a program's
    // own item at its end.
    void fillContextMenu(QMenu* menu);
    void addContextAction(QAction* action) { extraActions_.push_back(action); }
    // Switches the logarithmic value axis (through the program where it keeps it).
    void setLogarithmic(bool on);
    bool logarithmic() const;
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
    QAction* logarithmic_ = nullptr;
    std::vector<QAction*> extraActions_;
    QString lastFolder_;
};

// "Save picture": the file (with a Browse... button) and the size in pixels; the picture types
// are those of `extensions` (without dots; by default png, pdf, svg and bmp).
class PictureDialog : public QDialog {
    Q_OBJECT
  public:
    PictureDialog(const QString& path, QSize shown, QWidget* parent = nullptr,
                  const QStringList& extensions = {});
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
    QStringList extensions_;
};

} // namespace desktop
