#include "undo_history.h"

#include <ostream>

namespace desktop {

std::string undoCaption(const std::string& verb, const std::string& step) {
    return step.empty() ? verb : verb + ' ' + step;
}

void printUndoSteps(std::ostream& out, const std::vector<std::string>& undoSteps,
                    const std::vector<std::string>& redoSteps) {
    auto line = [&out](const char* label, const std::vector<std::string>& steps) {
        out << label;
        if (steps.empty())
            out << " (none)";
        for (std::size_t i = 0; i < steps.size(); ++i)
            out << (i == 0 ? " " : ", ") << steps[i];
        out << '\n';
    };
    line("undo:", undoSteps);
    line("redo:", redoSteps);
}

} // namespace desktop
