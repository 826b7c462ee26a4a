// Fuzz target: the command-script engine the desktop programs share, on a script of its own.
// Beyond "no crash": the words of every line, written back (quoted where they need it), split to
// the same words; and a script that stops names the line in its error as "FILE:LINE: ".
#include "scratch_folder.h"
#include "script_engine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using desktop::fuzz::require;

std::string writtenBack(const desktop::Words& words) {
    std::string line;
    for (const std::string& word : words) {
        const bool plain = !word.empty() && word[0] != '"' && word.find_first_of(" \t") == std::string::npos;
        line += (plain ? word : "\"" + word + "\"") + " ";
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        const auto words = desktop::splitWords(line);
        if (!words)
            continue;
        const auto again = desktop::splitWords(writtenBack(*words));
        require(again && *again == *words, "words written back split to the same words");
    }

    std::ostringstream out, err;
    desktop::ScriptEngine engine(out, err);
    std::size_t ran = 0;
    engine.add("echo", {"echo WORD...", 1, 2, [&](const desktop::Words& args) {
                            out << args.front() << '\n';
                            ++ran;
                            return args.front() != "no";
                        }});
    engine.add("fail",
               {"fail", 0, 0, [](const desktop::Words&) -> bool { throw desktop::ScriptError("failed"); }});
    std::istringstream in(script);
    const int status = engine.run(in, "fuzz");
    require(status == 0 || status == 1, "exit status 0 or 1");
    require((status == 1) == err.str().starts_with("fuzz:"), "an error, and only an error, names its line");
    return 0;
}
