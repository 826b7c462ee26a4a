#include "recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace desktop {

namespace {

constexpr char ORGANISATION[] = "ion-surface-suite";
constexpr char KEY[] = "recentFiles";
// Files of one group are joined by a character no path holds.
constexpr QChar SEPARATOR = QChar(0x1F);

QStringList absolutePaths(const QStringList& files) {
    QStringList absolute;
    for (const QString& f : files)
        absolute << QFileInfo(f).absoluteFilePath();
    return absolute;
}

} // namespace

RecentFiles::RecentFiles(const QString& program, QMenu* menu, QObject* parent)
    : QObject(parent), program_(program), menu_(menu) {
    const QSettings settings(ORGANISATION, program_);
    for (const QString& entry : settings.value(KEY).toStringList())
        if (!entry.isEmpty())
            entries_.push_back(entry.split(SEPARATOR, Qt::SkipEmptyParts));
    rebuild();
}

void RecentFiles::add(const QStringList& files) {
    if (files.isEmpty())
        return;
    const QStringList absolute = absolutePaths(files);
    entries_.removeAll(absolute);
    entries_.prepend(absolute);
    while (entries_.size() > MAX_ENTRIES)
        entries_.removeLast();
    save();
    rebuild();
}

void RecentFiles::remove(const QStringList& files) {
    if (entries_.removeAll(absolutePaths(files)) == 0)
        return;
    save();
    rebuild();
}

void RecentFiles::save() const {
    QStringList flat;
    for (const QStringList& entry : entries_)
        flat << entry.join(SEPARATOR);
    QSettings settings(ORGANISATION, program_);
    settings.setValue(KEY, flat);
}

void RecentFiles::rebuild() {
    menu_->clear();
    menu_->setEnabled(!entries_.isEmpty());
    int number = 1;
    for (const QStringList& entry : entries_) {
        QString name = QFileInfo(entry.front()).fileName();
        if (entry.size() > 1)
            name += QString(" and %1 more").arg(entry.size() - 1);
        QAction* action = menu_->addAction(QString("&%1 %2").arg(number++).arg(name.replace('&', "&&")));
        action->setToolTip(QDir::toNativeSeparators(entry.join('\n')));
        connect(action, &QAction::triggered, this, [this, entry] { emit chosen(entry); });
    }
    menu_->setToolTipsVisible(true);
}

} // namespace desktop
