#pragma once
// The question a window asks before results that are not saved would be thrown away. Its text
// names what would be lost; the button that keeps the work is the default and answers Esc, so
// that Enter never throws results away.
#include <QMessageBox>

#include <memory>

namespace desktop {

// The box with `discard` (e.g. "Replace", "Discard") and Cancel, Cancel the default.
std::unique_ptr<QMessageBox> discardQuestion(QWidget* parent, const QString& title, const QString& text,
                                             const QString& discard);
// Shows the box; true when the user chose to throw the work away.
bool askToDiscard(QWidget* parent, const QString& title, const QString& text, const QString& discard);

} // namespace desktop
