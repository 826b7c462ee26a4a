#pragma once
// Loading replaces the whole store with CHN spectra or the tables of KVEN out files.
#include "workbench.h"

#include <string>
#include <vector>

namespace tofana {

// Every loading reads and checks all its files first: when one of them cannot be loaded (it
// cannot be read, is not a spectrum, or its table cannot be read), the outcome fails with that
// file's error and the workbench stays exactly as it was. Files that are only left out (a live
// time of 0, a table of another length or other energies than the first file's) are noted and
// the others load.
//
// The user chose files in the open dialog: they become its path list and filter, and their
// folder becomes the current folder; then they are loaded.
Outcome openChosenFiles(Workbench& wb, const std::vector<std::string>& paths, FileKind kind);
// Loads the dialog's path list.
Outcome loadDialogPaths(Workbench& wb);
// The loading at program start: the dialog's path list followed by the files named on the
// command line. Later loadings hold only the files chosen then.
Outcome loadStartFiles(Workbench& wb);
// Loads every "*.chn" file of the current folder with the filter of the last loading.
Outcome reopenAllInDir(Workbench& wb);

} // namespace tofana
