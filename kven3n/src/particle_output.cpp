#include "particle_output.h"

#include "errors.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kven3n {

const char* fate_word(ParticleFate fate) {
    switch (fate) {
    case ParticleFate::Backscattered:
        return "back";
    case ParticleFate::Transmitted:
        return "trans";
    case ParticleFate::Stopped:
        break;
    }
    return "stop";
}

namespace {

constexpr std::size_t kRowLength = 90;
constexpr std::size_t kBufferBytes = std::size_t{1} << 20; // written to the file in such blocks

// Digits before the decimal point of |v| (at least 1).
int integer_digits(double v) {
    int n = 1;
    for (double limit = 10.0; std::fabs(v) >= limit && n < 40; limit *= 10.0) {
        ++n;
    }
    return n;
}

// `v` with `decimals` decimals, right-justified in `width` columns of `row` from `column`
// (0-based); fewer decimals when it would not fit with a blank before it, asterisks when not
// even without decimals.
void put_fixed(char* row, std::size_t column, std::size_t width, double v, int decimals) {
    char text[64];
    for (int d = decimals; d >= 0; --d) {
        const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, d);
        const auto n = static_cast<std::size_t>(end - text);
        if (ec == std::errc() && n < width) {
            std::copy(text, end, row + column + width - n);
            return;
        }
    }
    std::fill_n(row + column, width, '*');
}

void put_integer(char* row, std::size_t column, std::size_t width, std::int64_t v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    const auto n = static_cast<std::size_t>(end - text);
    if (ec != std::errc() || n > width) {
        std::fill_n(row + column, width, '*');
        return;
    }
    std::copy(text, end, row + column + width - n);
}

// Fills the 90 columns at `row` (already blank).
void fill_row(char* row, const LeavingParticle& p, int energy_decimals, int depth_decimals) {
    row[0] = 'B';
    const char* word = fate_word(p.fate);
    const std::size_t n = std::strlen(word);
    std::copy(word, word + n, row + 10 - n);
    put_fixed(row, 10, 12, p.energy, energy_decimals);
    put_fixed(row, 26, 11, p.depth, depth_decimals);
    put_integer(row, 37, 12, p.history);
    put_integer(row, 49, 11, p.collisions);
    put_fixed(row, 60, 10, p.dir_x, 6);
    put_fixed(row, 70, 10, p.dir_y, 6);
    put_fixed(row, 80, 10, p.dir_z, 6);
}

std::string fixed_text(double v, int decimals) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

int energy_decimals_for(double E0) {
    // 12 columns: a blank, the integer digits, the point and the decimals.
    return std::clamp(12 - 2 - integer_digits(E0), 0, 6);
}

int depth_decimals_for(double thickness) {
    // 11 columns: a blank, a sign (a stopped particle may rest a hair above the surface), the
    // integer digits, the point and the decimals.
    return std::clamp(11 - 3 - integer_digits(thickness), 0, 4);
}

std::string particle_row(const LeavingParticle& p, int energy_decimals, int depth_decimals) {
    std::string row(kRowLength, ' ');
    fill_row(row.data(), p, energy_decimals, depth_decimals);
    return row;
}

std::vector<std::string> particle_file_header(const ParticleRun& run) {
    std::vector<std::string> h;
    h.push_back(" kven3n " + run.version + " particle list, run started" +
                (run.date.empty() ? std::string() : ", " + run.date.substr(run.date.find_first_not_of(" "))));
    h.push_back(" run: " + fixed_text(run.E0 / 1000.0, 3) + " keV " + run.projectile + " at " +
                fixed_text(run.incidence, 2) + " deg to the surface normal, " +
                std::to_string(run.histories) + " histories, final energy " + fixed_text(run.EF, 2) +
                " eV, THETA2 " + fixed_text(run.THETA2, 4));
    std::string target = " target: " + fixed_text(run.thickness, 1) + " A in " +
                         std::to_string(run.layers.size()) + (run.layers.size() == 1 ? " layer" : " layers");
    for (std::size_t k = 0; k < run.layers.size(); ++k) {
        target += (k == 0 ? ": " : "; ") + run.layers[k];
    }
    h.push_back(target);
    h.push_back(" generator " + run.generator + ", seed " + std::to_string(run.seed));
    h.push_back(
        run.include_stopped
            ? " rows: every history in history order: backscattered, transmitted and stopped particles"
            : " rows: the backscattered and transmitted particles in history order");
    h.push_back(" directions: x along the inward surface normal (backscattered: dirx < 0), the beam in the "
                "x-z plane");
    h.push_back(" depth: where a stopped particle rests; for one that left, the deepest point it reached");
    h.push_back(" col  1     B");
    h.push_back(" col  2-10  back, trans or stop");
    h.push_back(" col 11-22  energy (eV); 27-37 depth (A); 38-49 history; 50-60 nuclear collisions");
    h.push_back(" col 61-90  dirx, diry, dirz: direction cosines of the motion");
    h.push_back("      fate  energy(eV)     depth(A)     history  collisions      dirx      diry      dirz");
    return h;
}

void check_particles_path(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) {
        throw InputError("--particles needs a file name");
    }
    if (fs::is_directory(path, ec)) {
        throw InputError("--particles \"" + path + "\": it is a folder, not a file");
    }
    const bool existed = fs::exists(path, ec);
    errno = 0;
    {
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) {
            const int err = errno;
            throw InputError("--particles \"" + path + "\": cannot write the file" +
                             (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
        }
    }
    if (!existed) {
        fs::remove(path, ec);
    }
}

ParticleFileWriter::ParticleFileWriter(const std::string& path) : path_(path) {
    errno = 0;
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        const int err = errno;
        throw InputError("--particles \"" + path + "\": cannot write the file" +
                         (err != 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()));
    }
    file_ = std::move(file);
    buffer_.reserve(kBufferBytes + 256);
}

ParticleFileWriter::~ParticleFileWriter() = default;

void ParticleFileWriter::begin(const ParticleRun& run) {
    energy_decimals_ = energy_decimals_for(run.E0);
    depth_decimals_ = depth_decimals_for(run.thickness);
    rows_ = 0;
    for (const std::string& line : particle_file_header(run)) {
        buffer_ += line;
        buffer_ += "\r\n";
    }
}

void ParticleFileWriter::add(const LeavingParticle& p) {
    const std::size_t at = buffer_.size();
    buffer_.resize(at + kRowLength, ' ');
    fill_row(buffer_.data() + at, p, energy_decimals_, depth_decimals_);
    buffer_ += "\r\n";
    ++rows_;
    if (buffer_.size() >= kBufferBytes) {
        flush_buffer();
    }
}

void ParticleFileWriter::end(std::int64_t histories) {
    (void)histories;
    flush_buffer();
    file_->flush();
    if (!*file_) {
        throw InputError("--particles \"" + path_ + "\": cannot write the file");
    }
}

void ParticleFileWriter::flush_buffer() {
    file_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

} // namespace kven3n
