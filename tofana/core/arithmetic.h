#pragma once
// Arithmetic on whole spectra: "SUM", "Subtract", "Normalize", "Multiply" (factors from
// multiply.csv) and "Realtime Correction". Every result is rounded to whole numbers, halves to even.
#include "workbench.h"

namespace tofana {

Outcome sumChecked(Workbench& wb);
Outcome subtractChecked(Workbench& wb);
Outcome normalizeChecked(Workbench& wb);
Outcome multiplyByFile(Workbench& wb);
// The tick of "Realtime Correction" changed to `ticked`: the live-time correction made at
// loading is applied again (ticked) or removed (unticked).
Outcome setRealtimeCorrection(Workbench& wb, bool ticked);

} // namespace tofana
