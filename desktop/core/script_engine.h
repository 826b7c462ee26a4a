#pragma once
// The command-script engine of the desktop programs: a program registers its commands (name,
// usage text, argument count, action) and the engine runs a script of them without a window.
//
// The language: one command per line, its words separated by blanks or tabs; a word holding
// blanks is written in double quotes ("" is an empty word). Blank lines and lines whose first
// non-blank character is '#' are ignored. Lines may end in CR LF or LF, and a UTF-8 byte order
// mark at the start of the script is ignored. A command that ends as an error is reported on
// the error stream as "FILE:LINE: text" and stops the script; `run` then returns the exit
// status 1, otherwise 0.
//
// An action reports an error by throwing (`ScriptError` or any std::exception: its what() is
// the text), and returns false when its arguments do not fit its form, which is reported as
// "usage: " followed by the command's usage text. Read-outs go to the output stream, which is
// flushed after every command so that it interleaves with the errors as the user expects.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace desktop {

using Words = std::vector<std::string>;

// Splits a command line into words; nullopt when a quote is not closed.
std::optional<Words> splitWords(const std::string& line);

// The error that ends a command; its text is reported after "FILE:LINE: ".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr std::size_t ANY_COUNT = std::numeric_limits<std::size_t>::max();

struct ScriptCommand {
    std::string usage; // the form of the command, e.g. "open FILE..."
    // Argument counts outside these bounds are answered with the usage text without running.
    std::size_t minArgs = 0;
    std::size_t maxArgs = ANY_COUNT;
    // Runs the command on its arguments (the words after the name); false when they do not fit.
    std::function<bool(const Words& args)> run;
};

// The texts of the engine's own errors, which a program may word its own way.
struct ScriptTexts {
    std::string unclosedQuote = "a double quote is not closed";
    std::string nulByte = "the line holds a NUL byte (a script is plain text)";
};

class ScriptEngine {
  public:
    ScriptEngine(std::ostream& out, std::ostream& err, ScriptTexts texts = {});

    // Registers (or replaces) the command `name`.
    void add(const std::string& name, ScriptCommand command);
    bool has(const std::string& name) const { return commands_.contains(name); }

    // Runs every line of `in`; `fileName` names the script in errors. Returns the exit status:
    // 0 when every command ran, 1 when one ended as an error.
    int run(std::istream& in, const std::string& fileName);
    // Runs one command line; `where` (usually "FILE:LINE") leads its error. False when it ended
    // as an error, which is already reported.
    bool runLine(const std::string& line, const std::string& where);

    // Ends the script after the running command, as if it had been the last line: `run` then
    // returns 0 (a command that closes the program).
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    // Runs after every command that ran, whether or not it ended as an error, with the command's
    // name: where a program records the undo step the command made.
    void setAfterCommand(std::function<void(const std::string& name)> after) { after_ = std::move(after); }

    std::ostream& out() const { return out_; }
    std::ostream& err() const { return err_; }

  private:
    void execute(const Words& words);

    std::ostream& out_;
    std::ostream& err_;
    ScriptTexts texts_;
    std::map<std::string, ScriptCommand> commands_;
    bool stopped_ = false;
    std::function<void(const std::string& name)> after_;
};

} // namespace desktop
