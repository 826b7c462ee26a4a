// The commands of the simulated spectra drawn over the chart ("Add simulated spectrum...").
#include "script.h"

#include "script_helpers.h"

#include "number_text.h"
#include "overlay.h"

#include <ostream>

using namespace desktop;

namespace tofana {

namespace {

std::optional<std::size_t> indexOf(const std::string& word) {
    const auto v = parseWhole(word);
    if (!v || *v < 0)
        return std::nullopt;
    return static_cast<std::size_t>(*v);
}

} // namespace

void ScriptRunner::addOverlayCommands() {
    addCommand("add-simulated",
               "add-simulated FILE (kven.out, a kven3n --json file, or a CSV of eV and counts)",
               [this](const Words& a) -> std::optional<Outcome> {
                   if (a.size() != 1)
                       return std::nullopt;
                   return addOverlay(wb_, a[0]);
               });
    addCommand("remove-simulated", "remove-simulated K (a simulated spectrum, counted from 0)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto k = a.size() == 1 ? indexOf(a[0]) : std::nullopt;
                   if (!k)
                       return std::nullopt;
                   return removeOverlay(wb_, *k);
               });
    addCommand("simulated-scale", "simulated-scale K FACTOR | simulated-scale K area|height ITEM",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto k = !a.empty() ? indexOf(a[0]) : std::nullopt;
                   if (k && a.size() == 2) {
                       const auto factor = parseDecimal(a[1]);
                       return factor ? std::optional(scaleOverlayBy(wb_, *k, *factor)) : std::nullopt;
                   }
                   const auto item = a.size() == 3 ? indexOf(a[2]) : std::nullopt;
                   if (!k || !item || (a[1] != "area" && a[1] != "height"))
                       return std::nullopt;
                   return scaleOverlayTo(wb_, *k, *item, a[1] == "height");
               });
    addCommand("simulated-width",
               "simulated-width K FWHM [eV] (in units of the shown axis unless eV; 0 none)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto k = a.size() >= 2 && a.size() <= 3 ? indexOf(a[0]) : std::nullopt;
                   const auto fwhm = k ? parseDecimal(a[1]) : std::nullopt;
                   if (!fwhm || (a.size() == 3 && a[2] != "eV"))
                       return std::nullopt;
                   return setOverlayWidth(wb_, *k, *fwhm, a.size() == 3);
               });
    addCommand("save-simulated", "save-simulated K FILE (its points on the shown axis as CSV)",
               [this](const Words& a) -> std::optional<Outcome> {
                   const auto k = a.size() == 2 ? indexOf(a[0]) : std::nullopt;
                   if (!k)
                       return std::nullopt;
                   return saveOverlay(wb_, *k, a[1]);
               });
}

std::optional<Outcome> ScriptRunner::printOverlays(const Words& args) {
    if (args[0] == "overlays" && args.size() == 1) {
        for (std::size_t k = 0; k < wb_.overlays.size(); ++k) {
            const Overlay& o = wb_.overlays[k];
            const auto curve = overlayCurve(wb_, o);
            out_ << k << ' ' << o.source.label << ", scale " << exactText(o.scale) << " (" << o.scaleRule
                 << "), FWHM " << exactText(o.fwhm) << (o.fwhmInEv ? " eV" : "") << ", ";
            if (const auto* c = std::get_if<OverlayCurve>(&curve))
                out_ << c->x.size() << " points\n";
            else
                out_ << "not drawn: " << std::get<std::string>(curve) << '\n';
        }
        return done();
    }
    const auto k = args.size() == 2 ? indexOf(args[1]) : std::nullopt;
    if (args[0] != "overlay" || !k)
        return std::nullopt;
    if (*k >= wb_.overlays.size())
        return failure("there is no simulated spectrum " + std::to_string(*k));
    for (const std::string& line : overlayTable(wb_, wb_.overlays[*k]))
        out_ << line << '\n';
    return done();
}

} // namespace tofana
