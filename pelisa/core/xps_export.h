// The three exports of a processed series. Text files end their lines with CR LF and
// write numbers with '.' whatever the user's locale.
#pragma once

#include "xps_data.h"

#include <string>
#include <vector>

namespace pelisa {

// G(x, p): general format with p significant digits, '.' as decimal point, no trailing
// zeros, no decimal point for whole numbers; exponent form ("1.5e+07") only when the
// value has more than p digits before the point or is below 1e-4 in magnitude.
std::string formatG(double x, int p);

// File name without its folder; '/' separates folders (and '\' too on Windows).
std::string fileNameOf(const std::string& path);

// Folder part of a path ("." when there is none).
std::string folderOf(const std::string& path);

// "XPS" n "_" G(EnergyFirst, 5) "-" G(EnergyLast, 5) ".txt", n counted from 0.
std::string textTableName(int n, const TXPSdata& section);

// One table per section: a header "Binding Energy (eV)" and the file names, then per
// column the energy and the value of each file's row, tab-separated. Returns the names written.
std::vector<std::string> saveTextTables(const TXPS& xps, const std::vector<std::string>& files,
                                        const std::string& folder);
// The same with the column names of each section given: names[n][r] heads row r of section n.
std::vector<std::string> saveTextTables(const TXPS& xps, const std::vector<std::vector<std::string>>& names,
                                        const std::string& folder);

// "XPS" n "_" r ".uni": one line "energy value" per column for every row of every section.
std::vector<std::string> saveUnifitFiles(const TXPS& xps, const std::string& folder);

constexpr const char* TEXT_SAVED_MESSAGE =
    "All files converted succesfully. You can find them in the spectra directory";
constexpr const char* UNIFIT_SAVED_MESSAGE =
    "All files converted succesfully. You can find them in a spectra directory";
constexpr const char* BITMAP_SAVED_MESSAGE = "Bitmap saved to XPS.BMP file";
constexpr const char* BITMAP_FILE_NAME = "XPS.bmp";

} // namespace pelisa
