// The particles of a run, one record per history that ends: what a program downstream needs to
// analyse them by energy, direction and depth. The run driver hands them to a sink in history
// order, whatever the number of threads and processes; the particle file of --particles is one
// such sink, a collector in memory (for a binding to another language) is another.
//
// Directions: x is the depth axis, pointing into the target, so a backscattered particle leaves
// with dir_x < 0 and a transmitted one with dir_x > 0. The beam comes in the x-z plane, at the
// angle of incidence to the inward normal, with dir_z = sin(incidence) >= 0. dir_x is the
// simulator's own cosine of the angle to the depth axis; dir_y and dir_z follow the same
// deflections and azimuths about the direction of motion.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kven3n {

// How a history ended.
enum class ParticleFate : std::uint8_t {
    Backscattered, // left through the front surface
    Transmitted,   // left through the rear face of the last layer
    Stopped        // came to rest inside the target (an implanted ion)
};

// "back", "trans" or "stop": the word of the particle file.
const char* fate_word(ParticleFate fate);

// One particle at the end of its history.
struct LeavingParticle {
    std::int64_t history = 0; // number of the history, 1 for the first
    ParticleFate fate = ParticleFate::Stopped;
    std::int32_t collisions = 0; // nuclear collisions of the history
    double energy = 0;           // eV: the exit energy, or the final energy of a stopped one
    // Angstrom: where a stopped particle came to rest; for a backscattered or transmitted one
    // the deepest point it reached on its way (at most the target thickness).
    double depth = 0;
    double dir_x = 0, dir_y = 0, dir_z = 0; // unit direction of motion at the end
};

// What a run tells its particle sink before the first particle.
struct ParticleRun {
    std::string version;    // of this program
    std::string date;       // the date stamp of the run's start, as in "kven.out"
    std::string projectile; // for instance "He (Z1 = 2, M1 = 4.003 amu)"
    double E0 = 0;          // initial energy, eV
    double EF = 0;          // final energy, eV
    double incidence = 0;   // angle of incidence to the inward surface normal, degrees
    double THETA2 = 0;
    std::int32_t histories = 0;      // planned
    std::vector<std::string> layers; // "1000 A of 8.902 g/cm3: 28 (1.000)" and so on, in depth order
    double thickness = 0;            // Angstrom
    std::string generator;           // "classic" or "counter"
    std::int32_t seed = 0;
    bool include_stopped = false;
};

// Receives the particles of a run. begin() is called once after the set-up, add() once per
// particle in increasing history order, end() once after the last one with the histories
// completed; all on the thread that runs the program (rank 0 of an MPI run).
class ParticleSink {
  public:
    virtual ~ParticleSink() = default;
    virtual void begin(const ParticleRun& run) { (void)run; }
    virtual void add(const LeavingParticle& p) = 0;
    virtual void end(std::int64_t histories) { (void)histories; }
};

// Keeps the particles in memory.
class ParticleCollector : public ParticleSink {
  public:
    void begin(const ParticleRun& r) override {
        run = r;
        particles.clear();
    }
    void add(const LeavingParticle& p) override { particles.push_back(p); }
    void end(std::int64_t h) override { histories = h; }

    ParticleRun run;
    std::vector<LeavingParticle> particles;
    std::int64_t histories = 0;
};

// Which particles a run hands to which sink. Without a sink nothing is traced and the history
// loop runs exactly as without particle output.
struct ParticleRequest {
    ParticleSink* sink = nullptr;
    bool include_stopped = false; // also the particles that stop inside the target
};

// The particle file: 12 header lines, then one 90-character row per particle, CR LF line ends.
// Columns (1-based): 1 'B'; 2-10 the fate word, right-justified; 11-22 energy (eV); 23-26
// blank; 27-37 depth (Angstrom); 38-49 history number; 50-60 collisions; 61-70, 71-80, 81-90
// dir_x, dir_y, dir_z (6 decimals).
class ParticleFileWriter : public ParticleSink {
  public:
    // Opens the file for writing (throws InputError naming the option and file when it cannot).
    explicit ParticleFileWriter(const std::string& path);
    ~ParticleFileWriter() override;

    void begin(const ParticleRun& run) override;
    void add(const LeavingParticle& p) override;
    void end(std::int64_t histories) override;

    std::int64_t rows() const { return rows_; }

  private:
    void flush_buffer();

    std::string path_;
    std::unique_ptr<std::ostream> file_;
    std::string buffer_;
    int energy_decimals_ = 6;
    int depth_decimals_ = 4;
    std::int64_t rows_ = 0;
};

// The rows a file needs before the analyser recognises its layout (its line 37 is a row).
constexpr std::int64_t kRowsForLayout = 25;

// The 12 header lines of the particle file (without line ends).
std::vector<std::string> particle_file_header(const ParticleRun& run);

// One 90-character row; `energy_decimals` and `depth_decimals` are lowered for a value that
// would not fit its field.
std::string particle_row(const LeavingParticle& p, int energy_decimals, int depth_decimals);

// Decimals of the energy and depth fields for a run: as many as fit its largest values.
int energy_decimals_for(double E0);
int depth_decimals_for(double thickness);

// Throws InputError when `path` cannot be written by --particles; leaves no new file behind.
void check_particles_path(const std::string& path);

} // namespace kven3n
