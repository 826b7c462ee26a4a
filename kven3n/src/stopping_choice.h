// Which electronic stopping fills the layer tables at set-up. The choice is part of the run
// state (a plain record, copied to the other processes of a parallel run with the rest of it);
// the history loop never looks at it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kven3n {

enum class StoppingModel : std::int32_t {
    Zbl85,           // the classic model of RSTOP (the default)
    Icru49,          // hydrogen and helium ions, ICRU Report 49
    LindhardScharff, // velocity-proportional stopping of Lindhard and Scharff
    Table            // a user's table of stopping cross-sections
};

// The option value: "zbl85", "icru49", "ls" or "table".
const char* stopping_name(StoppingModel m);
// The model of an option value; false for an unknown name ("table" is chosen by its file).
bool stopping_from_name(std::string_view name, StoppingModel& m);

struct StoppingChoice {
    StoppingModel model = StoppingModel::Zbl85;
    // The table file as it was named (for the banner and the JSON), cut to 255 characters.
    std::array<char, 256> table{};

    void set_table(std::string_view name);
    std::string table_name() const { return std::string(table.data()); }
    // The word of the banner line " stopping power: ..." and of the set-up message.
    std::string label() const;
};

} // namespace kven3n
