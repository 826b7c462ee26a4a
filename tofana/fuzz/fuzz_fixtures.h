#pragma once
// What the tofana fuzz targets share: CHN records and a loaded workbench built in the scratch
// folder, and the checks that every loaded store must pass.
#include "scratch_folder.h"
#include "workbench.h"

#include <cstdint>
#include <string>

namespace tofana::fuzz {

// A 4128-byte CHN record whose channel c holds `scale` × (c mod 97).
std::string chnRecord(std::int32_t realTime, std::int32_t liveTime, std::int32_t scale);
// Writes s000.chn, s001.chn, ... into the scratch folder and loads them like the open dialog.
Workbench loadedWorkbench(int count);
using desktop::fuzz::require;
// Every spectrum has one finite count per channel of the store, the axis one value per channel.
void checkStore(const Workbench& wb);

} // namespace tofana::fuzz
