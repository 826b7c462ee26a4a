#pragma once
// A grey-scale map of values on two axes: a QCustomPlot colour map (one cell per data value,
// drawn without interpolation) with titled axes and a grey-scale bar beside it that shows the
// value range. The view fills its widget and zooms like the charts: the wheel over the plot
// zooms both axes, over an axis that axis only; a dragged rectangle zooms into it, Ctrl+drag
// pans, Ctrl+0 or "Whole map" shows all of it again. Pictures of the view with its axes are
// saved as PNG or PDF (the map image kept without lossy compression) at the size shown or a size
// given; Ctrl+C puts the view on the clipboard as a picture and its cells as a table.
//
// Cells are addressed (column, row) with column 0 at the first key and row 0 at the first
// value of the ranges given to `setData`; a cell whose value is NaN is left transparent.
#include <QString>

#include <qcustomplot.h>

#include <functional>

namespace desktop {

class ColourMapView : public QCustomPlot {
    Q_OBJECT
  public:
    explicit ColourMapView(QWidget* parent = nullptr);

    // Grey from black at the low end of the value range to white at the high end, or the
    // reverse (`darkerForMore`: white for the low end, black for the high end).
    void setGreyScale(bool darkerForMore);
    void setAxisTitles(const QString& bottom, const QString& left, const QString& scale);
    // The map is `columns` x `rows` cells; the centre of column 0 stands at `firstKey`, that of
    // the last column at `lastKey` (likewise for rows and values). Either pair may run downward:
    // the axis is then drawn reversed, so that column 0 stays at the left (row 0 at the bottom).
    // `value(column, row)` gives each cell.
    void setData(int columns, int rows, double firstKey, double lastKey, double firstValue, double lastValue,
                 const std::function<double(int column, int row)>& value);
    // Row 0 drawn at the top instead of the bottom.
    void setRowsDownward(bool downward);
    // The values shown from the low end of the grey scale to its high end; values beyond are
    // drawn as the nearest end.
    void setValueRange(double low, double high);
    void clearMap();
    bool hasMap() const { return columns_ > 0 && rows_ > 0; }

    // The cell under a widget position, or false outside the map.
    bool cellAt(QPointF position, int& column, int& row) const;
    // The key and value coordinates of a widget position.
    QPointF coordinatesAt(QPointF position) const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    double cellValue(int column, int row) const;

    // The axes show the whole map again.
    void showWholeMap();
    // Saves the view as drawn at `width` x `height` pixels (0: the size shown); the type follows
    // the extension, ".png" or ".pdf". False for another extension or a file that cannot be written.
    bool savePicture(const QString& path, int width = 0, int height = 0);
    // Asks for a PNG or PDF file name (proposing `proposedName`) and the size, and saves the view;
    // false when cancelled or the file cannot be written (a warning is shown then).
    bool askAndSavePicture(const QString& proposedName);
    // The cells shown as tab-separated text: a header line of the columns' keys (after the axis
    // titles), then one line per row from the top of the view: the row's value and its cells.
    QString shownCellsText() const;
    // Ctrl+C: the view as a picture and `shownCellsText` beside it.
    void copyToClipboard();

    QCPColorMap* colourMap() const { return map_; }
    QCPColorScale* colourScale() const { return scale_; }

  signals:
    // The mouse moved to a position of the plot; `inside` tells whether a cell lies under it.
    void mouseAtCell(bool inside, int column, int row, double key, double value);
    void mouseLeftMap();

  protected:
    void leaveEvent(QEvent* event) override;

  private:
    void onWheel(QWheelEvent* event);
    void onPress(QMouseEvent* event);
    void onMove(QMouseEvent* event);

    QCPColorMap* map_;
    QCPColorScale* scale_;
    int columns_ = 0;
    int rows_ = 0;
    double firstKey_ = 0, lastKey_ = 0, firstValue_ = 0, lastValue_ = 0;
    bool rowsDownward_ = false;
};

// Ticks on whole numbers only (file numbers, rows), however far the axis is zoomed.
void useWholeNumberTicks(QCPAxis* axis);

} // namespace desktop
