// The command-script language: one command per line, mirroring the window's controls, on the
// desktop programs' script engine (script_engine.h). The README lists the commands and gives a
// worked example.
#pragma once

#include "xps_session.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace pelisa {

// Runs every command of `script` on `session`. Read-outs go to `out`; message texts go
// to `err`, errors as "scriptName:LINE: text", after which the run stops. Returns the
// exit status: 0 when every command ran, 1 after an error.
//
// `imageView` draws the section image with its axes into a PNG or PDF file of the given size in
// pixels (command save-image-view), `rowChart` the row chart into a PNG, PDF, SVG or BMP file
// (command save-row-chart); the window layer provides them, and without them the commands report
// that pictures cannot be drawn.
using ImageViewWriter =
    std::function<void(const XpsSession& session, const std::string& path, int width, int height)>;
int runScript(std::istream& script, const std::string& scriptName, XpsSession& session, std::ostream& out,
              std::ostream& err, const ImageViewWriter& imageView = {}, const ImageViewWriter& rowChart = {});

} // namespace pelisa
