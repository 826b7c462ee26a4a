#pragma once
// Loading replaces the whole store with CHN spectra or the tables of KVEN out files.
#include "workbench.h"

#include <string>
#include <vector>

namespace tofana {

// The user chose files in the open dialog: they become its path list and filter, and their
// folder becomes the current folder; then they are loaded.
Outcome openChosenFiles(Workbench& wb, const std::vector<std::string>& paths, FileKind kind);
// Loads the dialog's path list followed by the command-line paths.
Outcome loadDialogPaths(Workbench& wb);
// Loads every "*.chn" file of the current folder with the filter of the last loading.
Outcome reopenAllInDir(Workbench& wb);

} // namespace tofana
