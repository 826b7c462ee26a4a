// The file readers of the programs, unchanged: tofana's CHN and KVEN table readers, vankimp's
// particle import, pelisa's SDP reader and the CSV loader that tabulo and pelisa share.
#include "bindings.h"

#include "chn_reader.h"
#include "csv_loader.h"
#include "kven_reader.h"
#include "particle_import.h"
#include "workbench.h"
#include "xps_error.h"
#include "xps_readers.h"

#include <pybind11/stl.h>

#include <fstream>
#include <memory>

namespace ionsurface {

namespace {

py::dict read_chn(const std::string& path) {
    // Every reader checks readability first, so an unopenable file raises the operating system's
    // OSError. Any reader message goes through raise_reader_error.
    check_readable(path);
    auto read = tofana::readChnRecord(path);
    if (auto* error = std::get_if<std::string>(&read))
        raise_reader_error(*error, {path});
    const tofana::ChnRecord& r = std::get<tofana::ChnRecord>(read);
    // The raw counts are widened to int64 for the array.
    std::vector<std::int64_t> counts(r.raw.begin(), r.raw.end());
    py::object corrected = py::none();
    // corrected stays None when the live time is zero; otherwise each channel is corrected with
    // the real and live times.
    if (r.liveTime != 0) {
        std::vector<double> c(r.raw.size());
        for (std::size_t i = 0; i < r.raw.size(); ++i)
            c[i] = tofana::liveTimeCorrected(r.raw[i], r.realTime, r.liveTime);
        corrected = to_array(std::move(c));
    }
    py::dict d;
    d["counts"] = to_array(std::move(counts));
    d["corrected"] = corrected;
    d["real_time_ticks"] = r.realTime;
    d["live_time_ticks"] = r.liveTime;
    // Both start fields are returned as bytes, exactly as they are stored, without decoding.
    d["start_seconds"] = py::bytes(r.startSeconds);
    d["start_date_time"] = py::bytes(r.startDateTime);
    d["title"] = tofana::TitleFromFileName(path);
    return d;
}

py::dict read_kven_table(const std::string& path) {
    check_readable(path);
    auto read = tofana::readKvenTable(path);
    if (auto* error = std::get_if<std::string>(&read))
        raise_reader_error(*error, {path});
    tofana::KvenTable& t = std::get<tofana::KvenTable>(read);
    py::dict d;
    // The vectors are moved out of the table into the arrays.
    d["energies"] = to_array(std::move(t.energies));
    d["counts"] = to_array(std::move(t.counts));
    return d;
}

// The particle records keep vankimp's layout of seven doubles; the array views the five fields
// the reader fills, so the table becomes the array without a copy.
py::dtype particle_dtype() {
    // The dtype is built from names, formats, offsets and itemsize, so only the listed fields are
    // visible and the other bytes of each record are skipped.
    py::list names, formats, offsets;
    const std::pair<const char*, std::size_t> fields[] = {{"energy", offsetof(vankimp::TParticle, Energy)},
                                                          {"depth", offsetof(vankimp::TParticle, Depth)},
                                                          {"dir_x", offsetof(vankimp::TParticle, DirX)},
                                                          {"dir_y", offsetof(vankimp::TParticle, DirY)},
                                                          {"dir_z", offsetof(vankimp::TParticle, DirZ)}};
    for (const auto& [name, offset] : fields) {
        names.append(name);
        formats.append("<f8");
        offsets.append(offset);
    }
    py::dict dtypeFields;
    dtypeFields["names"] = names;
    dtypeFields["formats"] = formats;
    dtypeFields["offsets"] = offsets;
    // An itemsize of the whole record makes each array step one record; seven doubles make it 56
    // bytes.
    dtypeFields["itemsize"] = sizeof(vankimp::TParticle);
    return py::dtype::from_args(dtypeFields);
}

py::dict read_particles(const std::string& path, bool multi_file) {
    check_readable(path);
    // The import runs with the GIL released, so other Python threads keep running. No Python
    // object is touched inside that block.
    auto result = std::make_unique<vankimp::ImportResult>();
    {
        py::gil_scoped_release unlocked;
        vankimp::ImportOptions options;
        options.multiFile = multi_file;
        *result = vankimp::importParticleFile(path, options);
    }
    if (!result->ok)
        raise_reader_error(result->error, {path});
    // The particle vector is moved to the heap and owned by the capsule. The array views its
    // memory, and the vector is deleted only when the array is freed.
    auto* table = new std::vector<vankimp::TParticle>(std::move(result->table.Particles));
    py::capsule owner(table, [](void* p) { delete static_cast<std::vector<vankimp::TParticle>*>(p); });
    py::array particles(particle_dtype(), {static_cast<py::ssize_t>(table->size())},
                        {static_cast<py::ssize_t>(sizeof(vankimp::TParticle))}, table->data(), owner);
    py::dict d;
    d["particles"] = particles;
    // layout is "B" when HeaderSkip is 11 and "S" for any other value.
    d["layout"] = result->HeaderSkip == 11 ? "B" : "S";
    d["line_count"] = result->lineCount;
    d["energy_count"] = result->energyCount;
    d["average_energy_text"] = vankimp::averageEnergyText(*result);
    d["column_shift"] = result->ColumnShift;
    d["messages"] = result->messages;
    return d;
}

// Copies at most `width` values from `row`; load_csv passes the row's own length, so the whole row
// is copied.
py::array_t<std::int32_t> row_array(const std::vector<std::int32_t>& row, std::size_t width) {
    py::array_t<std::int32_t> a(static_cast<py::ssize_t>(width));
    std::copy_n(row.begin(), std::min(width, row.size()), a.mutable_data());
    return a;
}

py::list read_sdp(const std::vector<std::string>& paths) {
    // Every path is checked before any reading, so the first unreadable file raises.
    for (const std::string& p : paths)
        check_readable(p);
    pelisa::TXPS xps;
    try {
        // An XpsError becomes an exception whose message names every path, unless the message
        // already names one.
        xps = pelisa::readSdpFiles(paths);
    } catch (const pelisa::XpsError& e) {
        raise_reader_error(e.what(), paths);
    }
    py::list sections;
    for (const pelisa::TXPSdata& s : xps.Items) {
        const auto rows = static_cast<py::ssize_t>(s.Raw.size());
        const auto width = static_cast<py::ssize_t>(s.Width);
        // Each section becomes a rows × Width int32 array. A shorter row is padded with zeros:
        // with Width 5, a row of 3 values ends in two zeros.
        py::array_t<std::int32_t> counts({rows, width});
        // The unchecked view does no bounds checks; the loop bounds keep it within the array's
        // shape.
        auto view = counts.mutable_unchecked<2>();
        for (py::ssize_t r = 0; r < rows; ++r) {
            const auto& row = s.Raw[static_cast<std::size_t>(r)];
            for (py::ssize_t c = 0; c < width; ++c)
                view(r, c) = c < static_cast<py::ssize_t>(row.size()) ? row[static_cast<std::size_t>(c)] : 0;
        }
        py::dict d;
        d["energy_first"] = s.EnergyFirst;
        d["energy_last"] = s.EnergyLast;
        d["energy_step"] = s.EnergyStep;
        d["counts"] = counts;
        sections.append(d);
    }
    return sections;
}

py::list load_csv(const std::string& path) {
    check_readable(path);
    // Binary mode hands the bytes to loadCsv without newline translation.
    std::ifstream in(path, std::ios::binary);
    tabulo::TsDynpole table;
    try {
        tabulo::loadCsv(in, table);
    } catch (const tabulo::ConversionError& e) {
        throw py::value_error(path + ", line " + std::to_string(e.line()) + ": '" + e.token() +
                              "' is not a valid integer value");
    } catch (const tabulo::InputError& e) {
        PyErr_SetString(PyExc_OSError, (path + ": " + e.what()).c_str());
        throw py::error_already_set();
    }
    py::list rows;
    // Each row becomes its own one-dimensional array, so rows keep their own lengths.
    for (const auto& row : table)
        rows.append(row_array(row, row.size()));
    return rows;
}

} // namespace

void add_readers(py::module_& m) {
    m.def("read_chn", &read_chn, py::arg("path"));
    m.def("read_kven_table", &read_kven_table, py::arg("path"));
    // multi_file is the only argument with a default.
    m.def("read_particles", &read_particles, py::arg("path"), py::arg("multi_file") = false);
    m.def("read_sdp", &read_sdp, py::arg("paths"));
    m.def("load_csv", &load_csv, py::arg("path"));
}

} // namespace ionsurface
