// The exported C entry point of libtabulo over the shared C++ loader.
#include "tabulo.h"

#include "csv_loader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

void copyText(char* target, std::size_t capacity, const std::string& text) {
    std::size_t n = std::min(capacity - 1, text.size());
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

void fillError(TabuloError* error, long line, const std::string& token, const std::string& message) {
    if (!error)
        return;
    error->line = line;
    copyText(error->token, sizeof error->token, token);
    copyText(error->message, sizeof error->message, message);
}

void deliver(const tabulo::TsDynpole& table, const TabuloTableSink& sink) {
    std::vector<std::size_t> lengths;
    std::vector<std::int32_t> values;
    lengths.reserve(table.size());
    for (const tabulo::Row& row : table) {
        lengths.push_back(row.size());
        values.insert(values.end(), row.begin(), row.end());
    }
    sink.receive(sink.context, table.size(), lengths.data(), values.data());
}

} // namespace

extern "C" int LoadCSV(const TabuloInput* input, const TabuloTableSink* sink, TabuloError* error) {
    if (!input || !input->readLine || !sink || !sink->receive) {
        fillError(error, 0, "", "LoadCSV: missing input or table");
        return TABULO_INTERNAL_ERROR;
    }
    try {
        tabulo::TsDynpole table;
        tabulo::loadCsv(
            [input](std::string& line) {
                const char* text = nullptr;
                std::size_t length = 0;
                int got = input->readLine(input->context, &text, &length);
                if (got < 0)
                    throw tabulo::InputError("read error");
                if (got == 0)
                    return false;
                line.assign(text, length);
                return true;
            },
            table);
        deliver(table, *sink);
        return TABULO_OK;
    } catch (const tabulo::ConversionError& e) {
        fillError(error, e.line(), e.token(), e.what());
        return TABULO_CONVERSION_ERROR;
    } catch (const tabulo::InputError& e) {
        fillError(error, 0, "", e.what());
        return TABULO_INPUT_ERROR;
    } catch (const std::bad_alloc&) {
        fillError(error, 0, "", "out of memory");
        return TABULO_INTERNAL_ERROR;
    } catch (...) { // nothing may leave through the C boundary
        fillError(error, 0, "", "LoadCSV: internal error");
        return TABULO_INTERNAL_ERROR;
    }
}
