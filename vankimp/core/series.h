#pragma once
// The line series the windows draw, held by the core so that every computation and table can
// be run and checked without a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vankimp {

struct Series {
    std::string title;
    std::string legend; // what a legend calls it (the filter it was counted with); empty: the title
    std::string source; // the particle file it was counted from; empty when it does not matter
    std::vector<double> x;
    std::vector<double> y;
};

// What a legend calls each series: its `legend` (or title), after the name of its particle file
// ("b.txt: box α 132–138°, ...") once series of more than one file share the chart.
std::vector<std::string> legendNames(const std::vector<Series>& series);

// Points 0, step, 2 step, ... of `count` points, all counts 0.
Series zeroSeries(std::int64_t count, double step, std::string title = {});

// What one command leaves for the user: messages that a window shows in message boxes while
// the command goes on, and the error that ended it, if any.
struct Outcome {
    std::vector<std::string> messages;
    std::optional<std::string> error;

    bool ok() const { return !error; }
    static Outcome failure(std::string text) {
        Outcome o;
        o.error = std::move(text);
        return o;
    }
};

} // namespace vankimp
