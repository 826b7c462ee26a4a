// Errors of the simulator. Every failure the run can foresee (unreadable files, malformed
// records, inputs that would end in an arithmetic fault) is thrown as one of these and reported
// by main on standard error with a non-zero exit status.
#pragma once

#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kven3n {

// A file that cannot be opened, read or written, or a record that cannot be read.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A run description whose values the simulation cannot run with.
class ValidationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An invalid floating-point operation during the run (fatal, as in the runtime's report).
class ArithmeticFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A real value as it is quoted in messages: the shortest form, always with a '.' as decimal mark.
inline std::string number_text(float v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << v;
    return os.str();
}

} // namespace kven3n
