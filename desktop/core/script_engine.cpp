#include "script_engine.h"

#include "vector_state.h"

#include <istream>
#include <ostream>

namespace desktop {

std::optional<Words> splitWords(const std::string& line) {
    Words words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return words;
        std::string word;
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
}

ScriptEngine::ScriptEngine(std::ostream& out, std::ostream& err, ScriptTexts texts)
    : out_(out), err_(err), texts_(std::move(texts)) {}

void ScriptEngine::add(const std::string& name, ScriptCommand command) {
    commands_[name] = std::move(command);
}

int ScriptEngine::run(std::istream& in, const std::string& fileName) {
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        // A UTF-8 byte order mark that some editors put at the start is no part of the command.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        if (!runLine(line, fileName + ":" + std::to_string(number)))
            return 1;
        if (stopped_)
            break;
    }
    return 0;
}

static bool isBlankOrComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    return first == std::string::npos || line[first] == '#';
}

bool ScriptEngine::runLine(const std::string& rawLine, const std::string& where) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (isBlankOrComment(line))
        return true;
    try {
        // A NUL byte would cut a file name short where the system reads it, so that a command
        // could act on another file than the one written; a script is plain text.
        if (line.find('\0') != std::string::npos)
            throw ScriptError(texts_.nulByte);
        const auto words = splitWords(line);
        if (!words)
            throw ScriptError(texts_.unclosedQuote);
        execute(*words);
        out_.flush();
        return true;
    } catch (const std::exception& e) {
        out_.flush();
        err_ << where << ": " << e.what() << '\n';
        return false;
    }
}

void ScriptEngine::execute(const Words& words) {
    const auto command = commands_.find(words.front());
    if (command == commands_.end())
        throw ScriptError("unknown command '" + words.front() + "'");
    const ScriptCommand& c = command->second;
    const Words args(words.begin() + 1, words.end());
    // Every command computes at the speed of a fresh program, whatever ran before it.
    cleanVectorState();
    if (args.size() < c.minArgs || args.size() > c.maxArgs)
        throw ScriptError("usage: " + c.usage);
    bool fits = false;
    try {
        fits = c.run(args);
    } catch (...) {
        if (after_)
            after_(words.front());
        throw;
    }
    if (after_)
        after_(words.front());
    if (!fits)
        throw ScriptError("usage: " + c.usage);
}

} // namespace desktop
