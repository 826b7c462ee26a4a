// Every line edit, spin box and combo box of every window of the three programs shows its whole
// value. The test runs at the screen scales 1.0 and 1.5 (QT_SCALE_FACTOR) on a 1280 x 800 screen.
#include "axis_range_dialog.h"
#include "chart_tools.h"
#include "field_widths.h"
#include "gui_application.h"
#include "program_windows.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>

#include <functional>

using desktop::testing::guiApplication;

namespace {

std::string report(const std::vector<desktop::CutField>& cut) {
    std::string text;
    for (const desktop::CutField& c : cut)
        text += "  " + c.field.toStdString() + ": \"" + c.text.toStdString() + "\" needs " +
                std::to_string(c.textWidth) + " px, has " + std::to_string(c.room) + "\n";
    return text;
}

std::vector<desktop::CutField> cutIn(QWidget* window) {
    QApplication::sendPostedEvents();
    return desktop::fieldsCutShort(window);
}

TEST(FieldWidths, EveryFieldOfEveryWindowShowsItsWholeValue) {
    guiApplication();
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    const std::pair<const char*, std::function<fields::OpenWindows()>> programs[] = {
        {"vankimp", fields::openVankimpWindows},
        {"tofana", fields::openTofanaWindows},
        {"pelisa", fields::openPelisaWindows},
    };
    for (const auto& [program, open] : programs) {
        SCOPED_TRACE(program);
        fields::OpenWindows windows = open();
        std::vector<QWidget*> all{windows.main.get()};
        all.insert(all.end(), windows.secondary.begin(), windows.secondary.end());
        EXPECT_GT(all.size(), std::string(program) == "pelisa" ? 0u : 2u);
        for (QWidget* window : all) {
            ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
            EXPECT_DOUBLE_EQ(window->devicePixelRatio(), scale);
            const auto cut = cutIn(window);
            EXPECT_TRUE(cut.empty()) << program << "\n" << report(cut);
        }
    }
    // The axis-range dialog of every chart, with long numbers of a zoomed energy axis.
    desktop::AxisRangeDialog axes({-12345.6789, 1234567.891, 0.000123456, 98765.4321},
                                  "Energy of particles [eV]", "Counts/nC", true);
    axes.show();
    EXPECT_TRUE(cutIn(&axes).empty()) << report(cutIn(&axes));
    // "Save picture..." of every chart, with a path of a measurement folder.
    desktop::PictureDialog picture("/home/user/measurements/2026-12-13/scan001-energy.png", QSize(1240, 740));
    picture.show();
    EXPECT_TRUE(cutIn(&picture).empty()) << report(cutIn(&picture));
}

// The Alt key of a mnemonic ("&File") opens one thing: in a window its menu bar and its
// controls, in a menu its items.
QChar mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

std::string clashes(const std::vector<std::pair<QChar, QString>>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (!keys[i].first.isNull() && keys[i].first == keys[j].first)
                text += "  Alt+" + QString(keys[i].first).toStdString() + ": \"" +
                        keys[i].second.toStdString() + "\" and \"" + keys[j].second.toStdString() + "\"\n";
    return text;
}

std::string mnemonicClashes(QWidget* window) {
    std::vector<std::pair<QChar, QString>> keys;
    std::string text;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        for (QAction* menu : main->menuBar()->actions()) {
            keys.emplace_back(mnemonic(menu->text()), menu->text());
            if (menu->menu()) {
                std::vector<std::pair<QChar, QString>> items;
                for (QAction* item : menu->menu()->actions())
                    if (item->isVisible())
                        items.emplace_back(mnemonic(item->text()), item->text());
                text += clashes(items);
            }
        }
    const auto inWindow = [window](const QWidget* w) {
        return w->window() == window && w->isVisibleTo(window);
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (inWindow(b))
            keys.emplace_back(mnemonic(b->text()), b->text());
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && inWindow(l))
            keys.emplace_back(mnemonic(l->text()), l->text());
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (inWindow(g))
            keys.emplace_back(mnemonic(g->title()), g->title());
    return clashes(keys) + text;
}

TEST(Mnemonics, NoAltKeyOpensTwoThings) {
    guiApplication();
    for (auto open : {fields::openVankimpWindows, fields::openTofanaWindows, fields::openPelisaWindows}) {
        fields::OpenWindows windows = open();
        std::vector<QWidget*> all{windows.main.get()};
        all.insert(all.end(), windows.secondary.begin(), windows.secondary.end());
        for (QWidget* window : all)
            EXPECT_EQ(mnemonicClashes(window), "") << window->windowTitle().toStdString();
    }
}

// The walk finds a field squeezed below its text, in a line edit, a spin box and a combo box,
// and the widths from the font metrics make room for it.
TEST(FieldWidths, FindsCutTextsAndFittedWidthsShowThem) {
    guiApplication();
    QWidget window;
    window.setObjectName("window");
    auto* edit = new QLineEdit("1577");
    edit->setObjectName("edit");
    auto* spin = new QSpinBox;
    spin->setObjectName("spin");
    spin->setRange(0, 100000);
    spin->setSuffix(" channels");
    auto* combo = new QComboBox;
    combo->setObjectName("combo");
    combo->addItems({"5", "Least squares"});
    auto* row = new QHBoxLayout(&window);
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(spin), static_cast<QWidget*>(combo)}) {
        w->setMaximumWidth(30);
        row->addWidget(w);
    }
    window.show();
    QStringList names;
    for (const desktop::CutField& c : cutIn(&window))
        if (!names.contains(c.field))
            names << c.field;
    EXPECT_EQ(names, QStringList({"window/edit", "window/spin", "window/combo"}));

    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(spin), static_cast<QWidget*>(combo)})
        w->setMaximumWidth(QWIDGETSIZE_MAX);
    desktop::fitWidthTo(spin);
    desktop::fitWidthTo(edit, "1577");
    desktop::fitWidthTo(combo);
    window.layout()->activate();
    window.resize(window.minimumSizeHint());
    const auto cut = cutIn(&window);
    EXPECT_TRUE(cut.empty()) << report(cut);
    EXPECT_LT(edit->minimumWidth(), desktop::widthForText(edit, "12345678"));
}

} // namespace
