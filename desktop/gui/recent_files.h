#pragma once
// File > "Recent files": the files (or groups of files) opened last, newest first, kept in the
// program's settings between runs. A group of files opened together is one entry, named by its
// first file and the count. Only files that opened belong here, however they came (the open
// dialog, this menu, the command line, a double-click or a drop): the programs add a group after
// it loaded and remove it when it no longer loads.
#include <QObject>
#include <QStringList>

class QMenu;

namespace desktop {

class RecentFiles : public QObject {
    Q_OBJECT
  public:
    // The list lives in the settings of organisation "ion-surface-suite", application
    // `program`.
    RecentFiles(const QString& program, QMenu* menu, QObject* parent = nullptr);

    // Puts a group of files first (dropping an equal older entry and the oldest beyond the
    // limit) and saves the list.
    void add(const QStringList& files);
    // Drops the entry of exactly these files, if there is one, and saves the list.
    void remove(const QStringList& files);
    // The entries, newest first; each entry is the files of one opening.
    const QList<QStringList>& entries() const { return entries_; }

    static constexpr int MAX_ENTRIES = 8;

  signals:
    void chosen(const QStringList& files);

  private:
    void rebuild();
    void save() const;
    QString program_;
    QMenu* menu_;
    QList<QStringList> entries_;
};

} // namespace desktop
