#include "axis_range_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace desktop {

namespace {

QString numberText(double v) {
    return QString::number(v, 'g', 10);
}

// A number with '.' or ',' as the decimal separator.
std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double v = QString(text).trimmed().replace(',', '.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

AxisRangeDialog::AxisRangeDialog(const AxisRanges& shown, const QString& bottomTitle,
                                 const QString& leftTitle, bool offerLogarithmic, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Axis ranges");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("from"), 0, 1);
    grid->addWidget(new QLabel("to"), 0, 2);
    const double values[4] = {shown.xFrom, shown.xTo, shown.yFrom, shown.yTo};
    const QString titles[2] = {bottomTitle.isEmpty() ? QString("Bottom axis") : bottomTitle,
                               leftTitle.isEmpty() ? QString("Left axis") : leftTitle};
    for (int axis = 0; axis < 2; ++axis) {
        auto* label = new QLabel(titles[axis] + ":");
        grid->addWidget(label, axis + 1, 0);
        for (int end = 0; end < 2; ++end) {
            QLineEdit*& edit = fields_[axis * 2 + end];
            edit = new QLineEdit(numberText(values[axis * 2 + end]));
            edit->setObjectName(QString("%1%2").arg(axis == 0 ? "bottom" : "left", end == 0 ? "From" : "To"));
            grid->addWidget(edit, axis + 1, end + 1);
        }
        label->setBuddy(fields_[axis * 2]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    if (offerLogarithmic) {
        logarithmic_ = new QCheckBox("&Logarithmic left axis");
        logarithmic_->setChecked(shown.logarithmic);
        layout->addWidget(logarithmic_);
        // Ticked over a left axis that starts at zero (counts), the axis starts at half a count
        // instead, or a thousandth of its top where that lies below one.
        connect(logarithmic_, &QCheckBox::toggled, this, [this](bool on) {
            const auto from = numberOf(fields_[2]->text()), to = numberOf(fields_[3]->text());
            if (on && from && *from <= 0 && to && *to > 0)
                fields_[2]->setText(numberText(*to > 1 ? 0.5 : *to / 1000));
        });
    }
    problem_ = new QLabel;
    problem_->setStyleSheet("color: #b00000");
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &AxisRangeDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AxisRangeDialog::reject);
    layout->addWidget(buttons);
}

std::optional<AxisRanges> AxisRangeDialog::ranges(QString* error) const {
    auto fail = [error](const QString& text) -> std::optional<AxisRanges> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = numberOf(fields_[i]->text());
        if (!n)
            return fail(QString("\"%1\" is not a number.").arg(fields_[i]->text()));
        v[i] = *n;
    }
    if (v[0] == v[1])
        return fail("The bottom axis needs two different limits.");
    if (v[2] == v[3])
        return fail("The left axis needs two different limits.");
    AxisRanges r{v[0], v[1], v[2], v[3], logarithmic_ && logarithmic_->isChecked()};
    if (r.logarithmic && (v[2] <= 0 || v[3] <= 0))
        return fail("A logarithmic axis needs limits above zero.");
    return r;
}

void AxisRangeDialog::accept() {
    QString error;
    if (!ranges(&error)) {
        problem_->setText(error);
        problem_->show();
        return;
    }
    QDialog::accept();
}

} // namespace desktop
