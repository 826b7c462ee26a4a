// Fuzz target: LoadCSV through the library's C boundary. Beyond "no crash": the library and the
// loader's C++ side agree on every input; a table that loads has one row per line that is not a
// comment, and written back as decimal text it loads again to the same rows.
#include "csv_loader.h"
#include "tabulo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// Lines as the loader counts them: split at LF, a final line without LF counts, none after a final LF.
std::size_t rowLines(const std::string& text) {
    std::size_t rows = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text[start] != '#')
            ++rows;
        start = end + 1;
    }
    return rows;
}

std::string decimalText(const tabulo::api::TsDynpole& table) {
    std::string text;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i)
            text += (i > 0 ? "," : "") + std::to_string(row[i]);
        text += "\r\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tabulo::api::TsDynpole viaLibrary{{7}};
    bool libraryLoaded = true;
    try {
        std::istringstream in(text);
        tabulo::api::loadCsv(in, viaLibrary);
    } catch (const tabulo::api::LoadError& e) {
        libraryLoaded = false;
        require(viaLibrary == tabulo::api::TsDynpole{{7}}, "a failed load leaves the table as it was");
        require(e.status() == TABULO_CONVERSION_ERROR, "only conversion errors from a string");
        require(e.line() >= 1, "a conversion error names its line");
    }

    tabulo::TsDynpole viaLoader;
    bool loaderLoaded = true;
    try {
        std::istringstream in(text);
        tabulo::loadCsv(in, viaLoader);
    } catch (const tabulo::ConversionError&) {
        loaderLoaded = false;
    }
    require(libraryLoaded == loaderLoaded, "the library and the loader agree on success");
    if (!libraryLoaded)
        return 0;
    require(viaLibrary == viaLoader, "the library and the loader read the same rows");
    require(viaLibrary.size() == rowLines(text), "one row per line that is not a comment");

    tabulo::api::TsDynpole again;
    std::istringstream written(decimalText(viaLibrary));
    tabulo::api::loadCsv(written, again);
    require(again == viaLibrary, "a loaded table written back loads to the same rows");
    return 0;
}
