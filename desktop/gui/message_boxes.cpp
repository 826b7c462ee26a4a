#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace desktop {

namespace {

void show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void showWarning(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Warning, text);
}

void showError(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Critical, text);
}

void showInformation(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, text);
}

UnsavedAnswer askAboutUnsaved(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

} // namespace desktop
