// The command-script engine: words, quotes, comments, line ends, the byte order mark, the
// usage and unknown-command errors, "FILE:LINE: text" and the exit status.
#include "script_engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using namespace desktop;
using namespace std::string_literals;

namespace {

struct ScriptRun {
    int status;
    std::string out, err;
};

// An engine with "echo WORD..." (prints its words), "fail TEXT" (ends as an error),
// "pair A B" (exactly two words, else the usage text) and "stop" (ends the script).
ScriptRun runScript(const std::string& text, ScriptTexts texts = {}) {
    std::istringstream in(text);
    std::ostringstream out, err;
    ScriptEngine engine(out, err, std::move(texts));
    engine.add("echo", {"echo WORD...", 1, ANY_COUNT, [&out](const Words& a) {
                            for (const std::string& w : a)
                                out << '[' << w << ']';
                            out << '\n';
                            return true;
                        }});
    engine.add("fail", {"fail TEXT", 1, 1, [](const Words& a) -> bool { throw ScriptError(a[0]); }});
    engine.add("pair", {"pair A B", 0, ANY_COUNT, [](const Words& a) { return a.size() == 2; }});
    engine.add("stop", {"stop", 0, 0, [&engine](const Words&) {
                            engine.stop();
                            return true;
                        }});
    const int status = engine.run(in, "job.txt");
    return {status, out.str(), err.str()};
}

} // namespace

TEST(ScriptEngine, WordsInQuotesKeepTheirBlanks) {
    EXPECT_EQ(splitWords("  open \"my file.chn\"\tb.chn "),
              (std::vector<std::string>{"open", "my file.chn", "b.chn"}));
    EXPECT_EQ(splitWords("save-as \"\""), (std::vector<std::string>{"save-as", ""}));
    EXPECT_FALSE(splitWords("open \"x"));
}

TEST(ScriptEngine, ByteOrderMarkCommentsBlankLinesAndCrLfAreNoCommands) {
    const ScriptRun r =
        runScript("\xEF\xBB\xBF# first line\r\n\r\n   \t\r\n  # indented comment\r\necho a \"b c\"\r\n"
                  "echo last");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "[a][b c]\n[last]\n");
    EXPECT_EQ(r.err, "");
}

TEST(ScriptEngine, AnErrorNamesFileAndLineAndStopsTheScript) {
    const struct {
        std::string script, err;
    } cases[] = {
        {"echo a\nfail \"no such file\"\necho b\n", "job.txt:2: no such file\n"},
        {"\nfrobnicate\necho b\n", "job.txt:2: unknown command 'frobnicate'\n"},
        {"echo\n", "job.txt:1: usage: echo WORD...\n"},
        {"fail a b\n", "job.txt:1: usage: fail TEXT\n"},
        {"pair a\n", "job.txt:1: usage: pair A B\n"},
        {"echo \"a\n", "job.txt:1: a double quote is not closed\n"},
        {"echo a\necho s002.chn\0o/x.chn\necho b\n"s,
         "job.txt:2: the line holds a NUL byte (a script is plain text)\n"},
    };
    for (const auto& c : cases) {
        const ScriptRun r = runScript(c.script);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
        EXPECT_EQ(r.out.find("[b]"), std::string::npos) << c.script;
    }
    EXPECT_EQ(runScript("echo \"a\n", ScriptTexts{"unterminated quote"}).err,
              "job.txt:1: unterminated quote\n");
}

TEST(ScriptEngine, ACommandThatStopsTheScriptEndsItWithStatusZero) {
    const ScriptRun r = runScript("echo a\nstop\necho b\nfail never\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "[a]\n");
    EXPECT_EQ(r.err, "");
}

// The place a program records its undo steps: after every command that ran, also one that
// ended as an error, but not after a line the engine refused before running it.
TEST(ScriptEngine, TheAfterCommandHookSeesEveryCommandThatRan) {
    const struct {
        const char* line;
        bool ok;
        const char* seen;
    } cases[] = {{"echo a", true, "echo"},
                 {"fail oops", false, "fail"},
                 {"pair one", false, "pair"}, // ran, then its arguments did not fit
                 {"echo", false, ""},         // too few words: never ran
                 {"nothing", false, ""}};
    for (const auto& c : cases) {
        std::ostringstream out, err;
        ScriptEngine engine(out, err);
        engine.add("echo", {"echo WORD...", 1, ANY_COUNT, [](const Words&) { return true; }});
        engine.add("fail", {"fail TEXT", 1, 1, [](const Words& a) -> bool { throw ScriptError(a[0]); }});
        engine.add("pair", {"pair A B", 0, ANY_COUNT, [](const Words& a) { return a.size() == 2; }});
        std::string seen;
        engine.setAfterCommand([&seen](const std::string& name) { seen += name; });
        EXPECT_EQ(engine.runLine(c.line, "job.txt:1"), c.ok) << c.line;
        EXPECT_EQ(seen, c.seen) << c.line;
    }
}
