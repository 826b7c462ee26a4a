/*
 * Supplies the step policy SessionUndo runs on: take copies the session, bytes estimates a copy's
 * memory, restore puts one back, and the fingerprint hashes the series so a step counts only when
 * the series changed. unsavedAlignment compares that fingerprint with the one recorded at the last
 * open or save.
 */
#include "undo_steps.h"

#include <map>

namespace pelisa {

std::size_t SessionSteps::bytes(const XpsSession& s) {
    // Sums the struct sizes and the heap contents of the pixels, the shifts, the remainders and
    // each Raw and Smoothed row.
    std::size_t bytes = sizeof s + s.shownImage().pixels.size();
    for (const TXPSdata& section : s.xps().Items) {
        bytes += sizeof section + section.Picture.pixels.size() + desktop::vectorBytes(section.Shifts) +
                 desktop::vectorBytes(section.Remainders);
        for (const auto* rows : {&section.Raw, &section.Smoothed})
            for (const auto& row : *rows)
                bytes += sizeof row + desktop::vectorBytes(row);
    }
    return bytes;
}

void SessionSteps::restore(XpsSession& session, const XpsSession& snapshot) {
    // Notify, All and the peak method are saved before the whole-session assignment and set back
    // after it, so undo never changes them.
    const Notify notify = session.notify();
    const bool all = session.all();
    const PeakMethod method = session.method();
    session = snapshot;
    session.setNotify(notify);
    session.setAll(all);
    session.setMethod(method);
}

std::uint64_t seriesFingerprint(const XpsSession& session) {
    desktop::Fingerprint f;
    f.add(session.files());
    for (const TXPSdata& s : session.xps().Items) {
        f.add(s.Width);
        f.add(s.Rows);
        f.add(s.DisplaysSmoothed);
        f.add(s.Shifts);
        f.add(s.Remainders);
        f.add(s.Raw);
        f.add(s.Smoothed);
    }
    return f.value;
}

std::string stepOfCommand(const std::string& command) {
    static const std::map<std::string, std::string> steps{
        {"open", STEP_OPEN},     {"open-sdp", STEP_OPEN},      {"open-csv", STEP_OPEN},
        {"smooth", STEP_SMOOTH}, {"square-size", STEP_SQUARE}, {"straight", STEP_STRAIGHT},
    };
    const auto it = steps.find(command);
    return it == steps.end() ? command : it->second;
}

bool unsavedAlignment(const XpsSession& session, std::uint64_t savedFingerprint) {
    bool shifted = false;
    for (const TXPSdata& s : session.xps().Items)
        for (const std::int32_t shift : s.Shifts)
            shifted = shifted || shift != 0;
    for (const TXPSdata& s : session.xps().Items)
        for (const float r : s.Remainders)
            shifted = shifted || r != 0;
    // Alignment counts only when some shift or remainder is nonzero, so an unshifted series never
    // asks, even when it has changed.
    return shifted && seriesFingerprint(session) != savedFingerprint;
}

} // namespace pelisa
