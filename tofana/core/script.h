#pragma once
// Command scripts: the window's menu items, buttons, list ticks, chart picks and dialog inputs
// as lines of text, run against the same operations without a window.
//
// One command per line; blank lines and lines starting with '#' are ignored; words are
// separated by blanks, and a word holding blanks is written in double quotes. A message the
// window would show in a message box goes to the error stream; a message that ends its command
// as an error is written "FILE:LINE: text" and stops the script.
#include "tables.h"
#include "tof_dialog.h"
#include "workbench.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tofana {

using Words = std::vector<std::string>;

// Splits a command line into words; nullopt when a quote is not closed.
std::optional<Words> splitWords(const std::string& line);

// One command of the language: its arguments' form and what it does. `run` returns nullopt
// when the arguments do not fit the form.
struct ScriptCommand {
    std::string usage;
    std::function<std::optional<Outcome>(const Words& args)> run;
};

class ScriptRunner {
  public:
    ScriptRunner(Workbench& wb, PictureWriter writePicture, std::ostream& out, std::ostream& err);
    // Runs every line; 0 when every command ran, 1 when one ended as an error.
    int run(std::istream& in, const std::string& fileName);
    // Runs one command line; false when it ended as an error (already reported).
    bool runLine(const std::string& line, const std::string& where);

  private:
    Outcome execute(const Words& words);
    void addCommand(const std::string& name, std::string usage,
                    std::function<std::optional<Outcome>(const Words&)> run);
    void addListCommands();
    void addArithmeticCommands();
    void addSettingCommands();
    void addFileCommands();
    void addDialogCommands();
    void addPrintCommands();
    // Runs `action` on the open time-of-flight dialog, or refuses when none is open.
    Outcome withDialog(const std::function<Outcome(TofDialog&)>& action);
    std::optional<Outcome> setField(const std::string& field, const std::string& value);

    Workbench& wb_;
    std::optional<TofDialog> dialog_; // the open time-of-flight dialog
    PictureWriter writePicture_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, ScriptCommand> commands_;
};

} // namespace tofana
