// Fuzz target: a CHN spectrum file, read and loaded into the store, then divided by the current
// at the end of its file name (the alternative configuration) on the way to a time axis. A record
// that loads has the header's count of live-time corrected counts, and they stay finite; a file that is not a
// spectrum leaves the store as it was.
#include "chn_reader.h"
#include "fuzz_fixtures.h"
#include "loading.h"
#include "scratch_folder.h"
#include "tof_dialog.h"

#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tofana;
    desktop::fuzz::writeScratchFile("input 7.chn",
                                    std::string_view(reinterpret_cast<const char*>(data), size));

    const auto read = readChnRecord("input 7.chn");
    const int channels = size >= CHN_HEADER_BYTES ? chnChannelCount(data) : 0;
    const std::size_t recordBytes = chnRecordBytes(static_cast<std::size_t>(channels));
    if (const auto* record = std::get_if<ChnRecord>(&read)) {
        fuzz::require(size >= recordBytes && record->raw.size() == static_cast<std::size_t>(channels),
                      "a record holds the header's channel count");
        fuzz::require(record->startSeconds.size() == 2 && record->startDateTime.size() == 12,
                      "header texts of fixed width");
    } else {
        // Only a short record, one without the file type -1, one whose channel count is out of
        // range, or one with a negative count.
        bool negative = false;
        for (std::size_t i = 32; i + 4 <= recordBytes && i + 4 <= size; i += 4)
            negative = negative || (data[i + 3] & 0x80) != 0;
        fuzz::require(size < recordBytes || data[0] != 0xFF || data[1] != 0xFF ||
                          channels < CHN_MIN_CHANNELS || channels > CHN_MAX_CHANNELS || negative,
                      "only a file that is not a spectrum is refused");
    }

    Workbench wb;
    wb.currentFolder = desktop::fuzz::scratchFolder();
    openChosenFiles(wb, {"input 7.chn"}, FileKind::Chn);
    fuzz::checkStore(wb);
    if (std::holds_alternative<ChnRecord>(read) && std::get<ChnRecord>(read).liveTime != 0)
        fuzz::require(wb.main.spectra.size() == 1, "a readable record with a live time loads");

    wb.options.currentFromFileName = true;
    TofDialog dlg;
    dlg.timeRangeIndex = 1;
    dlg.includeCurrent = true;
    dlg.energySpectrum = size % 2 == 1;
    wb.main.peakPositionText = "563";
    calculate(wb, dlg);
    getPeakPosition(wb, dlg);
    applyAxis(wb, dlg);
    fuzz::checkStore(wb);
    return 0;
}
