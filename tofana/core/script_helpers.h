#pragma once
// Small pieces shared by the command tables of the workbench's scripts.
#include "workbench.h"

#include <cstdio>
#include <optional>
#include <string>

namespace tofana {

inline Outcome failure(std::string text) {
    Outcome out;
    out.fail(std::move(text));
    return out;
}

inline Outcome done() {
    return {};
}

// The refusal of a command whose menu item, button or control is hidden or disabled.
inline Outcome notAvailable(const std::string& control) {
    return failure("\"" + control + "\" is not available now");
}

inline std::optional<bool> onOff(const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

// A colour as #RRGGBB.
inline std::string colourText(Colour c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return buffer;
}

} // namespace tofana
