#include "field_widths.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace desktop {

namespace {

// A line edit keeps this margin on each side of its text, and needs a pixel for the cursor and
// one more before it starts to scroll the text out of view.
constexpr int LINE_EDIT_SIDE = 2;
constexpr int CURSOR_ROOM = 2;
// A combo box draws its text one pixel inside its text field on each side.
constexpr int COMBO_LABEL_SIDE = 1;

QStyleOptionFrame frameOption(const QLineEdit* edit) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->contentsRect();
    opt.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    return opt;
}

QStyleOptionComboBox comboOption(const QComboBox* combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    opt.currentText = combo->currentText();
    return opt;
}

int textRoom(const QLineEdit* edit) {
    const QStyleOptionFrame opt = frameOption(edit);
    const QRect r = edit->style()
                        ->subElementRect(QStyle::SE_LineEditContents, &opt, edit)
                        .marginsRemoved(edit->textMargins());
    return r.width() - 2 * LINE_EDIT_SIDE;
}

int textRoom(const QComboBox* combo) {
    const QStyleOptionComboBox opt = comboOption(combo);
    const QRect r =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    return r.width() - 2 * COMBO_LABEL_SIDE;
}

int textWidth(const QWidget* field, const QString& text) {
    return field->fontMetrics().horizontalAdvance(text) + CURSOR_ROOM;
}

// The field's name for a report: its own object name or that of the nearest named parent (a
// spin box for its line edit), with its class and its window's name.
QString fieldName(const QWidget* field) {
    QString name;
    for (const QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) {
            name = w->objectName();
            break;
        }
    const QWidget* window = field->window();
    const QString windowName = window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
    return windowName + "/" + (name.isEmpty() ? QString(field->metaObject()->className()) : name);
}

void check(const QWidget* field, const QString& text, int room, std::vector<CutField>& cut) {
    if (text.isEmpty())
        return;
    const int needed = textWidth(field, text);
    if (needed > room)
        cut.push_back({fieldName(field), text, needed, room});
}

} // namespace

int widthForText(const QLineEdit* edit, const QString& widest) {
    const QMargins tm = edit->textMargins();
    const QMargins cm = edit->contentsMargins();
    const QFontMetrics fm = edit->fontMetrics();
    const int w =
        textWidth(edit, widest) + 2 * LINE_EDIT_SIDE + tm.left() + tm.right() + cm.left() + cm.right();
    const QStyleOptionFrame opt = frameOption(edit);
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, fm.height()), edit).width();
}

void fitWidthTo(QLineEdit* edit, const QString& widest) {
    edit->setMinimumWidth(std::max(edit->minimumWidth(), widthForText(edit, widest)));
}

void fitWidthTo(QComboBox* combo, const QString& widest) {
    int text = textWidth(combo, widest);
    for (int i = 0; i < combo->count(); ++i)
        text = std::max(text, textWidth(combo, combo->itemText(i)));
    const QStyleOptionComboBox opt = comboOption(combo);
    const int width =
        combo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &opt,
                               QSize(text + 2 * COMBO_LABEL_SIDE, combo->fontMetrics().height()), combo)
            .width();
    combo->setMinimumWidth(std::max(combo->minimumWidth(), width));
}

void fitWidthTo(QAbstractSpinBox* spin) {
    spin->setMinimumWidth(std::max(spin->minimumWidth(), spin->sizeHint().width()));
}

std::vector<CutField> fieldsCutShort(const QWidget* window) {
    std::vector<CutField> cut;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->window() != window)
            continue;
        const int room = textRoom(edit);
        check(edit, edit->displayText(), room, cut);
        if (const auto* spin = qobject_cast<const QSpinBox*>(edit->parentWidget())) {
            for (const int value : {spin->minimum(), spin->maximum()})
                check(edit, spin->prefix() + QString::number(value) + spin->suffix(), room, cut);
        } else if (const auto* real = qobject_cast<const QDoubleSpinBox*>(edit->parentWidget())) {
            for (const double value : {real->minimum(), real->maximum()})
                check(edit, real->prefix() + QString::number(value, 'f', real->decimals()) + real->suffix(),
                      room, cut);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(edit->parentWidget())) {
            for (int i = 0; i < combo->count(); ++i)
                check(edit, combo->itemText(i), room, cut);
        }
    }
    for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisible() || combo->isEditable() || combo->window() != window)
            continue;
        const int room = textRoom(combo);
        check(combo, combo->currentText(), room, cut);
        for (int i = 0; i < combo->count(); ++i)
            check(combo, combo->itemText(i), room, cut);
    }
    return cut;
}

} // namespace desktop
