#include "discard_question.h"

#include <QPushButton>

namespace desktop {

std::unique_ptr<QMessageBox> discardQuestion(QWidget* parent, const QString& title, const QString& text,
                                             const QString& discard) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* throwAway = box->addButton(discard, QMessageBox::DestructiveRole);
    throwAway->setObjectName("discard");
    QPushButton* keep = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    return box;
}

bool askToDiscard(QWidget* parent, const QString& title, const QString& text, const QString& discard) {
    const auto box = discardQuestion(parent, title, text, discard);
    box->exec();
    return box->clickedButton() != nullptr && box->clickedButton()->objectName() == "discard";
}

} // namespace desktop
