#include "command_script.h"

#include "readouts.h"
#include "script_engine.h"
#include "undo_steps.h"
#include "xps_error.h"
#include "xps_export.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>

namespace pelisa {

namespace {

using Args = desktop::Words;

struct Command {
    const char* usage;
    std::size_t minArgs;
    std::size_t maxArgs; // SIZE_MAX for any number
    std::function<void(const Args&)> run;
};

int toInt(const std::string& word) {
    int v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size())
        throw XpsError("'" + word + "' is not a whole number");
    return v;
}

bool onOff(const std::string& word) {
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    throw XpsError("'" + word + "' is neither on nor off");
}

PeakMethod methodNamed(const std::string& word) {
    if (word == "maximum")
        return PeakMethod::Maximum;
    if (word == "stationary-point")
        return PeakMethod::StationaryPoint;
    if (word == "least-squares")
        return PeakMethod::LeastSquares;
    throw XpsError("unknown method '" + word + "' (maximum, stationary-point or least-squares)");
}

void printSections(const XpsSession& s, std::ostream& out) {
    out << "section\tEmax\tEMin\tstep\twidth\trows\tlowest\thighest\tpeak\thalf-width\tsmoothed\n";
    for (int n = 0; n < s.xps().Count(); ++n) {
        const TXPSdata& d = s.xps().Items[n];
        out << n + 1 << '\t' << formatG(d.EnergyFirst, 6) << '\t' << formatG(d.EnergyLast, 6) << '\t'
            << formatG(d.EnergyStep, 6) << '\t' << d.Width << '\t' << d.Rows << '\t' << d.Lowest << '\t'
            << d.Highest << '\t' << d.PeakColumn << '\t' << d.HalfWidth << '\t'
            << (d.DisplaysSmoothed ? "yes" : "no") << '\n';
    }
}

void printShifts(const XpsSession& s, std::ostream& out) {
    const TXPSdata& d = s.section();
    out << "row\tshift\tremainder\n";
    for (std::size_t r = 0; r < d.Shifts.size(); ++r)
        out << r << '\t' << d.Shifts[r] << '\t' << formatG(r < d.Remainders.size() ? d.Remainders[r] : 0, 6)
            << '\n';
}

void printRow(const XpsSession& s, int row, std::ostream& out) {
    const TXPSdata& d = s.section();
    if (row < 0 || row >= d.Rows)
        throw XpsError("There is no row " + std::to_string(row) + " (0 to " + std::to_string(d.Rows - 1) +
                       ")");
    const auto& values = d.Displayed()[row];
    for (int i = 0; i < d.Width; ++i)
        out << (i ? " " : "") << values[i];
    out << '\n';
}

// The window's controls as the user sees them: the section shown, the smoothing and search
// settings, whether "Straight" can be pressed, and the row in the row chart with its file.
void printWindow(const XpsSession& s, std::ostream& out) {
    const bool loaded = s.loaded();
    out << "Section: ";
    if (loaded)
        out << s.CurrentSection() << " of " << s.xps().Count() << '\n';
    else
        out << "-\n";
    out << "Smooth: " << (s.smoothDown() ? "on" : "off") << "\nSquare size: " << s.squareSize() << " ("
        << SQUARE_MIN << ".." << (loaded ? s.squareMaximum() : SQUARE_DEFAULT)
        << ")\nAll: " << (s.all() ? "on" : "off")
        << "\nMethod: " << METHOD_NAMES[static_cast<int>(s.method())]
        << "\nStraight: " << (s.straightEnabled() ? "enabled" : "disabled") << "\nRow chart: ";
    if (loaded && !s.chartRows().empty()) {
        for (std::size_t i = 0; i < s.chartRows().size(); ++i)
            out << (i ? ", " : "") << s.chartRows()[i] << ' ' << s.rowFileText(s.chartRows()[i]);
        out << '\n';
    } else {
        out << "none\n";
    }
}

void print(const XpsSession& s, const Args& a, std::ostream& out) {
    if (a[0] == "window" && a.size() == 1)
        return printWindow(s, out);
    if (!s.loaded())
        throw XpsError("No spectra loaded");
    if (a[0] == "sections" && a.size() == 1)
        printSections(s, out);
    else if (a[0] == "shifts" && a.size() == 1)
        printShifts(s, out);
    else if (a[0] == "row" && a.size() == 2)
        printRow(s, toInt(a[1]), out);
    else if (a[0] == "blocks" && a.size() == 1) {
        if (s.vamas().empty())
            throw XpsError("The series was not read from VAMAS files: it has no blocks");
        printVamasBlocks(s.vamas(), s.CurrentSection() - 1, out);
    } else
        throw XpsError("usage: print sections | print shifts | print row ROW | print blocks | print window");
}

void requireColumn(const XpsSession& s, int column) {
    if (!s.loaded())
        throw XpsError("No spectra loaded");
    const int width = s.section().Width;
    if (column < 0 || column >= width)
        throw XpsError("There is no column " + std::to_string(column) + " (0 to " +
                       std::to_string(width - 1) + ")");
}

// A picture size of a command: whole pixels from 16 to 10000.
int pictureSide(const std::string& word) {
    const int n = toInt(word);
    if (n < 16 || n > 10000)
        throw XpsError("A picture size must lie between 16 and 10000 pixels, not " + word);
    return n;
}

std::map<std::string, Command> commandTable(XpsSession& s, SessionUndo& undo, std::ostream& out,
                                            const ImageViewWriter& imageView,
                                            const ImageViewWriter& rowChart) {
    constexpr std::size_t ANY = SIZE_MAX;
    // Scripts may be written with '\\' between folders; they are read as '/'.
    auto openAs = [&s](std::optional<InputFormat> format) {
        return [&s, format](const Args& a) {
            Args paths = a;
            for (std::string& path : paths)
                std::replace(path.begin(), path.end(), '\\', '/');
            s.open(paths, format.value_or(formatOfPath(paths.front())));
        };
    };
    return {
        {"open", {"open FILE...", 1, ANY, openAs(std::nullopt)}},
        {"open-sdp", {"open-sdp FILE...", 1, ANY, openAs(InputFormat::Sdp)}},
        {"open-csv", {"open-csv FILE...", 1, ANY, openAs(InputFormat::Csv)}},
        {"open-vamas", {"open-vamas FILE...", 1, ANY, openAs(InputFormat::Vamas)}},
        {"section", {"section N", 1, 1, [&s](const Args& a) { s.showSection(toInt(a[0])); }}},
        {"smooth", {"smooth on|off", 1, 1, [&s](const Args& a) { s.setSmooth(onOff(a[0])); }}},
        {"square-size", {"square-size N", 1, 1, [&s](const Args& a) { s.setSquareSize(toInt(a[0])); }}},
        {"all", {"all on|off", 1, 1, [&s](const Args& a) { s.setAll(onOff(a[0])); }}},
        {"method",
         {"method maximum|stationary-point|least-squares", 1, 1,
          [&s](const Args& a) { s.setMethod(methodNamed(a[0])); }}},
        {"pick",
         {"pick PEAK-COLUMN EDGE-COLUMN", 2, 2,
          [&s](const Args& a) {
              const int peak = toInt(a[0]), edge = toInt(a[1]);
              requireColumn(s, peak);
              requireColumn(s, edge);
              s.pickColumn(peak);
              s.pickColumn(edge);
          }}},
        {"straight", {"straight", 0, 0, [&s](const Args&) { s.straight(); }}},
        {"mark-row", {"mark-row ROW", 1, 1, [&s](const Args& a) { s.markRow(toInt(a[0])); }}},
        {"overlay-rows",
         {"overlay-rows on|off", 1, 1, [&s](const Args& a) { s.setOverlayRows(onOff(a[0])); }}},
        {"save-text", {"save-text", 0, 0, [&s](const Args&) { s.saveTextFiles(); }}},
        {"save-unifit", {"save-unifit", 0, 0, [&s](const Args&) { s.saveUnifit(); }}},
        {"save-bitmap", {"save-bitmap", 0, 0, [&s](const Args&) { s.saveBitmap(); }}},
        {"save-vamas",
         {"save-vamas FILE", 1, 1,
          [&s](const Args& a) {
              std::string path = a[0];
              std::replace(path.begin(), path.end(), '\\', '/');
              s.saveVamas(path);
          }}},
        {"print",
         {"print sections | print shifts | print row ROW | print blocks | print window | print undo", 1, 2,
          [&s, &undo, &out](const Args& a) {
              if (a[0] == "undo" && a.size() == 1)
                  return desktop::printUndoSteps(out, undo.history().undoNames(), undo.history().redoNames());
              print(s, a, out);
          }}},
        {"undo",
         {"undo", 0, 0,
          [&s, &undo](const Args&) {
              if (!undo.undo(s))
                  throw XpsError(desktop::NOTHING_TO_UNDO);
          }}},
        {"redo",
         {"redo", 0, 0,
          [&s, &undo](const Args&) {
              if (!undo.redo(s))
                  throw XpsError(desktop::NOTHING_TO_REDO);
          }}},
        // The section image with axes and grey-scale bar, 800 x 600 pixels unless a size is given.
        {"save-image-view",
         {"save-image-view FILE.png|FILE.pdf [WIDTH HEIGHT]", 1, 3,
          [&s, &imageView](const Args& a) {
              if (a.size() == 2)
                  throw XpsError("usage: save-image-view FILE.png|FILE.pdf [WIDTH HEIGHT]");
              std::string path = a[0];
              std::replace(path.begin(), path.end(), '\\', '/');
              std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : "";
              for (char& c : extension)
                  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
              if (extension != ".png" && extension != ".pdf")
                  throw XpsError("\"" + a[0] + "\" is not a .png or .pdf file name");
              const int width = a.size() == 3 ? pictureSide(a[1]) : 800;
              const int height = a.size() == 3 ? pictureSide(a[2]) : 600;
              if (!imageView)
                  throw XpsError("Pictures of the image view cannot be drawn here");
              imageView(s, path, width, height);
          }}},
        // The row chart of the marked rows, 800 x 300 pixels unless a size is given.
        {"save-row-chart",
         {"save-row-chart FILE.png|FILE.pdf|FILE.svg|FILE.bmp [WIDTH HEIGHT]", 1, 3,
          [&s, &rowChart](const Args& a) {
              if (a.size() == 2)
                  throw XpsError("usage: save-row-chart FILE.png|FILE.pdf|FILE.svg|FILE.bmp [WIDTH HEIGHT]");
              if (!s.loaded())
                  throw XpsError("No spectra loaded");
              std::string path = a[0];
              std::replace(path.begin(), path.end(), '\\', '/');
              const int width = a.size() == 3 ? pictureSide(a[1]) : 800;
              const int height = a.size() == 3 ? pictureSide(a[2]) : 300;
              if (!rowChart)
                  throw XpsError("Pictures of the row chart cannot be drawn here");
              rowChart(s, path, width, height);
          }}},
    };
}

} // namespace

int runScript(std::istream& script, const std::string& scriptName, XpsSession& session, std::ostream& out,
              std::ostream& err, const ImageViewWriter& imageView, const ImageViewWriter& rowChart) {
    // Messages go to `err` during the run; the session's own receiver comes back afterwards.
    struct NotifyScope {
        XpsSession& session;
        Notify saved;
        ~NotifyScope() { session.setNotify(std::move(saved)); }
    } scope{session, session.notify()};
    session.setNotify([&err](const std::string& text) { err << text << '\n'; });
    desktop::ScriptEngine engine(out, err, desktop::ScriptTexts{"unterminated quote"});
    // Every command that changes the series becomes a step that `undo` takes back.
    SessionUndo undo;
    undo.start(session);
    for (auto& [name, command] : commandTable(session, undo, out, imageView, rowChart))
        engine.add(name, desktop::ScriptCommand{command.usage, command.minArgs, command.maxArgs,
                                                [&session, &undo, step = stepOfCommand(name),
                                                 run = std::move(command.run)](const Args& a) {
                                                    run(a);
                                                    undo.settle(session, step);
                                                    return true;
                                                }});
    return engine.run(script, scriptName);
}

} // namespace pelisa
