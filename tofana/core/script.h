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

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tofana {

// Splits a command line into words; nullopt when a quote is not closed.
std::optional<std::vector<std::string>> splitWords(const std::string& line);

class ScriptRunner {
  public:
    ScriptRunner(Workbench& wb, PictureWriter writePicture, std::ostream& out, std::ostream& err);
    // Runs every line; 0 when every command ran, 1 when one ended as an error.
    int run(std::istream& in, const std::string& fileName);
    // Runs one command line; false when it ended as an error (already reported).
    bool runLine(const std::string& line, const std::string& where);

  private:
    Outcome execute(const std::vector<std::string>& words);
    Outcome print(const std::vector<std::string>& args);
    Outcome setField(const std::string& field, const std::string& value);
    Outcome dialogCommand(const std::string& name);

    Workbench& wb_;
    std::optional<TofDialog> dialog_; // the open time-of-flight dialog
    PictureWriter writePicture_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace tofana
