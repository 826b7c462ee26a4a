#pragma once
// Fields that show their whole value: a line edit, spin box or combo box is never narrower than
// the text it shows, whatever the font and the screen scale. The widths come from the font
// metrics of the widest text a field holds, never from fixed pixels, and a window can be walked
// for fields whose text is cut.
#include <QString>

#include <vector>

class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace desktop {

// The least width at which `edit` shows `widest` whole, frame and margins included.
int widthForText(const QLineEdit* edit, const QString& widest);
// Sets the minimum width of `edit` (and keeps it at least as wide as `widest` needs).
void fitWidthTo(QLineEdit* edit, const QString& widest);
// The same for a combo box: the widest of its items and `widest` fit.
void fitWidthTo(QComboBox* combo, const QString& widest = QString());
// The same for a spin box, once its range, prefix and suffix are set: its lowest and highest
// values fit (a layout may otherwise squeeze it down to a few digits).
void fitWidthTo(QAbstractSpinBox* spin);

// A field whose shown text is wider than the room inside it.
struct CutField {
    QString field; // object name, or the class when it has none, with the window's name
    QString text;  // the text that does not fit
    int textWidth; // pixels it needs
    int room;      // pixels the field has for text
};

// Every line edit (also those inside spin boxes and editable combo boxes), spin box and combo box
// shown in `window` (not in the windows it owns) whose text does not fit. A spin box is checked with the
// texts of its lowest and highest values too, a combo box with each of its items.
std::vector<CutField> fieldsCutShort(const QWidget* window);

} // namespace desktop
