// The command-script language: one command per line, mirroring the window's controls.
// The README lists the commands and gives a worked example.
#pragma once

#include "xps_session.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace pelisa {

// Splits a script line into words: blanks separate, double quotes hold a word with
// blanks. Returns false for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words);

// Runs every command of `script` on `session`. Read-outs go to `out`; message texts go
// to `err`, errors as "scriptName:LINE: text", after which the run stops. Returns the
// exit status: 0 when every command ran, 1 after an error.
int runScript(std::istream& script, const std::string& scriptName, XpsSession& session, std::ostream& out,
              std::ostream& err);

} // namespace pelisa
