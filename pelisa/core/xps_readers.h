// Readers of the two input forms of an XPS series.
//
// SDP file (*.1): line 1 is a title. Then one block per energy section: a header line
// starting with a blank that holds three blank-separated decimal numbers (first
// energy, last energy, step, in eV, '.' as decimal point), one ignored line, and one
// integer intensity per line up to the next line starting with a blank or the end of
// the file.
//
// CSV table: rows of comma-separated integers read by the tabulo loader; each opened
// table replaces section 1 and is shown with the energies 1024, 1025, ...
//
// VAMAS file (*.vms, *.npl): see vamas.h and vamas_series.h.
#pragma once

#include "xps_data.h"

#include <string>
#include <vector>

namespace pelisa {

enum class InputFormat { Sdp, Csv, Vamas };

// Reads the files as one series: row f of every section comes from file f. Every file
// must hold the sections of the first file with the same number of values. Throws
// XpsError naming the file and line.
TXPS readSdpFiles(const std::vector<std::string>& paths);

// Reads each table in turn; the last one read becomes section 1. Throws XpsError.
TXPS readCsvFiles(const std::vector<std::string>& paths);

// CSV for a name ending in ".csv", VAMAS for ".vms" or ".npl" (any case), SDP otherwise.
InputFormat formatOfPath(const std::string& path);

// Lines of a text file without their line ends (CR LF or LF). Throws XpsError.
std::vector<std::string> readTextLines(const std::string& path);

} // namespace pelisa
