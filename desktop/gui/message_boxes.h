#pragma once
// One icon convention for the messages of the desktop programs: a warning for input the
// program refuses, an error for a command that failed (a file that cannot be read or written),
// plain information otherwise; each box is titled with the program's name. And the question a
// window asks before its unsaved data would be lost.
#include <QString>

class QWidget;

namespace desktop {

void showWarning(QWidget* parent, const QString& text);
void showError(QWidget* parent, const QString& text);
void showInformation(QWidget* parent, const QString& text);

enum class UnsavedAnswer { Save, Discard, Cancel };
// `text` asks about the data; the buttons are Save, Discard and Cancel (the default and Esc).
UnsavedAnswer askAboutUnsaved(QWidget* parent, const QString& text);

} // namespace desktop
