// The Edit menu that mirrors a core's undo history, and the question before work is lost.
#include "discard_question.h"
#include "gui_application.h"
#include "undo_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

using desktop::testing::guiApplication;

TEST(UndoMenu, NamesTheStepsAndRunsTheCoresUndoAndRedo) {
    guiApplication();
    QMenu menu;
    int undone = 0, redone = 0;
    desktop::UndoMenu edit(
        &menu, [&] { ++undone; }, [&] { ++redone; });
    QAction* undo = edit.undoAction();
    QAction* redo = edit.redoAction();
    EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(redo->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    const struct {
        std::string undoStep, redoStep;
        QString undoText, redoText;
    } cases[] = {{"Normalize", "", "&Undo Normalize", "&Redo"},
                 {"", "Open", "&Undo", "&Redo Open"},
                 {"Smooth & SUM", "SUM", "&Undo Smooth && SUM", "&Redo SUM"}};
    for (const auto& c : cases) {
        edit.show(c.undoStep, c.redoStep);
        EXPECT_EQ(undo->text(), c.undoText);
        EXPECT_EQ(redo->text(), c.redoText);
        EXPECT_EQ(undo->isEnabled(), !c.undoStep.empty());
        EXPECT_EQ(redo->isEnabled(), !c.redoStep.empty());
    }
    undo->trigger();
    redo->trigger();
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(redone, 1);
}

TEST(DiscardQuestion, EnterAndEscKeepTheWork) {
    guiApplication();
    const auto box = desktop::discardQuestion(nullptr, "VANKImp",
                                              "Replace the chart? Spectrum is not saved yet.", "Replace");
    EXPECT_EQ(box->text(), "Replace the chart? Spectrum is not saved yet.");
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
    EXPECT_NE(box->findChild<QPushButton*>("discard"), nullptr);
}
