// Drives the window offscreen with a recording chart, from opening files to saved tables.
#include "test_support.h"
#include "xps_export.h"
#include "xps_form.h"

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
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace pelisa;

namespace {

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
    double xAtPixel(double px) const override { return px / 10; }

    std::vector<std::string> calls;

  private:
    QWidget widget_;
    std::vector<double> values_;
};

class XpsFormTest : public testing::Test {
  protected:
    void SetUp() override {
        files = {QString::fromStdString(folder.copy("two_sections_a.1")),
                 QString::fromStdString(folder.copy("two_sections_b.1"))};
        auto chart = std::make_unique<RecordingChart>();
        recorder = chart.get();
        form = std::make_unique<TXPSForm>(
            std::move(chart),
            [this](QWidget*) {
                return OpenChoice{files, InputFormat::Sdp};
            },
            [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        form->resize(500, 400);
        form->show();
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
        QMouseEvent e(type, at, form->Image1->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &e);
    }
    // Centre of a column of the stretched image.
    QPointF atColumn(int column, double y = 1) const {
        return {(column + 0.5) * form->Image1->width() / form->session().section().Width - 0.5, y};
    }
    void doubleClickColumn(int column) {
        mouse(QEvent::MouseMove, Qt::NoButton, atColumn(column));
        mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, atColumn(column));
    }
    void type(QLineEdit* edit, const QString& key) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(edit, &e);
    }

    test::TempFolder folder;
    QStringList files;
    std::vector<std::string> messages;
    RecordingChart* recorder = nullptr;
    std::unique_ptr<TXPSForm> form;
};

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
    EXPECT_EQ(form->SpinSection->maximum(), 2);
    EXPECT_EQ(form->EMin->text(), "1199.6");
    EXPECT_EQ(form->Emax->text(), "1200");
    EXPECT_TRUE(form->Chart1().widget()->isVisible());
    EXPECT_EQ(form->SSquare->maximum(), 1);

    mouse(QEvent::MouseMove, Qt::NoButton, atColumn(3));
    EXPECT_EQ(form->StatusPanel[1]->text(), "Intensity = 40");
    mouse(QEvent::MouseButtonPress, Qt::RightButton, atColumn(3, form->Image1->height() - 1));
    EXPECT_EQ(form->StatusPanel[2]->text(), "#File = two_sections_b.1");
    EXPECT_EQ(recorder->calls.back(), "showRow 5");
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3));

    form->ComboBox1->setCurrentIndex(0); // "Maximum"
    doubleClickColumn(2);
    EXPECT_FALSE(form->Bstraight->isEnabled());
    doubleClickColumn(4);
    ASSERT_TRUE(form->Bstraight->isEnabled());
    form->Bstraight->click();
    EXPECT_FALSE(form->Bstraight->isEnabled());
    EXPECT_EQ(form->session().section().Shifts, (Tposun{-1, -1}));
    EXPECT_EQ(form->session().section().Width, 7);
    EXPECT_EQ(form->Image1->image().width(), 7);

    form->BSave->click();
    EXPECT_EQ(messages, std::vector<std::string>{TEXT_SAVED_MESSAGE});
    const std::string table = test::readFile(folder.path() / "XPS0_1200-1199.6.txt");
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "Binding Energy (eV)\ttwo_sections_a.1\ttwo_sections_b.1");
    EXPECT_NE(table.find("1199.4\t0\t0\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "XPS1_290-289.8.txt"));
}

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
    EXPECT_FALSE(recent.contains(QStringList{QFileInfo(files.front()).absoluteFilePath()}));
}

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
    EXPECT_GE(form->session().chartRow(), rows - 1 - rows / h);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, atColumn(3, h - 1));

    // Zoomed to ten rows, each of them lies under its own part of the image, down to the last.
    desktop::ColourMapView* plot = form->Image1->plot();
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
    std::filesystem::current_path(folder.path());
    XpsSession session;
    const int status = runScript(script, "views.txt", session, out, err, writeSectionImageView);
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "views.txt:5: \"view.bmp\" is not a .png or .pdf file name\n");
    EXPECT_EQ(QImage(QString::fromStdString(folderPath + "/view.png")).size(), QSize(320, 200));
    EXPECT_EQ(test::readFile(folder.path() / "view.pdf").substr(0, 5), "%PDF-");
}

} // namespace

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true); // recent files go to Qt's test settings
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
