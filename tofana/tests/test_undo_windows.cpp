// The Edit menus of the main and depth-profile windows, and the questions before a changed
// store or unsaved profiles are thrown away, offscreen.
#include "gui_application.h"
#include "main_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>

using namespace tofana;
using namespace tofana::testing;

using desktop::testing::guiApplication;

namespace {

std::int32_t peakRaw(int s, int channel) {
    return channel >= 100 && channel <= 104 ? 5 + (channel == 102 ? 10 * (s + 1) : 0) : 5 + s;
}

QAction* action(QWidget* window, const char* name) {
    auto* a = window->findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

} // namespace

TEST(UndoWindows, EditMenusTakeBackTheStoreAndTheProfilesAndNothingIsLostWithoutAQuestion) {
    guiApplication();
    ScratchFolder folder;
    QStringList paths;
    for (int s = 0; s < 3; ++s) {
        ChnContent c;
        for (int ch = 0; ch < 1024; ++ch)
            c.raw[static_cast<std::size_t>(ch)] = peakRaw(s, ch);
        const std::string name = std::string("s").append(std::to_string(s)).append(".chn");
        writeChn(folder.file(name), c);
        paths << QString::fromStdString(folder.file(name));
    }
    TForm1 window(workbenchIn(folder.path()));
    std::vector<QString> messages, questions;
    bool answer = false; // the default button: keep the work
    window.setMessageHandler([&](const QString& text) { messages.push_back(text); });
    window.setQuestionHandler([&](const QString& text) {
        questions.push_back(text);
        return answer;
    });
    window.resize(900, 600);
    window.show();
    auto* list = window.findChild<QListWidget*>("CheckListBox1");
    QAction* undo = action(&window, "EditUndo");
    QAction* redo = action(&window, "EditRedo");
    ASSERT_TRUE(list && undo && redo);
    EXPECT_FALSE(undo->isEnabled());

    window.openFiles(paths, FileKind::Chn);
    Workbench& wb = window.workbench();
    wb.main.intervalStart = 100;
    wb.main.intervalEnd = 104;
    wb.main.intervalChosen = true;
    window.findChild<QPushButton*>("ButSum")->click();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(undo->text(), "&Undo SUM");
    undo->trigger();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(undo->text(), "&Undo Open");
    EXPECT_EQ(redo->text(), "&Redo SUM");
    redo->trigger();
    ASSERT_EQ(list->count(), 4);

    // The sum is not saved: opening other files asks, and the default answer keeps it.
    window.openFiles(paths.mid(0, 1), FileKind::Chn);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].startsWith("The spectra hold sums")) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].endsWith("Discard them and open other files?"));
    EXPECT_EQ(list->count(), 4);

    // A depth-profile window keeps its own history and asks before unsaved profiles go.
    window.DepthSpectrum1Click();
    TForm2* depth = window.depthWindow();
    ASSERT_NE(depth, nullptr);
    QAction* depthUndo = action(depth, "EditUndo");
    EXPECT_FALSE(depthUndo->isEnabled());
    action(depth, "Addcorrecteddepthprofile1")->trigger();
    ASSERT_EQ(depth->state().profiles.size(), 2u);
    EXPECT_EQ(depthUndo->text(), "&Undo Add corrected depth profile");
    EXPECT_FALSE(depth->close());
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "The depth profiles were not saved. Close the window anyway?");
    EXPECT_TRUE(depth->isOpen());
    depthUndo->trigger();
    EXPECT_EQ(depth->state().profiles.size(), 1u);
    EXPECT_EQ(undo->text(), "&Undo SUM") << "the store's history is the main window's";

    // Quitting asks once for the store and every window, which then close without asking again.
    answer = true;
    EXPECT_TRUE(window.close());
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[2], "The spectra hold sums, arithmetic results or a converted axis that were not "
                            "saved, and the depth-profile windows hold profiles that were not saved. "
                            "Discard them and quit?");
    EXPECT_FALSE(depth->isOpen());
    EXPECT_TRUE(messages.empty());
}
