#include "histogram_window_state.h"

namespace vankimp {

void histogramOk(const ParticleTable& table, HistGrid& grid, HistogramWindowState& w) {
    w.drawnSize = w.SSize;
    w.drawnContrast = w.Contrast;
    w.maximum = grid.compute(table, w.SSize, w.Contrast);
    w.maximumLabel = maximumText(w.maximum);
    w.map = greyMap(grid, w.maximum, w.Contrast);
    w.savesEnabled = true;
}

} // namespace vankimp
