#include "help_menu.h"

#include "message_boxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace desktop {

QString licenceText() {
    return "Licence: GNU General Public Licence, version 3 or later (GPL-3.0-or-later). The program "
           "comes with absolutely no warranty.";
}

QString aboutText(const ProgramInfo& info) {
    return QString("<h3>%1 %2</h3><p>%3</p><p>%4</p><p>Part of the ion-beam and photoelectron surface "
                   "analysis suite. Charts are drawn with QCustomPlot.</p>")
        .arg(info.name.toHtmlEscaped(), info.version.toHtmlEscaped(), info.description.toHtmlEscaped(),
             licenceText().toHtmlEscaped());
}

bool openManual(const ProgramInfo& info) {
    // The README installed with the programs (share/doc beside the programs' bin folder).
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {bin.filePath("../share/doc/ion-surface-suite/README.md"),
                                     bin.filePath("../../README.md"), bin.filePath("../../../README.md")}) {
        const QFileInfo readme(candidate);
        if (readme.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(readme.canonicalFilePath())))
            return true;
    }
    // The manual page, for viewers that open "man:" addresses.
    return QDesktopServices::openUrl(QUrl("man:" + info.command + "(1)"));
}

QMenu* addHelpMenu(QMainWindow* window, const ProgramInfo& info, const QString& title) {
    QMenu* help = window->menuBar()->addMenu(title);
    help->setObjectName("HelpMenu");
    QAction* manual = help->addAction("&Manual");
    manual->setObjectName("Manual");
    manual->setShortcut(QKeySequence::HelpContents);
    window->addAction(manual);
    QObject::connect(manual, &QAction::triggered, window, [window, info] {
        if (!openManual(info))
            showInformation(window, QString("No viewer opened the manual. Read it with \"man %1\" in a "
                                            "terminal, or in the README of the suite.")
                                        .arg(info.command));
    });
    QAction* about = help->addAction("&About " + info.name);
    about->setObjectName("About");
    QObject::connect(about, &QAction::triggered, window, [window, info] {
        QMessageBox box(QMessageBox::NoIcon, "About " + info.name, aboutText(info), QMessageBox::Ok, window);
        box.setTextFormat(Qt::RichText);
        box.setIconPixmap(window->windowIcon().pixmap(64, 64));
        box.exec();
    });
    return help;
}

} // namespace desktop
