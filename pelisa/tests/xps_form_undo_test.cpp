// The window's Edit menu and its questions before an aligned series is lost, offscreen.
#include "test_support.h"
#include "undo_steps.h"
#include "xps_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>

using namespace pelisa;

namespace {

// A RowChart that draws nothing and always returns empty values, which is enough for the form to
// run in this test.
class NoChart : public RowChart {
  public:
    QWidget* widget() override { return &widget_; }
    void clear() override {}
    void showRow(const std::vector<double>&) override {}
    const std::vector<double>& values() const override { return values_; }
    double xAtPixel(double px) const override { return px; }

  private:
    QWidget widget_;
    std::vector<double> values_;
};

} // namespace

TEST(XpsFormUndo, StraightIsTakenBackFromTheEditMenuAndNeverLostWithoutAQuestion) {
    test::TempFolder folder;
    const QStringList files{QString::fromStdString(folder.copy("two_sections_a.1")),
                            QString::fromStdString(folder.copy("two_sections_b.1"))};
    std::vector<std::string> messages;
    TXPSForm form(
        std::make_unique<NoChart>(),
        [&](QWidget*) {
            return OpenChoice{files, InputFormat::Sdp};
        },
        [&](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
    std::vector<QString> questions;
    bool answer = false; // the default button: keep the work
    // Records each question and answers with `answer`. false is the answer that keeps the work and
    // refuses the open or the quit.
    form.setQuestionHandler([&](QWidget*, const QString& text) {
        questions.push_back(text);
        return answer;
    });
    form.resize(500, 400);
    form.show();
    auto* undo = form.findChild<QAction*>("EditUndo");
    auto* redo = form.findChild<QAction*>("EditRedo");
    ASSERT_TRUE(undo && redo);

    form.BOpenClick();
    // Fingerprints of the series let the test compare states before and after straightening, undo
    // and redo.
    const std::uint64_t opened = seriesFingerprint(form.session());
    EXPECT_EQ(undo->text(), "&Undo Open");
    form.ComboBox1->setCurrentIndex(0); // "Maximum"
    // Picks the columns through the session instead of the mouse, then pushes that state into the
    // window.
    form.session().pickColumn(2);
    form.session().pickColumn(4);
    form.syncFromSession();
    form.Bstraight->click();
    const std::uint64_t aligned = seriesFingerprint(form.session());
    ASSERT_NE(aligned, opened);
    EXPECT_EQ(undo->text(), "&Undo Straight");

    // Opening and quitting ask; the answer that keeps the work keeps the series and the window.
    form.BOpenClick();
    EXPECT_FALSE(form.close());
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], ALIGNMENT_QUESTION_OPEN);
    EXPECT_EQ(questions[1], ALIGNMENT_QUESTION_QUIT);
    EXPECT_EQ(seriesFingerprint(form.session()), aligned);

    // Undo returns to the series as opened, 5 columns wide, and redo restores the straightened
    // one.
    undo->trigger();
    EXPECT_EQ(seriesFingerprint(form.session()), opened);
    EXPECT_EQ(form.session().section().Width, 5);
    EXPECT_EQ(redo->text(), "&Redo Straight");
    redo->trigger();
    EXPECT_EQ(seriesFingerprint(form.session()), aligned);

    // Saved as text tables, the series goes without a question.
    form.BSave->click();
    form.BOpenClick();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(form.close());
}
