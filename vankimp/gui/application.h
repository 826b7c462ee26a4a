#pragma once
// Starting vankimp: the command line, then the window or the script mode.

namespace vankimp {

int runVankimp(int argc, char** argv);

} // namespace vankimp
