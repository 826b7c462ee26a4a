#include "unsaved_work.h"

#include "undo_history.h"

#include <string>

namespace tofana {

using desktop::Fingerprint;

std::uint64_t storeFingerprint(const MainWindowState& m) {
    Fingerprint f;
    f.add(m.xAxis);
    f.add(static_cast<std::uint64_t>(m.spectra.size()));
    for (const Tspektrum& s : m.spectra) {
        f.add(s.seriesTitle);
        f.add(s.counts);
    }
    return f.value;
}

std::uint64_t profilesFingerprint(const DepthWindow& window) {
    Fingerprint f;
    f.add(static_cast<std::uint64_t>(window.profiles.size()));
    for (const DepthProfile& p : window.profiles) {
        f.add(p.title);
        f.add(p.points);
    }
    return f.value;
}

bool unsavedProfiles(const DepthWindow& window) {
    return !window.profiles.empty() && profilesFingerprint(window) != window.savedFingerprint;
}

void markProfilesSaved(DepthWindow& window) {
    window.savedFingerprint = profilesFingerprint(window);
}

} // namespace tofana
