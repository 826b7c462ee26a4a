// Drives the window offscreen with a recording chart, from opening files to saved tables.
#include "test_support.h"
#include "xps_export.h"
#include "xps_form.h"

#include "chart_tools.h"
#include "qcp_row_chart.h"
#include "recent_files.h"

#include "colour_map_view.h"
#include "command_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace pelisa;

namespace {

// Stands in for the row chart and records every call, so tests can see what the form sent to it:
// clear() logs "clear" and forgets the values, and showRow logs "showRow N", with N the number of
// values, and keeps them for values().
class RecordingChart : public RowChart {
  public:
    QWidget* widget() override { return &widget_; }
    void clear() override {
        calls.push_back("clear");
        values_.clear();
    }
    void showRow(const std::vector<double>& values) override {
        calls.push_back("showRow " + std::to_string(values.size()));
        values_ = values;
    }
    const std::vector<double>& values() const override { return values_; }
    // Uses a fixed scale of ten pixels per unit, so pixel 35 maps to 3.5.
    double xAtPixel(double px) const override { return px / 10; }

    // Holds the calls in the order they arrived. The tests read only the last entry, for example
    // "showRow 5" after a row of five values.
    std::vector<std::string> calls;

  private:
    // Owned by the chart and handed to the form through widget(). The form decides whether it is
    // visible, which the first two tests check.
    QWidget widget_;
    std::vector<double> values_;
};

// Copies the two SDP files into a temporary folder and builds the form with the recording chart.
// The open callback always returns the current `files` as SDP, so a test can change `files` before
// clicking BOpen to open something else. The message callback appends each message text to
// `messages` in place of a dialog.
class XpsFormTest : public testing::Test {
  protected:
    void SetUp() override {
        files = {QString::fromStdString(folder.copy("two_sections_a.1")),
                 QString::fromStdString(folder.copy("two_sections_b.1"))};
        auto chart = std::make_unique<RecordingChart>();
        // The raw pointer is taken before the move, because `chart` is empty afterwards. It stays
        // usable for as long as the form holds the chart.
        recorder = chart.get();
        form = std::make_unique<TXPSForm>(
            std::move(chart),
            [this](QWidget*) {
                return OpenChoice{files, InputFormat::Sdp};
            },
            [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        // The form is shown so that isVisible() on its children can report true at all.
        form->resize(500, 400);
        form->show();
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
        // The button is passed both as the event's button and as its held buttons. A right press
        // therefore reports the right button as held, and a move with NoButton reports none.
        QMouseEvent e(type, at, form->Image1->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &e);
    }
    // Centre of a column of the stretched image.
    QPointF atColumn(int column, double y = 1) const {
        // Maps a column index to the x pixel at its centre on the stretched image. For example,
        // with Image1 500 pixels wide and a section 5 columns wide, column 3 gives 3.5 * 100 - 0.5
        // = 349.5.
        return {(column + 0.5) * form->Image1->width() / form->session().section().Width - 0.5, y};
    }
    void doubleClickColumn(int column) {
        // The mouse first moves onto the column and then double-clicks there, as a real mouse
        // would.
        mouse(QEvent::MouseMove, Qt::NoButton, atColumn(column));
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, atColumn(column));
    }
    void type(QLineEdit* edit, const QString& key) {
        // The key code is 0 and only the text carries the character. Whatever handles keys in the
        // edit therefore has to judge the key by its text.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(edit, &e);
    }

    // Declared first, so it is destroyed last and the files the form opened outlive the form.
    test::TempFolder folder;
    QStringList files;
    std::vector<std::string> messages;
    RecordingChart* recorder = nullptr;
    // Declared last, so the form is destroyed first, before `messages` and `files`, which its
    // callbacks reach through `this`.
    std::unique_ptr<TXPSForm> form;
};

// Checks the state before anything is opened: only the "no spectra" panel shows, the processing
// controls are off, and the defaults are in place.
TEST_F(XpsFormTest, StartsEmptyWithProcessingDisabled) {
    EXPECT_EQ(form->windowTitle(), "XPS processing tool");
    EXPECT_TRUE(form->NoSpectraPanel->isVisible());
    EXPECT_FALSE(form->Process->isEnabled());
    EXPECT_FALSE(form->SpinSection->isEnabled());
    EXPECT_FALSE(form->Bstraight->isEnabled());
    EXPECT_EQ(form->ComboBox1->currentText(), "Least squares");
    EXPECT_EQ(form->SSquare->value(), 10);
    EXPECT_EQ(form->SSquare->toolTip(), "Moving avarage square size");
    EXPECT_FALSE(form->Chart1().widget()->isVisible());
}

TEST_F(XpsFormTest, OpensAlignsAndSavesTextTables) {
    form->BOpen->click();
    ASSERT_TRUE(form->session().loaded()) << (messages.empty() ? "" : messages[0]);
    EXPECT_TRUE(form->Process->isEnabled());
    // Both files hold two sections, so the section spinner runs from 1 to 2, and the energy edits
    // show the range of section 1.
    EXPECT_EQ(form->SpinSection->maximum(), 2);
    EXPECT_EQ(form->EMin->text(), "1199.6");
    EXPECT_EQ(form->Emax->text(), "1200");
    EXPECT_TRUE(form->Chart1().widget()->isVisible());
    EXPECT_EQ(form->SSquare->maximum(), 1);

    // Hovering over column 3 of the top row reads its intensity into the second status panel.
    mouse(QEvent::MouseMove, Qt::NoButton, atColumn(3));
    EXPECT_EQ(form->StatusPanel[1]->text(), "Intensity = 40");
    // A right press on the bottom pixel row picks row 1, which is the second file. Its five values
    // go to the chart.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, form->Image1->height() - 1));
    EXPECT_EQ(form->StatusPanel[2]->text(), "#File = two_sections_b.1");
    EXPECT_EQ(recorder->calls.back(), "showRow 5");
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3));

    // Index 0 is "Maximum", not the default "Least squares" that the first test expects.
    form->ComboBox1->setCurrentIndex(0); // "Maximum"
    doubleClickColumn(2);
    // One picked column leaves straightening off; it turns on only after the second pick.
    EXPECT_FALSE(form->Bstraight->isEnabled());
    doubleClickColumn(4);
    ASSERT_TRUE(form->Bstraight->isEnabled());
    form->Bstraight->click();
    EXPECT_FALSE(form->Bstraight->isEnabled());
    // Straightening shifts each of the two files by -1, widens the section from 5 to 7 columns,
    // and the image follows that width.
    EXPECT_EQ(form->session().section().Shifts, (Tposun{-1, -1}));
    EXPECT_EQ(form->session().section().Width, 7);
    EXPECT_EQ(form->Image1->image().width(), 7);

    // Saving writes one tab-separated table per section, with CRLF line ends. Each is named after
    // its energy range, such as XPS0_1200-1199.6.txt for section 1 and XPS1_290-289.8.txt for
    // section 2.
    form->BSave->click();
    EXPECT_EQ(messages, std::vector<std::string>{TEXT_SAVED_MESSAGE});
    const std::string table = test::readFile(folder.path() / "XPS0_1200-1199.6.txt");
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "Binding Energy (eV)\ttwo_sections_a.1\ttwo_sections_b.1");
    // 1199.4 lies below the 1199.6 shown before straightening. That row holds 0 for both files.
    EXPECT_NE(table.find("1199.4\t0\t0\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "XPS1_290-289.8.txt"));
}

// The text is "12" with the cursor at its end. "-" is refused there because it may only start the
// number, and letters, including non-ASCII ones, are refused as invalid. Each refusal posts one
// message and leaves the text alone, while a digit is accepted.
TEST_F(XpsFormTest, EnergyEditsRefuseKeysWithMessages) {
    form->BOpen->click();
    form->EMin->setText("12");
    form->EMin->setCursorPosition(2);
    type(form->EMin, "-");
    type(form->EMin, "a");
    type(form->EMin, QString::fromUtf8("\u00e9"));
    type(form->EMin, QString::fromUtf8("\u20ac"));
    EXPECT_EQ(form->EMin->text(), "12");
    EXPECT_EQ(messages, (std::vector<std::string>{"Only allowed at beginning of number: -", "Invalid key: a",
                                                  "Invalid key: \u00e9", "Invalid key: \u20ac"}));
    type(form->EMin, "5");
    EXPECT_EQ(form->EMin->text(), "125");
}

// Opens the good pair first and then a file whose second line is a short section header. Only the
// error message follows: the two-section series and its two files stay loaded.
TEST_F(XpsFormTest, BadFileKeepsTheShownSeries) {
    form->BOpen->click();
    files = {QString::fromStdString(test::dataPath("short_header.1"))};
    form->BOpen->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("line 2: a section header needs three numbers"), std::string::npos);
    EXPECT_EQ(form->SpinSection->maximum(), 2);
    EXPECT_EQ(form->session().files().size(), 2u);
    // The series that opened is the newest recent entry; the file that did not open is none.
    const auto& recent = form->recentFiles().entries();
    ASSERT_FALSE(recent.isEmpty());
    EXPECT_EQ(recent.front().size(), 2);
    EXPECT_TRUE(recent.front().front().endsWith("two_sections_a.1"));
    // The failed file is looked up by its absolute path and must be absent from the recent
    // entries.
    EXPECT_FALSE(recent.contains(QStringList{QFileInfo(files.front()).absoluteFilePath()}));
}

// With Chall checked, smoothing applies to every file, so item 1 also displays smoothed. Changing
// the section to 2 then refreshes Emax to 290.
TEST_F(XpsFormTest, SmoothAllAndSectionChange) {
    form->BOpen->click();
    form->Chall->setChecked(true);
    form->SSquare->setValue(1);
    form->BSmooth->click();
    EXPECT_TRUE(form->BSmooth->isChecked());
    EXPECT_TRUE(form->session().xps().Items[1].DisplaysSmoothed);
    form->SpinSection->setValue(2);
    EXPECT_EQ(form->session().CurrentSection(), 2);
    EXPECT_EQ(form->Emax->text(), "290");
}

TEST_F(XpsFormTest, DroppedCsvFileIsOpenedAsCsv) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(test::dataPath("table_two_rows.csv")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // The drag enter has to be accepted, or no drop would be delivered. The .csv file is then
    // opened as CSV, giving two rows of four values.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    ASSERT_TRUE(form->session().loaded()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(form->session().section().Raw, (Tpole{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_EQ(form->Emax->text(), "1024");
}

// A CSV series of `rows` rows of eight values each: row r holds r, r + 1, ..., r + 7.
QString tallTable(test::TempFolder& folder, int rows) {
    const auto path = folder.path() / "tall.csv";
    std::ofstream out(path, std::ios::binary);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c)
            out << (c ? "," : "") << r + c;
        out << "\r\n";
    }
    return QString::fromStdString(path.string());
}

// Looks for a strongly red pixel: red above 200 with green and blue below 60. The row mark is the
// only such colour these tests expect.
bool hasRedPixel(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

TEST_F(XpsFormTest, WindowNeverOutgrowsTheScreenAndEveryRowStaysReachable) {
    const int rows = 400; // 3 pixels a row would be 1200 pixels of image
    form->openFiles({tallTable(folder, rows)}, InputFormat::Csv);
    ASSERT_TRUE(form->session().loaded()) << (messages.empty() ? "" : messages[0]);
    // The frame, including the title bar, must fit the screen's available area.
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_LE(form->frameGeometry().height(), screen.height());
    EXPECT_LE(form->frameGeometry().width(), screen.width());

    // The whole series in view: the first row under the top pixel, the last ones under the bottom.
    const int h = form->Image1->height();
    ASSERT_GT(h, 0);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, 0));
    EXPECT_EQ(form->session().chartRow(), 0);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3, 0));
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, h - 1));
    // The bottom pixel may cover several rows, so the picked row need only fall within rows / h of
    // the last one. For example, with h = 300, 400 / 300 = 1, so the row must be at least 398.
    EXPECT_GE(form->session().chartRow(), rows - 1 - rows / h);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3, h - 1));

    // Zoomed to ten rows, each of them lies under its own part of the image, down to the last.
    desktop::ColourMapView* plot = form->Image1->plot();
    // Checks a middle window and the last ten rows, 390 to 399. The y range runs from first - 0.5
    // to first + 9.5, so each row owns a band of height / 10 pixels. Clicking at a band's centre,
    // for example row 203 with first = 200 in a 300-pixel view, means y = 3.5 * 30 = 105, which
    // must pick that row and read intensity row + 3.
    for (const int first : {200, rows - 10}) {
        plot->yAxis->setRange(first - 0.5, first + 9.5);
        plot->replot();
        for (int row = first; row < first + 10; ++row) {
            const double y = (row - first + 0.5) * form->Image1->height() / 10.0;
            mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, y));
            EXPECT_EQ(form->session().chartRow(), row);
            EXPECT_EQ(form->StatusPanel[1]->text().toStdString(), "Intensity = " + std::to_string(row + 3));
            mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3, y));
        }
    }

    // The saved bitmap keeps one pixel per value, whatever the window shows.
    form->BSaveBit->click();
    const QImage bitmap(QString::fromStdString((folder.path() / "XPS.bmp").string()));
    EXPECT_EQ(bitmap.size(), QSize(8, rows));
}

// While the right button is held over the bottom row, row 1 is marked and red appears only in a
// grab of the widget. The image, the plot's own export and the saved bitmap stay free of red.
// Releasing clears the mark to -1, yet the chart keeps showing that row.
TEST_F(XpsFormTest, RowMarkShowsOverTheViewOnlyWhileTheButtonIsHeld) {
    form->BOpen->click();
    ASSERT_TRUE(form->session().loaded());
    const QImage before = form->Image1->image();
    const double lastRow = form->Image1->height() - 1;
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(2, lastRow));
    EXPECT_EQ(form->Image1->markedRow(), 1);
    EXPECT_TRUE(hasRedPixel(form->Image1->grab().toImage())); // drawn over the view
    // Neither the picture, nor the view's picture export, nor the saved bitmap holds it.
    EXPECT_EQ(form->Image1->image(), before);
    EXPECT_FALSE(hasRedPixel(form->Image1->image()));
    EXPECT_FALSE(hasRedPixel(form->Image1->plot()->toPixmap(400, 300).toImage()));
    form->BSaveBit->click();
    EXPECT_FALSE(hasRedPixel(QImage(QString::fromStdString((folder.path() / "XPS.bmp").string()))));

    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(2, lastRow));
    EXPECT_EQ(form->Image1->markedRow(), -1);
    EXPECT_FALSE(hasRedPixel(form->Image1->grab().toImage()));
    EXPECT_EQ(recorder->calls.back(), "showRow 5"); // the row chart keeps the marked row
}

TEST_F(XpsFormTest, ImageAxesShowBindingEnergiesAndFiles) {
    form->BOpen->click();
    ASSERT_TRUE(form->session().loaded());
    desktop::ColourMapView* plot = form->Image1->plot();
    EXPECT_EQ(plot->xAxis->label(), "Binding energy [eV]");
    // The x axis runs in binding energy, reversed so that the highest energy, 1200, sits at the
    // left. The colour scale spans the section's Lowest to Highest.
    EXPECT_TRUE(plot->xAxis->rangeReversed()); // falling energies from the left, as the columns
    EXPECT_NEAR(plot->xAxis->range().upper, 1200, 1e-9);
    EXPECT_EQ(plot->colourScale()->dataRange(),
              QCPRange(form->session().section().Lowest, form->session().section().Highest));
    // The read-out over the image names the energy of the column position, as before.
    mouse(QEvent::MouseMove, Qt::NoButton, QPointF(0, 1));
    EXPECT_EQ(form->StatusPanel[0]->text(), "Binding energy = 1200 eV");
}

TEST_F(XpsFormTest, ScriptSavesTheImageViewAsPngAndPdf) {
    std::istringstream script(
        "open two_sections_a.1 two_sections_b.1\npick 1 3\nsave-image-view view.png 320 200\n"
        "save-image-view view.pdf\nsave-image-view view.bmp\n");
    std::ostringstream out, err;
    const auto folderPath = folder.path().string();
    const auto previous = std::filesystem::current_path();
    // The script names files relative to the working directory, so the test switches to the folder
    // and switches back right after the run.
    std::filesystem::current_path(folder.path());
    XpsSession session;
    const int status = runScript(script, "views.txt", session, out, err, writeSectionImageView);
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "views.txt:5: \"view.bmp\" is not a .png or .pdf file name\n");
    EXPECT_EQ(QImage(QString::fromStdString(folderPath + "/view.png")).size(), QSize(320, 200));
    EXPECT_EQ(test::readFile(folder.path() / "view.pdf").substr(0, 5), "%PDF-");
}

// A series saved as VAMAS opens again; its rows name their blocks, and the status bar describes
// the block of the row under the mouse.
TEST_F(XpsFormTest, SavesAndOpensVamas) {
    form->BOpen->click();
    const QString saved = QString::fromStdString(folder.file("series.vms"));
    // Saves without a file dialog, straight to the given path, and the message names only the
    // file.
    form->SaveVamasClick(saved);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Series saved to series.vms as VAMAS");
    form->openFiles({saved}, InputFormat::Vamas);
    ASSERT_EQ(form->session().files(), std::vector<std::string>{saved.toStdString()});
    EXPECT_EQ(form->SpinSection->maximum(), 2);
    // A right press on row 1 names both the file and the VAMAS block of that row. A plain hover
    // over the same row instead describes the sample, named after the second original file.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, form->Image1->height() - 1));
    EXPECT_EQ(form->StatusPanel[2]->text(), "#File = series.vms, block 'Section 1 row 1'");
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3));
    mouse(QEvent::MouseMove, Qt::NoButton, atColumn(3, form->Image1->height() - 1));
    EXPECT_TRUE(form->StatusPanel[2]->text().startsWith("Sample two_sections_b.1, "))
        << form->StatusPanel[2]->text().toStdString();
}

// The window with its own drawn row chart.
class RowChartTest : public testing::Test {
  protected:
    void SetUp() override {
        files = {QString::fromStdString(folder.copy("two_sections_a.1")),
                 QString::fromStdString(folder.copy("two_sections_b.1"))};
        // Passes no chart, so the form uses a chart of its own; the first test expects it to be a
        // QcpRowChart. Messages are dropped, and the series is opened here so every test starts
        // loaded.
        form = std::make_unique<TXPSForm>(
            nullptr,
            [this](QWidget*) {
                return OpenChoice{files, InputFormat::Sdp};
            },
            [](QWidget*, const QString&) {});
        form->resize(900, 700);
        form->show();
        form->BOpen->click();
        // dynamic_cast gives null if Chart1 is some other chart, which the first test asserts
        // against.
        chart = dynamic_cast<QcpRowChart*>(&form->Chart1());
        image = form->Image1->plot();
    }
    // This cast relies on the chart's widget being a QCustomPlot.
    QCustomPlot* plot() { return static_cast<QCustomPlot*>(chart->widget()); }
    void mark(int row) {
        // Marks the row in the session, pushes the session state into the window, and then lets
        // queued events run so the chart is redrawn before any check.
        form->session().markRow(row);
        form->syncFromSession();
        settle();
    }
    static void settle() {
        // Several passes let events that are posted while others are handled also get their turn.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The left and right edges of a view's plot area in window coordinates.
    static std::pair<int, int> edges(QCustomPlot* p) {
        // Maps both corners of the axis rect into window coordinates, so the plot areas of two
        // different widgets can be compared.
        const QRect r = p->axisRect()->rect();
        return {p->mapTo(p->window(), r.topLeft()).x(), p->mapTo(p->window(), r.topRight()).x()};
    }
    QStringList actionNames(QMenu& menu) const {
        QStringList names;
        // Separators have no name worth comparing, so they are skipped.
        for (const QAction* a : menu.actions())
            if (!a->isSeparator())
                names << a->objectName();
        return names;
    }

    test::TempFolder folder;
    QStringList files;
    std::unique_ptr<TXPSForm> form;
    QcpRowChart* chart = nullptr;
    desktop::ColourMapView* image = nullptr;
};

TEST_F(RowChartTest, IsAFullChartTitledWithItsRowsAndLinedUpWithTheImage) {
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(form->session().loaded());
    mark(0);
    EXPECT_EQ(chart->title(), "Section 1, row 0: two_sections_a.1");
    QMenu menu;
    chart->tools().fillContextMenu(&menu);
    EXPECT_EQ(actionNames(menu), QStringList({"AxisRanges", "AutomaticRanges", "LogarithmicAxis",
                                              "SavePicture", "CopyChart", "OverlayRows"}));
    EXPECT_EQ(chart->tools().automaticRangesAction()->shortcut(), QKeySequence("Ctrl+0"));

    // The plot areas meet edge to edge, point i stands under column i, and both show one range.
    EXPECT_EQ(edges(plot()), edges(image));
    EXPECT_EQ(plot()->xAxis->range(), image->xAxis->range());
    EXPECT_TRUE(plot()->xAxis->rangeReversed());
    // Takes the pixel at key 2.5 on the image's axis. Chart point 2 must fall on exactly that
    // pixel, and xAtPixel must map that pixel back to 2.
    const double column2 = image->xAxis->coordToPixel(chart->keyOfColumn(2.5));
    EXPECT_DOUBLE_EQ(plot()->xAxis->coordToPixel(plot()->graph(0)->data()->at(2)->key), column2);
    EXPECT_NEAR(chart->xAtPixel(column2), 2, 1e-9);
    // The two x axes are linked both ways, so a range set on either shows up on the other.
    image->xAxis->setRange(1199.7, 1199.9); // a zoom of the image moves the chart
    EXPECT_EQ(plot()->xAxis->range(), QCPRange(1199.7, 1199.9));
    plot()->xAxis->setRange(1199.65, 1199.85); // and a zoom of the chart the image
    EXPECT_EQ(image->xAxis->range(), QCPRange(1199.65, 1199.85));
    chart->tools().automaticRangesAction()->trigger(); // Ctrl+0: both whole again
    EXPECT_NEAR(image->xAxis->range().upper, 1200, 1e-9);
    EXPECT_EQ(plot()->xAxis->range(), image->xAxis->range());

    // Overlaid on request: each row in a colour of its own, named in the legend.
    form->findChild<QAction*>("OverlayRows")->trigger();
    mark(1);
    EXPECT_EQ(chart->title(), "Section 1, rows 0, 1");
    ASSERT_EQ(plot()->graphCount(), 2);
    EXPECT_TRUE(plot()->legend->visible());
    EXPECT_EQ(plot()->graph(1)->pen().color(), QColor(255, 0, 0));
    EXPECT_NE(plot()->graph(0)->pen().color(), QColor(255, 0, 0));

    const QString png = QString::fromStdString((folder.path() / "row.png").string());
    ASSERT_TRUE(chart->tools().savePicture(png, 600, 200));
    EXPECT_EQ(QImage(png).size(), QSize(600, 200));
    // The proposed name starts from the first file's base name followed by "-row".
    EXPECT_TRUE(chart->tools().proposedPictureName("png").startsWith("two_sections_a-row"));
}

// A zoom of the user's is dropped when another section or a newly opened series comes up: the
// chart shows its energies as the image does and the whole of its values.
TEST_F(RowChartTest, FollowsAnotherSectionAndANewlyOpenedSeries) {
    mark(0);
    // Each entry pairs a change with its label for failure output and the highest energy expected
    // after it: 290 for section 2 and 1024 for the CSV table.
    const struct {
        const char* change;
        std::function<void()> run;
        double highestEnergy;
    } changes[] = {
        {"another section", [&] { form->SpinSection->setValue(2); }, 290},
        {"a new series",
         [&] {
             files = {QString::fromStdString(folder.copy("table_two_rows.csv"))};
             form->openFiles(files, InputFormat::Csv);
         },
         1024},
    };
    for (const auto& c : changes) {
        // Zooms the chart's y axis and halves the image's x range, so that a missed reset would
        // show up after the change.
        plot()->yAxis->setRange(0, 5);
        image->xAxis->setRange(image->xAxis->range().lower, image->xAxis->range().center());
        c.run();
        mark(1);
        EXPECT_EQ(plot()->xAxis->range(), image->xAxis->range()) << c.change;
        EXPECT_NEAR(std::max(image->xAxis->range().upper, image->xAxis->range().lower), c.highestEnergy, 0.1)
            << c.change;
        const auto& values = form->session().section().Displayed()[1];
        // After the change, the chart's y range must again cover the largest value of row 1.
        EXPECT_GE(plot()->yAxis->range().upper, *std::max_element(values.begin(), values.end())) << c.change;
        EXPECT_EQ(edges(plot()), edges(image)) << c.change;
    }
}

TEST_F(RowChartTest, ScriptSavesTheRowChart) {
    std::istringstream script("open two_sections_a.1 two_sections_b.1\nsave-row-chart none.png\n");
    std::ostringstream out, err;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    XpsSession session;
    const int status =
        runScript(script, "rows.txt", session, out, err, writeSectionImageView, writeRowChartPicture);
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "rows.txt:2: No row is shown in the row chart\n");
    // The same session is reused, and the script opens the series again. err2 is a fresh stream so
    // that only this run's errors are compared.
    std::istringstream again(
        "open two_sections_a.1 two_sections_b.1\noverlay-rows on\nmark-row 0\nmark-row 1\n"
        "save-row-chart rows.png 500 180\nsave-row-chart rows.svg\nsave-row-chart rows.txt\n");
    std::ostringstream err2;
    std::filesystem::current_path(folder.path());
    const int status2 =
        runScript(again, "rows.txt", session, out, err2, writeSectionImageView, writeRowChartPicture);
    std::filesystem::current_path(previous);
    EXPECT_EQ(status2, 1);
    EXPECT_EQ(err2.str(), "rows.txt:7: \"rows.txt\" is not a .png, .pdf, .svg or .bmp file name\n");
    EXPECT_EQ(QImage(QString::fromStdString((folder.path() / "rows.png").string())).size(), QSize(500, 180));
    EXPECT_NE(test::readFile(folder.path() / "rows.svg").find("Section 1, rows 0, 1"), std::string::npos);
}

} // namespace

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true); // recent files go to Qt's test settings
    // Must exist before any widget. It also takes its own options out of argv before gtest reads
    // the rest.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
