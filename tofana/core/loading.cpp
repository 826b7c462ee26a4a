#include "loading.h"

#include "chn_reader.h"
#include "kven_reader.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <variant>

using namespace desktop;

namespace tofana {

namespace {

void loadChnFiles(Workbench& wb, const std::vector<std::string>& paths, Outcome& out) {
    wb.controls.bottomAxisTitle = "Channels";
    wb.controls.realtimeVisible = true;
    for (const std::string& path : paths) {
        auto read = readChnRecord(resolvePath(wb.currentFolder, path));
        if (auto* error = std::get_if<std::string>(&read)) {
            out.fail(*error);
            return;
        }
        const ChnRecord& rec = std::get<ChnRecord>(read);
        if (rec.liveTime == 0) {
            out.note("Live time is zero! Wrong spectrum " + path);
            --wb.main.spectrumCount;
            continue;
        }
        Tspektrum s;
        s.liveTime = rec.liveTime;
        s.realTime = rec.realTime;
        s.startSeconds = rec.startSeconds;
        s.startDateTime = rec.startDateTime;
        s.counts.resize(CHN_CHANNELS);
        for (int i = 0; i < CHN_CHANNELS; ++i)
            s.counts[static_cast<std::size_t>(i)] =
                liveTimeCorrected(rec.raw[static_cast<std::size_t>(i)], rec.realTime, rec.liveTime);
        s.colour = ColourForPosition(static_cast<int>(wb.main.spectra.size()));
        s.title = TitleFromFileName(path);
        s.seriesTitle = s.title;
        s.checked = true;
        wb.main.spectra.push_back(std::move(s));
        AdvanceProgress(wb, wb.main.spectrumCount);
    }
}

void loadKvenFiles(Workbench& wb, const std::vector<std::string>& paths, Outcome& out) {
    wb.main.kvenMode = true;
    wb.controls.bottomAxisTitle = "Energy [eV]";
    wb.main.kvenEnergies.clear();
    for (const std::string& path : paths) {
        auto read = readKvenTable(resolvePath(wb.currentFolder, path));
        if (auto* error = std::get_if<std::string>(&read)) {
            // The spectra read before the bad file stay, on their energy axis.
            out.fail(*error);
            break;
        }
        KvenTable& table = std::get<KvenTable>(read);
        const auto rows = static_cast<std::int32_t>(table.counts.size());
        if (&path == &paths.front() && rows != wb.main.channelCount) {
            // The line count past the table is only an estimate of its rows (a file may lack the
            // final empty line); the first file's table itself sets the channel count.
            wb.main.channelCount = rows;
            wb.main.xAxis.assign(static_cast<std::size_t>(rows), 0.0);
        }
        if (rows != wb.main.channelCount) {
            out.note("The table of " + path + " has " + std::to_string(rows) + " rows instead of " +
                     std::to_string(wb.main.channelCount) + "; the file is left out.");
            --wb.main.spectrumCount;
            continue;
        }
        wb.main.kvenEnergies = table.energies;
        Tspektrum s;
        s.counts = std::move(table.counts);
        s.seriesTitle = TitleFromFileName(path);
        s.colour = automaticColour(static_cast<int>(wb.main.spectra.size()));
        s.checked = true;
        wb.main.spectra.push_back(std::move(s));
        AdvanceProgress(wb, wb.main.spectrumCount);
    }
    if (!wb.main.kvenEnergies.empty())
        std::transform(wb.main.kvenEnergies.begin(), wb.main.kvenEnergies.end(), wb.main.xAxis.begin(),
                       [](std::int32_t e) { return static_cast<double>(e); });
}

} // namespace

Outcome openChosenFiles(Workbench& wb, const std::vector<std::string>& paths, FileKind kind) {
    // The chosen files are held with their full paths, as the open dialog returns them.
    wb.dialogPaths.clear();
    for (const std::string& path : paths)
        wb.dialogPaths.push_back(resolvePath(wb.currentFolder, path));
    wb.dialogKind = kind;
    if (!paths.empty())
        wb.currentFolder = folderOf(wb.dialogPaths.front());
    return loadDialogPaths(wb);
}

Outcome loadDialogPaths(Workbench& wb) {
    Outcome out;
    ResetWorkbench(wb);
    if (!wb.dialogPaths.empty())
        wb.controls.applicationTitle =
            "Tofana - " + folderOf(resolvePath(wb.currentFolder, wb.dialogPaths.front()));
    MainWindowState& m = wb.main;
    m.spectra.clear();
    std::vector<std::string> paths = wb.dialogPaths;
    paths.insert(paths.end(), wb.options.commandLinePaths.begin(), wb.options.commandLinePaths.end());
    m.spectrumCount = static_cast<std::int32_t>(paths.size());
    if (wb.dialogKind == FileKind::Chn)
        m.channelCount = CHN_CHANNELS;
    else
        m.channelCount =
            paths.empty() ? 0 : std::max(0, CountKvenRows(resolvePath(wb.currentFolder, paths.front())));
    m.xAxis.assign(static_cast<std::size_t>(m.channelCount), 0.0);
    for (std::size_t i = 0; i < m.xAxis.size(); ++i)
        m.xAxis[i] = static_cast<double>(i);
    if (wb.dialogKind == FileKind::Chn)
        loadChnFiles(wb, paths, out);
    else
        loadKvenFiles(wb, paths, out);
    // Spectra read before a failing file stay; the store is consistent in every case.
    m.spectrumCount = static_cast<std::int32_t>(m.spectra.size());
    wb.unit.activeSeriesIndex = 0;
    m.checkedCount = m.spectrumCount;
    wb.controls.listVisible = true;
    if (out.failed) {
        m.progressStep = 0;
        wb.controls.gauge = Gauge{};
    }
    return out;
}

Outcome reopenAllInDir(Workbench& wb) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(wb.currentFolder.empty() ? "." : wb.currentFolder, ec)) {
        const std::string name = entry.path().filename().string();
        std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : std::string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (extension == ".chn" && entry.is_regular_file(ec))
            names.push_back(name);
    }
    if (names.empty())
        return {};
    std::sort(names.begin(), names.end());
    wb.dialogPaths.clear();
    for (const std::string& name : names)
        wb.dialogPaths.push_back(joinPath(wb.currentFolder, name));
    return loadDialogPaths(wb);
}

} // namespace tofana
