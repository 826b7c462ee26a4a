#include "saving.h"

#include "csv_tables.h"
#include "text_files.h"
#include "text_pieces.h"

#include <algorithm>
#include <cctype>

namespace vankimp {

namespace {

Outcome notWritten(const std::string& path) {
    return Outcome::failure(concat({"Cannot write \"", path, "\"."}));
}

Outcome save(const std::string& path, SaveKind kind, const std::vector<std::string>& lines,
             const ChartPicture& picture) {
    bool written = false;
    if (kind == SaveKind::Csv)
        written = desktop::writeTextLines(path, lines);
    else
        written = picture && picture(path, kind == SaveKind::Bitmap ? desktop::PictureType::Bitmap
                                                                    : desktop::PictureType::Svg);
    return written ? Outcome{} : notWritten(path);
}

} // namespace

std::optional<SaveKind> saveKindOf(const std::string& path) {
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos)
        return std::nullopt;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "csv")
        return SaveKind::Csv;
    if (ext == "bmp")
        return SaveKind::Bitmap;
    if (ext == "svg")
        return SaveKind::Svg;
    return std::nullopt;
}

Outcome saveMainChart(MainState& s, const std::string& path, SaveKind kind, const ChartPicture& picture) {
    Outcome out =
        save(path, kind, kind == SaveKind::Csv ? mainCsvLines(s) : std::vector<std::string>{}, picture);
    if (out.ok())
        s.SavedFlag = true;
    return out;
}

Outcome saveAngleChart(const AngleWindowState& w, const std::string& path, SaveKind kind,
                       const ChartPicture& picture) {
    return save(path, kind, kind == SaveKind::Csv ? angleCsvLines(w.series) : std::vector<std::string>{},
                picture);
}

Outcome saveMapTable(const HistGrid& grid, const std::string& path) {
    return desktop::writeTextLines(path, mapCsvLines(grid)) ? Outcome{} : notWritten(path);
}

} // namespace vankimp
