#pragma once
// The program: command-line options, the window or the command-script mode.
namespace tofana {

int runTofana(int argc, char** argv);

} // namespace tofana
