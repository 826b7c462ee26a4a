// pelisa's VAMAS reader: the header and every block of a file, the values as NumPy arrays.
#include "bindings.h"

#include "vamas.h"
#include "xps_error.h"

#include <pybind11/stl.h>

namespace ionsurface {

namespace {

// "analysis source characteristic energy" -> "analysis_source_characteristic_energy"
std::string key(std::string name) {
    // Spaces become underscores and ASCII capitals become lower case; every other character is
    // kept.
    for (char& c : name)
        if (c == ' ')
            c = '_';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// Each pair becomes a dict with label and units, in list order.
py::list labelledUnits(const std::vector<pelisa::vamas::LabelledUnits>& list) {
    py::list out;
    for (const auto& v : list) {
        py::dict d;
        d["label"] = v.label;
        d["units"] = v.units;
        out.append(d);
    }
    return out;
}

py::dict header(const pelisa::vamas::Header& h) {
    py::dict d;
    d["format_identifier"] = h.formatIdentifier;
    d["institution_identifier"] = h.institutionIdentifier;
    d["instrument_model_identifier"] = h.instrumentModelIdentifier;
    d["operator_identifier"] = h.operatorIdentifier;
    d["experiment_identifier"] = h.experimentIdentifier;
    d["comment"] = h.comment;
    d["experiment_mode"] = h.experimentMode;
    d["scan_mode"] = h.scanMode;
    d["number_of_spectral_regions"] = h.numberOfSpectralRegions;
    d["experimental_variables"] = labelledUnits(h.experimentalVariables);
    d["parameter_inclusion_or_exclusion_list"] = h.parameterInclusionOrExclusionPrefixNumbers;
    // The flag holds only whether the list has any entries.
    d["parameter_list_includes"] = h.numberOfEntriesInParameterInclusionOrExclusionList > 0;
    d["prefix_numbers_of_manually_entered_items"] = h.prefixNumbersOfManuallyEnteredItems;
    d["future_upgrade_experiment_entries"] = h.futureUpgradeExperimentEntries;
    d["number_of_future_upgrade_block_entries"] = h.numberOfFutureUpgradeBlockEntries;
    d["number_of_blocks"] = h.numberOfBlocks;
    return d;
}

// The block is taken by non-const reference because its abscissa and ordinate vectors are moved
// into arrays, which leaves them empty in `b`.
py::dict block(pelisa::vamas::Block& b) {
    py::dict d;
    d["line"] = b.line;
    d["region"] = b.region();
    // Only fields marked present get a key, named through key().
    for (int f = 0; f < pelisa::vamas::FIELD_COUNT; ++f)
        if (b.present[f])
            d[py::str(key(pelisa::vamas::fieldName(static_cast<pelisa::vamas::Field>(f))))] = b.fields[f];
    // The abscissa label and units of an IRREGULAR block come from its first corresponding variable.
    d["abscissa_label"] = b.fields[pelisa::vamas::AbscissaLabel];
    d["abscissa_units"] = b.fields[pelisa::vamas::AbscissaUnits];
    d["abscissa_start"] = b.abscissaStart;
    d["abscissa_increment"] = b.abscissaIncrement;
    d["block_comment"] = b.blockComment;
    d["experimental_variable_values"] = b.experimentalVariableValues;
    py::list parameters;
    for (const auto& p : b.additionalNumericalParameters) {
        py::dict pd;
        pd["label"] = p.label;
        pd["units"] = p.units;
        pd["value"] = p.value;
        parameters.append(pd);
    }
    d["additional_numerical_parameters"] = parameters;
    d["future_upgrade_block_entries"] = b.futureUpgradeBlockEntries;
    d["number_of_ordinate_values"] = b.numberOfOrdinateValues;
    d["abscissa"] = to_array(std::move(b.abscissa));
    py::list variables;
    for (std::size_t v = 0; v < b.correspondingVariables.size(); ++v) {
        py::dict vd;
        vd["label"] = b.correspondingVariables[v].label;
        vd["units"] = b.correspondingVariables[v].units;
        // The last entries of the minimum list are paired with the variables. With 3 minima and 2
        // variables, v = 0 reads index 1 and v = 1 reads index 2; the maximum list below works the
        // same way.
        vd["minimum"] =
            b.minimumOrdinateValue[v + b.minimumOrdinateValue.size() - b.correspondingVariables.size()];
        vd["maximum"] =
            b.maximumOrdinateValue[v + b.maximumOrdinateValue.size() - b.correspondingVariables.size()];
        vd["values"] = to_array(std::move(b.ordinates[v]));
        variables.append(vd);
    }
    d["corresponding_variables"] = variables;
    return d;
}

py::dict read_vamas(const std::string& path) {
    check_readable(path);
    pelisa::vamas::File file;
    try {
        // The release guard is destroyed as the exception leaves the try, so the GIL is held again
        // when raise_reader_error runs.
        py::gil_scoped_release unlocked;
        file = pelisa::vamas::read(path);
    } catch (const pelisa::XpsError& e) {
        raise_reader_error(e.what(), {path});
    }
    py::dict d;
    d["header"] = header(file.header);
    py::list blocks;
    // The blocks are taken by reference, since block() moves their arrays out.
    for (auto& b : file.blocks)
        blocks.append(block(b));
    d["blocks"] = blocks;
    return d;
}

} // namespace

void add_vamas(py::module_& m) {
    m.def("read_vamas", &read_vamas, py::arg("path"));
}

} // namespace ionsurface
