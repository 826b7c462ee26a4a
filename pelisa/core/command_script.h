// The command-script language: one command per line, mirroring the window's controls, on the
// desktop programs' script engine (script_engine.h). The README lists the commands and gives a
// worked example.
#pragma once

#include "xps_session.h"

#include <iosfwd>
#include <string>

namespace pelisa {

// Runs every command of `script` on `session`. Read-outs go to `out`; message texts go
// to `err`, errors as "scriptName:LINE: text", after which the run stops. Returns the
// exit status: 0 when every command ran, 1 after an error.
int runScript(std::istream& script, const std::string& scriptName, XpsSession& session, std::ostream& out,
              std::ostream& err);

} // namespace pelisa
