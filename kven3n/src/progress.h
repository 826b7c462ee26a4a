// Progress of the history loop when it runs in several streams: the progress lines on the
// console show the totals of all streams, and when standard error is a terminal one line there
// shows the histories done, the rate and the time remaining, updated in place.
#pragma once

#include "fixed_format.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>

namespace kven3n {

// Histories completed and their classes, summed over streams.
struct ProgressCounts {
    std::int64_t done = 0;
    std::int64_t IB = 0, IS = 0, IT = 0;
    std::int64_t ICSUMB = 0, ICSUMS = 0, ICSUMT = 0;

    void add(const ProgressCounts& o) {
        done += o.done;
        IB += o.IB;
        IS += o.IS;
        IT += o.IT;
        ICSUMB += o.ICSUMB;
        ICSUMS += o.ICSUMS;
        ICSUMT += o.ICSUMT;
    }
};

// The progress line " Ion #..." for `counts.done` histories completed.
void build_progress_line(Line& line, const ProgressCounts& counts);

// The line on a terminal, rewritten in place at most a few times a second.
class TerminalProgress {
  public:
    TerminalProgress(std::ostream& out, std::int64_t total);
    void update(std::int64_t done); // at most a few times a second
    void show(std::int64_t done);   // now
    // Blanks the line, so that a console line written to the same terminal starts clean.
    void clear();
    void finish(std::int64_t done); // the last state and a line end

  private:
    void write(std::int64_t done, double seconds);
    std::ostream& out_;
    std::int64_t total_;
    std::chrono::steady_clock::time_point start_;
    double last_ = -1.0;
    std::size_t width_ = 0;
};

// Shared by the streams of one process; every member function may be called from any thread.
class Progress {
  public:
    // `screen` (may be null) takes the progress lines and, with `file`, the premature-end
    // message; `terminal` (may be null) the line updated in place. `planned` is the number of
    // histories of the whole run.
    Progress(std::ostream* screen, std::ostream* file, std::ostream* terminal, std::int64_t planned);

    void begin();                          // the line for 0 histories
    void add(const ProgressCounts& delta); // histories completed since the last call of a stream
    void repeat();                         // a stream's sequence repeats: the message, once
    void end();
    ProgressCounts counts();
    bool repeated();

  private:
    void write_line(); // the progress line of the counts, with the mutex held
    std::mutex mutex_;
    std::ostream* screen_;
    std::ostream* file_;
    std::int64_t planned_;
    std::int64_t next_line_ = 1000; // the next multiple of 1000 that gets a line
    ProgressCounts counts_;
    bool repeated_ = false;
    Line line_;
    std::unique_ptr<TerminalProgress> terminal_;
};

} // namespace kven3n
