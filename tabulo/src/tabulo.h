/* tabulo: loader of comma-separated integer tables.
 *
 * The library exports exactly one function, LoadCSV, with C linkage. Nothing that
 * belongs to one C++ runtime crosses the boundary: the caller hands the library a
 * line reader, the library hands back the finished table through a callback, and a
 * failure comes back as a status code with a filled TabuloError. C++ callers use the
 * inline wrapper tabulo::api::loadCsv at the end of this header, which reads from an
 * open std::istream and throws on failure.
 *
 * Format: one row per line; lines end in CR LF or LF. A line whose first character
 * is '#' is a comment and gives no row; any other line, an empty one too, gives one
 * row. A line is split at commas. Empty fields at the end of a line ("1,2,3,," gives
 * 1, 2, 3) add nothing; every other field is a signed 32-bit integer: leading blanks,
 * an optional '+' or '-', then decimal digits or hexadecimal digits introduced by
 * '$', 'x', 'X' or "0x". Anything else, an empty field between two values for
 * example, is a conversion error naming the field and its line.
 */
#ifndef TABULO_H
#define TABULO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Hands the next line of the caller's open input to the loader: sets *line and
 * *length (the line without its LF; a trailing CR is removed by the loader) and
 * returns 1; returns 0 at the end of the input and -1 on a read error. The text must
 * stay valid until the next call. The loader reads line by line, so after a
 * conversion error the input stands right after the failing line. */
typedef int (*TabuloReadLine)(void* context, const char** line, size_t* length);

typedef struct TabuloInput {
    void* context;
    TabuloReadLine readLine;
} TabuloInput;

/* Neither callback may throw or longjmp: the library is a C boundary.
 *
 * Receives the finished table once, only when the whole input was read: rowCount
 * rows, row r holding rowLengths[r] values; the values of all rows follow one another
 * in `values`. The arrays belong to the library and are valid during the call only. */
typedef void (*TabuloReceiveTable)(void* context, size_t rowCount, const size_t* rowLengths,
                                   const int32_t* values);

typedef struct TabuloTableSink {
    void* context;
    TabuloReceiveTable receive;
} TabuloTableSink;

enum TabuloStatus {
    TABULO_OK = 0,
    TABULO_CONVERSION_ERROR = 1, /* a field is not an integer: line and token are set */
    TABULO_INPUT_ERROR = 2,      /* readLine returned -1 */
    TABULO_INTERNAL_ERROR = 3    /* out of memory or a null argument */
};

typedef struct TabuloError {
    long line;         /* 1-based line of the failing field, 0 when not tied to a line */
    char token[128];   /* the failing field, cut to fit, NUL-terminated */
    char message[256]; /* e.g. "line 3: '' is not a valid integer value" */
} TabuloError;

/* Reads the input to its end and, on success, passes the rows read to the sink (no
 * leading empty row). On failure the sink is not called, so the caller's table stays
 * as it was; `error` (may be NULL) describes the failure. The input is never closed. */
#if defined(TABULO_BUILDING_LIBRARY)
__attribute__((visibility("default")))
#endif
int LoadCSV(const TabuloInput* input, const TabuloTableSink* sink, TabuloError* error);

#ifdef __cplusplus
} /* extern "C" */

#include <istream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace tabulo::api {

/* TsDynpole: the caller's table, rows of signed 32-bit integers. */
using TsDynpole = std::vector<std::vector<int32_t>>;

/* A failure of LoadCSV; line() is 0 unless a field failed to convert. */
class LoadError : public std::runtime_error {
  public:
    LoadError(int status, const TabuloError& e)
        : std::runtime_error(e.message), status_(status), line_(e.line), token_(e.token) {}
    int status() const { return status_; }
    long line() const { return line_; }
    const std::string& token() const { return token_; }

  private:
    int status_;
    long line_;
    std::string token_;
};

/* Reads `input` (already open, left open) into `table`, replacing its rows; throws
 * LoadError and leaves `table` unchanged on failure. */
inline void loadCsv(std::istream& input, TsDynpole& table) {
    struct Reader {
        std::istream* in;
        std::string line;
        static int read(void* c, const char** text, size_t* length) {
            Reader* r = static_cast<Reader*>(c);
            try {
                if (!std::getline(*r->in, r->line))
                    return r->in->bad() ? -1 : 0;
            } catch (...) { // nothing may be thrown through the library
                return -1;
            }
            *text = r->line.data();
            *length = r->line.size();
            return 1;
        }
    } reader{&input, {}};
    struct Receiver {
        TsDynpole* table;
        bool failed = false;
        static void receive(void* c, size_t rowCount, const size_t* lengths, const int32_t* values) {
            Receiver* self = static_cast<Receiver*>(c);
            try {
                TsDynpole rows(rowCount);
                for (size_t r = 0; r < rowCount; ++r) {
                    rows[r].assign(values, values + lengths[r]);
                    values += lengths[r];
                }
                self->table->swap(rows);
            } catch (...) { // nothing may be thrown through the library
                self->failed = true;
            }
        }
    } receiver{&table};
    TabuloInput in{&reader, &Reader::read};
    TabuloTableSink sink{&receiver, &Receiver::receive};
    TabuloError error{};
    int status = LoadCSV(&in, &sink, &error);
    if (status != TABULO_OK)
        throw LoadError(status, error);
    if (receiver.failed)
        throw std::bad_alloc();
}

} // namespace tabulo::api
#endif /* __cplusplus */

#endif /* TABULO_H */
