#pragma once
// Whether work would be lost: a fingerprint of what the user computed (the spectra with their
// counts and the x axis; the curves of a depth-profile window), taken when it was loaded or
// saved and compared before the windows throw it away.
#include "depth_profiles.h"
#include "workbench.h"

#include <cstdint>

namespace tofana {

// Changes with every count, axis value, spectrum added or removed and list name.
std::uint64_t storeFingerprint(const MainWindowState& m);
// Changes with every profile added, removed or recomputed.
std::uint64_t profilesFingerprint(const DepthWindow& window);
// A window holds profiles that were not saved since they last changed.
bool unsavedProfiles(const DepthWindow& window);
// Marks the profiles of a window as saved.
void markProfilesSaved(DepthWindow& window);

} // namespace tofana
