// Undo and Redo of the series, and whether an aligned series would be lost unsaved.
//
// A step is a copy of the whole session: the sections with their rows, shifts and smoothing,
// the pick and the section shown. The user's choices of "All" and the peak method stay as they
// are when a step is undone.
#pragma once

#include "undo_history.h"
#include "xps_session.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pelisa {

// Changes with every value of every row, every shift, the smoothing and the files opened.
std::uint64_t seriesFingerprint(const XpsSession& session);

// A step keeps the whole session; a step counts when the series changed.
struct SessionSteps {
    using Snapshot = XpsSession;
    static XpsSession take(const XpsSession& session) { return session; }
    static void restore(XpsSession& session, const XpsSession& snapshot);
    static std::uint64_t fingerprint(const XpsSession& session) { return seriesFingerprint(session); }
    static std::size_t bytes(const XpsSession& snapshot);
};

using SessionUndo = desktop::StateUndo<SessionSteps, XpsSession>;

// The step a script command makes, as the Edit menu names it ("Straight"); the command itself
// for a command that names no step.
std::string stepOfCommand(const std::string& command);

inline constexpr char STEP_OPEN[] = "Open";
inline constexpr char STEP_SMOOTH[] = "Smooth";
inline constexpr char STEP_SQUARE[] = "Square size";
inline constexpr char STEP_STRAIGHT[] = "Straight";

// True when the rows of the series were shifted by "Straight" and the series changed since it
// was opened or last saved as text tables (`savedFingerprint`).
bool unsavedAlignment(const XpsSession& session, std::uint64_t savedFingerprint);

inline constexpr char ALIGNMENT_QUESTION_OPEN[] =
    "The aligned series (\"Straight\") is not saved yet. Open another series anyway?";
inline constexpr char ALIGNMENT_QUESTION_QUIT[] =
    "The aligned series (\"Straight\") is not saved yet. Quit anyway?";

} // namespace pelisa
