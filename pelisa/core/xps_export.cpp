#include "xps_export.h"

#include "file_output.h"

#include <charconv>
#include <cmath>

namespace pelisa {

std::string formatG(double x, int p) {
    if (x == 0)
        return "0"; // also for -0
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, p);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of(FOLDER_SEPARATORS);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of(FOLDER_SEPARATORS);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string textTableName(int n, const TXPSdata& section) {
    std::string name = "XPS";
    name += std::to_string(n);
    name += '_';
    name += formatG(section.EnergyFirst, 5);
    name += '-';
    name += formatG(section.EnergyLast, 5);
    name += ".txt";
    return name;
}

namespace {

std::string textTable(const TXPSdata& section, const std::vector<std::string>& names) {
    const Tpole& rows = section.Displayed();
    const std::size_t columns = rows.empty() ? 0 : rows[0].size();
    const std::size_t rowCount = std::min(names.size(), rows.size());
    std::string out = "Binding Energy (eV)";
    for (const std::string& name : names)
        out.append("\t").append(name);
    out += "\r\n";
    double energy = section.EnergyFirst;
    for (std::size_t i = 0; i < columns; ++i) {
        out += formatG(energy, 6);
        for (std::size_t j = 0; j < rowCount; ++j)
            out.append("\t").append(std::to_string(rows[j][i]));
        out += "\r\n";
        energy += section.EnergyStep;
    }
    return out;
}

std::string unifitFile(const TXPSdata& section, std::size_t r) {
    const auto& row = section.Displayed()[r];
    std::string out;
    for (int i = 0; i < section.Width; ++i)
        out.append(formatG(i * section.EnergyStep + section.EnergyFirst, 6))
            .append(" ")
            .append(std::to_string(row[i]))
            .append("\r\n");
    return out;
}

} // namespace

std::vector<std::string> saveTextTables(const TXPS& xps, const std::vector<std::string>& files,
                                        const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(fileNameOf(file));
    return saveTextTables(xps, std::vector<std::vector<std::string>>(xps.Items.size(), names), folder);
}

std::vector<std::string> saveTextTables(const TXPS& xps, const std::vector<std::vector<std::string>>& names,
                                        const std::string& folder) {
    std::vector<std::string> written;
    for (int n = 0; n < xps.Count(); ++n) {
        written.push_back(joinPath(folder, textTableName(n, xps.Items[n])));
        writeWholeFile(written.back(), textTable(xps.Items[n], names[n]));
    }
    return written;
}

std::vector<std::string> saveUnifitFiles(const TXPS& xps, const std::string& folder) {
    std::vector<std::string> written;
    for (int n = 0; n < xps.Count(); ++n)
        for (int r = 0; r < xps.Items[n].Rows; ++r) {
            std::string name = "XPS";
            name += std::to_string(n);
            name += '_';
            name += std::to_string(r);
            name += ".uni";
            written.push_back(joinPath(folder, name));
            writeWholeFile(written.back(), unifitFile(xps.Items[n], r));
        }
    return written;
}

} // namespace pelisa
