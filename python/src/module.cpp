// ionsurface._core: the C++ side of the Python package. The package's __init__.py wraps these
// functions into the documented API.
#include "bindings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace ionsurface {

// Reports the error before any reader runs, so a bad path gives the same OSError subclass that
// Python's own open() would raise. The file is opened and closed again only to learn errno;
// nothing is read from it.
void check_readable(const std::string& path) {
    std::error_code ec;
    // fopen in read mode can succeed on a directory on POSIX systems, so a directory is caught
    // first, with errno set by hand to EISDIR.
    if (std::filesystem::is_directory(path, ec)) {
        errno = EISDIR;
        // PyErr_SetFromErrnoWithFilename chooses the OSError subclass from errno.
        // error_already_set then carries that Python error up through the C++ frames to pybind11.
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
        throw py::error_already_set();
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
        throw py::error_already_set();
    }
    std::fclose(f);
}

void raise_reader_error(const std::string& message, const std::vector<std::string>& paths) {
    std::string named = message;
    // The prefix is skipped when any one of the paths already appears in the message.
    const bool namesAFile = std::any_of(paths.begin(), paths.end(), [&](const std::string& p) {
        return message.find(p) != std::string::npos;
    });
    // For example, paths {"a.sdp", "b.sdp"} and the message "bad header" give "a.sdp, b.sdp: bad
    // header".
    if (!namesAFile && !paths.empty()) {
        std::string files;
        for (const std::string& p : paths)
            files += (files.empty() ? "" : ", ") + p;
        named = files + ": " + message;
    }
    const std::string_view m = message;
    // The kind of exception is chosen from the original message, because the file prefix would
    // hide its leading "Cannot".
    if (m.starts_with("Cannot open") || m.starts_with("Cannot read")) {
        PyErr_SetString(PyExc_OSError, named.c_str());
        throw py::error_already_set();
    }
    throw py::value_error(named);
}

} // namespace ionsurface

PYBIND11_MODULE(_core, m) {
    m.doc() = "C++ side of ionsurface: the readers, the time-of-flight axis and the simulator of the suite.";
    m.attr("__version__") = IONSURFACE_VERSION;
    ionsurface::add_readers(m);
    ionsurface::add_vamas(m);
    ionsurface::add_axis(m);
    ionsurface::add_simulate(m);
    ionsurface::add_overlay(m);
}
