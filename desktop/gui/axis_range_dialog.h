#pragma once
// "Axis ranges...": a small dialog for the limits of both axes of a chart, and the logarithmic
// left axis (ticked over an axis that starts at zero, the axis starts just above it). Wrong input
// keeps the dialog open and says what is wrong in the dialog itself.
#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace desktop {

struct AxisRanges {
    double xFrom = 0, xTo = 1, yFrom = 0, yTo = 1;
    bool logarithmic = false;
};

class AxisRangeDialog : public QDialog {
    Q_OBJECT
  public:
    // `bottomTitle` and `leftTitle` name the axes (with their units); the check box for the
    // logarithmic left axis is there only with `offerLogarithmic`.
    AxisRangeDialog(const AxisRanges& shown, const QString& bottomTitle, const QString& leftTitle,
                    bool offerLogarithmic, QWidget* parent = nullptr);

    // The ranges entered, or nullopt with the reason in `error`: a field that is not a number, a
    // range of zero width, a logarithmic axis reaching zero or below.
    std::optional<AxisRanges> ranges(QString* error = nullptr) const;
    // The fields "from" and "to" of the bottom (0, 1) and left (2, 3) axis.
    QLineEdit* field(int index) const { return fields_[index]; }
    QCheckBox* logarithmicBox() const { return logarithmic_; }

    void accept() override;

  private:
    QLineEdit* fields_[4] = {};
    QCheckBox* logarithmic_ = nullptr;
    QLabel* problem_ = nullptr;
};

} // namespace desktop
