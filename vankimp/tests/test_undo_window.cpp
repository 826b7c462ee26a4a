// The main window's Edit menu over the chart's history, offscreen.
#include "gui_application.h"
#include "main_window.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAction>

using namespace vankimp;

using desktop::testing::guiApplication;

TEST(UndoWindow, TheEditMenuNamesAndTakesBackDeleteAndClear) {
    guiApplication();
    TForm1 window(RunOptions{});
    QStringList messages;
    window.setMessageHandler([&](const QString& m) { messages << m; });
    window.setCloseQuestion([] { return true; });
    window.setReplaceQuestion([] { return false; });
    window.setClearQuestion([](const QString&) { return true; });
    auto* undo = window.findChild<QAction*>("EditUndo");
    auto* redo = window.findChild<QAction*>("EditRedo");
    ASSERT_TRUE(undo && redo);

    window.importPaths({QString(VANKIMP_TEST_DATA) + "/b_rows_crlf.txt"});
    window.EnergySpectrumButtonClick();
    ASSERT_EQ(window.plot()->graphCount(), 2);
    window.Button1Click(); // deletes the last spectrum
    window.ChartClearClick();
    EXPECT_EQ(window.plot()->graphCount(), 0);

    const struct {
        QAction* item;
        int graphs;
        const char* undoText;
        const char* redoText;
    } walk[] = {{undo, 1, "&Undo Delete spectrum", "&Redo Clear chart"},
                {undo, 2, "&Undo Energy spectrum", "&Redo Delete spectrum"},
                {undo, 1, "&Undo Open", "&Redo Energy spectrum"},
                {undo, 0, "&Undo", "&Redo Open"},
                {redo, 1, "&Undo Open", "&Redo Energy spectrum"}};
    for (const auto& step : walk) {
        step.item->trigger();
        EXPECT_EQ(window.plot()->graphCount(), step.graphs) << step.undoText;
        EXPECT_EQ(undo->text(), step.undoText);
        EXPECT_EQ(redo->text(), step.redoText);
    }
    EXPECT_FALSE(undo->text().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}
