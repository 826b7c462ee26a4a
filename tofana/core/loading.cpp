#include "loading.h"

#include "chn_reader.h"
#include "kven_reader.h"
#include "list_rules.h"
#include "paths.h"
#include "text_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <variant>

using namespace desktop;

namespace tofana {

namespace {

// The files of one loading, read and checked before anything of the store changes.
struct ChnFile {
    std::string path; // as listed
    ChnRecord record;
};
struct KvenFile {
    std::string path;
    KvenTable table;
};
using ReadFiles = std::variant<std::vector<ChnFile>, std::vector<KvenFile>>;

// Every file of the list, or the error of the first one that cannot be loaded.
std::variant<ReadFiles, std::string> readAll(const Workbench& wb, const std::vector<std::string>& paths) {
    if (wb.dialogKind == FileKind::Chn) {
        std::vector<ChnFile> files;
        for (const std::string& path : paths) {
            auto read = readChnRecord(resolvePath(wb.currentFolder, path));
            if (auto* error = std::get_if<std::string>(&read))
                return std::move(*error);
            files.push_back({path, std::move(std::get<ChnRecord>(read))});
            // The store has one channel axis: spectra of other analyser settings cannot share it.
            const ChnFile& first = files.front();
            const ChnFile& last = files.back();
            if (last.record.raw.size() != first.record.raw.size())
                return first.path + " holds " + std::to_string(first.record.raw.size()) + " channels and " +
                       last.path + " " + std::to_string(last.record.raw.size()) +
                       "; the spectra of one loading must have one channel count.";
        }
        return ReadFiles(std::move(files));
    }
    std::vector<KvenFile> files;
    for (const std::string& path : paths) {
        auto read = readKvenTable(resolvePath(wb.currentFolder, path));
        if (auto* error = std::get_if<std::string>(&read))
            return std::move(*error);
        files.push_back({path, std::move(std::get<KvenTable>(read))});
    }
    return ReadFiles(std::move(files));
}

void loadChnFiles(Workbench& wb, const std::vector<ChnFile>& files, Outcome& out) {
    wb.controls.bottomAxisTitle = "Channels";
    wb.controls.realtimeVisible = true;
    for (const ChnFile& file : files) {
        const ChnRecord& rec = file.record;
        if (rec.liveTime == 0) {
            out.note("Live time is zero! Wrong spectrum " + file.path);
            --wb.main.spectrumCount;
            continue;
        }
        Tspektrum s;
        s.liveTime = rec.liveTime;
        s.realTime = rec.realTime;
        s.startSeconds = rec.startSeconds;
        s.startDateTime = rec.startDateTime;
        s.counts.resize(rec.raw.size());
        for (std::size_t i = 0; i < rec.raw.size(); ++i)
            s.counts[i] = liveTimeCorrected(rec.raw[i], rec.realTime, rec.liveTime);
        s.colour = ColourForPosition(static_cast<int>(wb.main.spectra.size()));
        s.title = TitleFromFileName(file.path);
        s.seriesTitle = s.title;
        s.checked = true;
        wb.main.spectra.push_back(std::move(s));
        AdvanceProgress(wb, wb.main.spectrumCount);
    }
}

// The first row whose energy differs from the first file's table; -1 when none does.
std::ptrdiff_t firstDifferentEnergy(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return ia == a.end() && ib == b.end() ? -1 : ia - a.begin();
}

void loadKvenFiles(Workbench& wb, std::vector<KvenFile>& files, Outcome& out) {
    wb.main.kvenMode = true;
    wb.controls.bottomAxisTitle = "Energy [eV]";
    wb.main.kvenEnergies.clear();
    for (KvenFile& file : files) {
        const std::string& path = file.path;
        KvenTable& table = file.table;
        const auto rows = static_cast<std::int32_t>(table.counts.size());
        if (rows != wb.main.channelCount) {
            out.note("The table of " + path + " has " + std::to_string(rows) + " rows instead of " +
                     std::to_string(wb.main.channelCount) + "; the file is left out.");
            --wb.main.spectrumCount;
            continue;
        }
        // Every spectrum of a loading is drawn on the energies of the first file's table: a table
        // of another run (another projectile or beam energy) would land on the wrong energies.
        const std::vector<std::int32_t>& first = files.front().table.energies;
        if (const auto row = firstDifferentEnergy(first, table.energies); row >= 0) {
            const auto r = static_cast<std::size_t>(row);
            out.note("The energies of " + path + " differ from those of " + files.front().path +
                     " from row " + std::to_string(row + 1) + " of the table on (" +
                     std::to_string(table.energies[r]) + " eV instead of " + std::to_string(first[r]) +
                     " eV); the file is left out.");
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

// Loads `paths` in place of the store. Every file is read and checked first: when one cannot be
// loaded, its error is reported and the workbench stays exactly as it was.
Outcome loadPaths(Workbench& wb, const std::vector<std::string>& paths) {
    Outcome out;
    auto read = readAll(wb, paths);
    if (auto* error = std::get_if<std::string>(&read))
        return out.fail(std::move(*error));
    ReadFiles& files = std::get<ReadFiles>(read);
    ResetWorkbench(wb);
    forgetInterval(wb);
    if (!wb.dialogPaths.empty())
        wb.controls.applicationTitle =
            "Tofana - " + folderOf(resolvePath(wb.currentFolder, wb.dialogPaths.front()));
    MainWindowState& m = wb.main;
    m.spectra.clear();
    m.spectrumCount = static_cast<std::int32_t>(paths.size());
    if (const auto* chn = std::get_if<std::vector<ChnFile>>(&files))
        // Every file of the loading holds the channel count of its header, the same for all.
        m.channelCount =
            chn->empty() ? CHN_CHANNELS : static_cast<std::int32_t>(chn->front().record.raw.size());
    else if (const auto& kven = std::get<std::vector<KvenFile>>(files); !kven.empty())
        // The first file's table sets the channel count (the line count past the table is only an
        // estimate of its rows: a file may lack the final empty line).
        m.channelCount = static_cast<std::int32_t>(kven.front().table.counts.size());
    else
        m.channelCount = 0;
    m.xAxis.assign(static_cast<std::size_t>(m.channelCount), 0.0);
    for (std::size_t i = 0; i < m.xAxis.size(); ++i)
        m.xAxis[i] = static_cast<double>(i);
    if (auto* chn = std::get_if<std::vector<ChnFile>>(&files))
        loadChnFiles(wb, *chn, out);
    else
        loadKvenFiles(wb, std::get<std::vector<KvenFile>>(files), out);
    m.spectrumCount = static_cast<std::int32_t>(m.spectra.size());
    wb.unit.activeSeriesIndex = 0;
    m.checkedCount = m.spectrumCount;
    wb.controls.listVisible = true;
    return out;
}

} // namespace

Outcome openChosenFiles(Workbench& wb, const std::vector<std::string>& paths, FileKind kind) {
    // The chosen files are held with their full paths, as the open dialog returns them. A loading
    // that fails leaves the dialog's list, filter and folder as they were, with the store.
    const std::vector<std::string> oldPaths = wb.dialogPaths;
    const FileKind oldKind = wb.dialogKind;
    const std::string oldFolder = wb.currentFolder;
    wb.dialogPaths.clear();
    for (const std::string& path : paths)
        wb.dialogPaths.push_back(resolvePath(wb.currentFolder, path));
    wb.dialogKind = kind;
    if (!paths.empty())
        wb.currentFolder = folderOf(wb.dialogPaths.front());
    Outcome out = loadDialogPaths(wb);
    if (out.failed) {
        wb.dialogPaths = oldPaths;
        wb.dialogKind = oldKind;
        wb.currentFolder = oldFolder;
    }
    return out;
}

Outcome loadDialogPaths(Workbench& wb) {
    return loadPaths(wb, wb.dialogPaths);
}

Outcome loadStartFiles(Workbench& wb) {
    std::vector<std::string> paths = wb.dialogPaths;
    paths.insert(paths.end(), wb.options.commandLinePaths.begin(), wb.options.commandLinePaths.end());
    return loadPaths(wb, paths);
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
    const std::vector<std::string> oldPaths = wb.dialogPaths;
    wb.dialogPaths.clear();
    for (const std::string& name : names)
        wb.dialogPaths.push_back(joinPath(wb.currentFolder, name));
    Outcome out = loadDialogPaths(wb);
    if (out.failed)
        wb.dialogPaths = oldPaths;
    return out;
}

} // namespace tofana
