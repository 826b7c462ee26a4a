// The parts of the extension module ionsurface._core, each registered by its own source, and
// the helpers they share: errors as Python exceptions, NumPy arrays from C++ vectors.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace ionsurface {

namespace py = pybind11;

void add_readers(py::module_& m);
void add_vamas(py::module_& m);
void add_axis(py::module_& m);
void add_simulate(py::module_& m);
void add_overlay(py::module_& m);

// Raises the OSError of the operating system (FileNotFoundError, PermissionError,
// IsADirectoryError, ...) when `path` cannot be opened for reading; returns otherwise.
void check_readable(const std::string& path);

// A reader's message about `paths` as a Python exception: OSError when a file could not be
// opened or read ("Cannot open ...", "Cannot read ..."), ValueError for its content. A message
// that names none of the files is led by the file (or the files) it is about.
[[noreturn]] void raise_reader_error(const std::string& message, const std::vector<std::string>& paths);

// A NumPy array that takes over `values` without copying.
template <typename T> py::array_t<T> to_array(std::vector<T>&& values) {
    auto* owner = new std::vector<T>(std::move(values));
    py::capsule free_when_done(owner, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>({static_cast<py::ssize_t>(owner->size())}, {static_cast<py::ssize_t>(sizeof(T))},
                          owner->data(), free_when_done);
}

} // namespace ionsurface
