#include "overlay_menu.h"

#include "overlay.h"

#include <algorithm>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

namespace tofana {

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

OverlayMenu::OverlayMenu(QWidget* window, QMenu* file, QAction* before, Workbench& wb,
                         std::function<void()> changed, std::function<void(const Outcome&)> report)
    : QObject(window), window_(window), wb_(wb), changed_(std::move(changed)), report_(std::move(report)) {
    QAction* add = new QAction("Add si&mulated spectrum...", window);
    add->setObjectName("AddSimulated1");
    add->setToolTip("Draw the backscattered spectrum of kven.out (or a kven3n JSON file, or a CSV of eV and "
                    "counts) over the measured spectra, on their axis");
    connect(add, &QAction::triggered, this, &OverlayMenu::AddSimulatedClick);
    file->insertAction(before, add);
    menu_ = new QMenu("Simula&ted spectra", file);
    menu_->setObjectName("SimulatedSpectra1");
    file->insertMenu(before, menu_);
    auto item = [this](const QString& caption, const QString& name, void (OverlayMenu::*handler)()) {
        QAction* a = menu_->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    scale_ = item("&Scale...", "SimulatedScale1", &OverlayMenu::ScaleClick);
    width_ = item("&Broadening...", "SimulatedWidth1", &OverlayMenu::WidthClick);
    save_ = item("Save &points...", "SimulatedSave1", &OverlayMenu::SaveClick);
    remove_ = item("&Remove", "SimulatedRemove1", &OverlayMenu::RemoveClick);
    showState();
}

void OverlayMenu::showState() {
    menu_->setEnabled(!wb_.overlays.empty());
}

void OverlayMenu::run(const Outcome& outcome) {
    showState();
    changed_();
    report_(outcome);
}

void OverlayMenu::addFile(const QString& path) {
    run(addOverlay(wb_, path.toStdString()));
}

void OverlayMenu::scaleToTicked(int overlay, bool byHeight) {
    // The first ticked spectrum is the one the overlay is held against.
    std::size_t item = 0;
    while (item < wb_.main.spectra.size() && !wb_.main.spectra[item].checked)
        ++item;
    run(scaleOverlayTo(wb_, static_cast<std::size_t>(overlay), item, byHeight));
}

void OverlayMenu::AddSimulatedClick() {
    const QString path =
        QFileDialog::getOpenFileName(window_, "Add simulated spectrum", qs(wb_.currentFolder),
                                     "KVEN out file (*.out *.OUT);;kven3n results (*.json);;CSV spectrum, eV "
                                     "and counts (*.csv);;All files (*)");
    if (!path.isEmpty())
        addFile(path);
}

int OverlayMenu::chooseOverlay(const QString& caption) {
    if (wb_.overlays.size() == 1)
        return 0;
    QStringList names;
    for (const Overlay& o : wb_.overlays)
        names << qs(overlayLegend(o));
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(window_, caption, "Simulated spectrum:", names, 0, false, &ok);
    return ok ? static_cast<int>(names.indexOf(chosen)) : -1;
}

void OverlayMenu::ScaleClick() {
    const int k = chooseOverlay("Scale");
    if (k < 0)
        return;
    const QStringList ways{"The area of a spectrum in the picked interval",
                           "The height of a spectrum in the picked interval", "A factor..."};
    bool ok = false;
    const QString way =
        QInputDialog::getItem(window_, "Scale", "Scale the simulated spectrum to:", ways, 0, false, &ok);
    if (!ok)
        return;
    if (way != ways[2]) {
        // The spectrum it is held against: any of the list, the first ticked one proposed.
        QStringList names;
        int proposed = -1;
        for (std::size_t i = 0; i < wb_.main.spectra.size(); ++i) {
            names << qs(wb_.main.spectra[i].seriesTitle);
            if (proposed < 0 && wb_.main.spectra[i].checked)
                proposed = static_cast<int>(i);
        }
        if (names.isEmpty()) {
            scaleToTicked(k, way == ways[1]); // reports that there is no spectrum
            return;
        }
        const QString name =
            QInputDialog::getItem(window_, "Scale", "Spectrum:", names, std::max(proposed, 0), false, &ok);
        if (ok)
            run(scaleOverlayTo(wb_, static_cast<std::size_t>(k),
                               static_cast<std::size_t>(names.indexOf(name)), way == ways[1]));
        return;
    }
    const double factor = QInputDialog::getDouble(
        window_, "Scale", "Factor:", wb_.overlays[static_cast<std::size_t>(k)].scale, 1e-300, 1e300, 6, &ok);
    if (ok)
        run(scaleOverlayBy(wb_, static_cast<std::size_t>(k), factor));
}

void OverlayMenu::WidthClick() {
    const int k = chooseOverlay("Broadening");
    if (k < 0)
        return;
    const Overlay& o = wb_.overlays[static_cast<std::size_t>(k)];
    const QStringList units{"eV", "units of the x axis (" + qs(wb_.controls.bottomAxisTitle) + ")"};
    bool ok = false;
    const QString unit = QInputDialog::getItem(window_, "Broadening", "Width (FWHM) in:", units,
                                               o.fwhmInEv ? 0 : 1, false, &ok);
    if (!ok)
        return;
    const double fwhm = QInputDialog::getDouble(
        window_, "Broadening", "Full width at half maximum (0: none):", o.fwhm, 0, 1e9, 3, &ok);
    if (ok)
        run(setOverlayWidth(wb_, static_cast<std::size_t>(k), fwhm, unit == units[0]));
}

void OverlayMenu::SaveClick() {
    const int k = chooseOverlay("Save points");
    if (k < 0)
        return;
    QString path = QFileDialog::getSaveFileName(window_, "Save simulated spectrum", qs(wb_.currentFolder),
                                                "CSV file (*.csv)");
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".csv";
    report_(saveOverlay(wb_, static_cast<std::size_t>(k), path.toStdString()));
}

void OverlayMenu::RemoveClick() {
    const int k = chooseOverlay("Remove");
    if (k >= 0)
        run(removeOverlay(wb_, static_cast<std::size_t>(k)));
}

} // namespace tofana
