#include "progress.h"

#include "kven3n.h"

#include <cstdio>
#include <string>

namespace kven3n {

void build_progress_line(Line& line, const ProgressCounts& c) {
    // Real divisions of the summed collision counts, as in the single stream.
    const auto average = [](std::int64_t sum, std::int64_t n) {
        return n != 0 ? static_cast<float>(sum) / static_cast<float>(n) : 0.0f;
    };
    line.clear()
        .a(" Ion #")
        .i(c.done, 12)
        .a(",back=")
        .i(c.IB, 9)
        .a(",<coll>=")
        .f(average(c.ICSUMB, c.IB), 7, 2);
    if (c.IT <= c.IS) {
        line.a(",stop=").i(c.IS, 8).a(",<coll>=").f(average(c.ICSUMS, c.IS), 8, 1);
    } else {
        line.a(",tran=").i(c.IT, 8).a(",<coll>=").f(average(c.ICSUMT, c.IT), 8, 1);
    }
}

TerminalProgress::TerminalProgress(std::ostream& out, std::int64_t total)
    : out_(out), total_(total), start_(std::chrono::steady_clock::now()) {}

void TerminalProgress::update(std::int64_t done) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (last_ >= 0.0 && seconds - last_ < 0.25) {
        return;
    }
    last_ = seconds;
    write(done, seconds);
}

void TerminalProgress::show(std::int64_t done) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    last_ = seconds;
    write(done, seconds);
}

void TerminalProgress::clear() {
    if (width_ == 0) {
        return;
    }
    out_ << '\r' << std::string(width_, ' ') << '\r';
    out_.flush();
    width_ = 0;
}

void TerminalProgress::finish(std::int64_t done) {
    write(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    out_ << '\n';
    out_.flush();
}

void TerminalProgress::write(std::int64_t done, double seconds) {
    char text[160];
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    int n = std::snprintf(text, sizeof text, "\r kven3n: %lld of %lld histories, %.0f/s",
                          static_cast<long long>(done), static_cast<long long>(total_), rate);
    if (rate > 0.0 && done < total_) {
        const auto left = static_cast<long long>(static_cast<double>(total_ - done) / rate + 0.5);
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %lld:%02lld:%02lld left",
                           left / 3600, left / 60 % 60, left % 60);
    }
    std::string line(text, static_cast<std::size_t>(n));
    // Blanks over the rest of a longer previous line.
    const std::size_t width = line.size();
    if (width < width_) {
        line.append(width_ - width, ' ');
    }
    width_ = width;
    out_ << line;
    out_.flush();
}

Progress::Progress(std::ostream* screen, std::ostream* file, std::ostream* terminal, std::int64_t planned)
    : screen_(screen), file_(file), planned_(planned) {
    line_.reserve(128);
    if (terminal != nullptr) {
        terminal_ = std::make_unique<TerminalProgress>(*terminal, planned);
    }
}

void Progress::begin() {
    std::lock_guard lock(mutex_);
    if (planned_ > 0) {
        write_line();
    }
}

void Progress::write_line() {
    if (screen_ == nullptr) {
        return;
    }
    if (terminal_) {
        terminal_->clear();
    }
    build_progress_line(line_, counts_);
    *screen_ << line_.str() << '\n';
    screen_->flush();
    if (terminal_) {
        terminal_->show(counts_.done);
    }
}

void Progress::add(const ProgressCounts& delta) {
    std::lock_guard lock(mutex_);
    counts_.add(delta);
    // A line each time the total passes a multiple of 1000, as the single stream writes one
    // before histories 1001, 2001, ...: none once every planned history is done.
    if (counts_.done >= next_line_) {
        while (next_line_ <= counts_.done) {
            next_line_ += 1000;
        }
        if (counts_.done < planned_) {
            write_line();
        }
    }
    if (terminal_) {
        terminal_->update(counts_.done);
    }
}

void Progress::repeat() {
    std::lock_guard lock(mutex_);
    if (repeated_) {
        return;
    }
    repeated_ = true;
    if (terminal_) {
        terminal_->clear();
    }
    for (std::ostream* out : {screen_, file_}) {
        if (out != nullptr) {
            write_repeat_message(*out);
            out->flush();
        }
    }
}

void Progress::end() {
    std::lock_guard lock(mutex_);
    if (terminal_) {
        terminal_->finish(counts_.done);
    }
}

ProgressCounts Progress::counts() {
    std::lock_guard lock(mutex_);
    return counts_;
}

bool Progress::repeated() {
    std::lock_guard lock(mutex_);
    return repeated_;
}

} // namespace kven3n
