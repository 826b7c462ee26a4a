#pragma once
// The Help menu of the desktop programs: "Manual" opens the installed manual in the system's
// viewer (the suite's README, else the program's manual page), "About" shows the program's
// name, version, one-line description and licence.
#include <QString>

class QMainWindow;
class QMenu;
class QWidget;

namespace desktop {

struct ProgramInfo {
    QString name;        // "Tofana"
    QString command;     // "tofana", the manual page
    QString version;     // "1.2.0"
    QString description; // one line
};

// The licence line of every About box.
QString licenceText();
// The text of the About box (rich text).
QString aboutText(const ProgramInfo& info);
// The manual, or false when no viewer took it (the window then says where it is).
bool openManual(const ProgramInfo& info);
// Adds "&Help" with "&Manual" (F1) and "&About <name>" to the window's menu bar; `title` when
// Alt+H belongs to a button of the window.
QMenu* addHelpMenu(QMainWindow* window, const ProgramInfo& info,
                   const QString& title = QStringLiteral("&Help"));

} // namespace desktop
