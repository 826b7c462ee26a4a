#include "unsaved_work.h"

#include <bit>
#include <string>

namespace tofana {

namespace {

// FNV-1a over 64-bit words and texts.
struct Fingerprint {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::uint64_t word) {
        for (int b = 0; b < 8; ++b) {
            value ^= (word >> (8 * b)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
    void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
    void add(const std::string& s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (unsigned char c : s) {
            value ^= c;
            value *= 1099511628211ull;
        }
    }
    void add(const std::vector<double>& values) {
        add(static_cast<std::uint64_t>(values.size()));
        for (double v : values)
            add(v);
    }
};

} // namespace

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
