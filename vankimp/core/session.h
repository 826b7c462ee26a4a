#pragma once
// What lives as long as the program: the main window's state with the particle table, which
// every angle and histogram window reads, and the one direction-map grid that all histogram
// windows share.
#include "hist_grid.h"
#include "main_state.h"

#include <memory>

namespace vankimp {

struct Session {
    MainState main;
    std::unique_ptr<HistGrid> grid = std::make_unique<HistGrid>(); // 3601 x 901 cells, allocated once
};

} // namespace vankimp
