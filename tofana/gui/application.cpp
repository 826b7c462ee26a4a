/*
 * Starts the program from its command line, either running a command script without a window or
 * opening the main window. parseArguments sorts the arguments into options, start files and flags,
 * and runTofana handles an error, help or version before anything else. startingWorkbench fills
 * the workbench with the decimal mark, the current folder and resolved start paths. runScript then
 * attaches the picture writers to a ScriptRunner, loads the start files and runs the commands;
 * otherwise the window takes the workbench and Qt's event loop runs.
 */
#include "application.h"

#include "loading.h"
#include "main_window.h"
#include "number_text.h"
#include "paths.h"
#include "picture_export.h"
#include "script.h"
#include "text_files.h"
#include "tof_dialog.h"

#include <QApplication>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

using namespace desktop;

namespace tofana {

namespace {

// Printed under an argument error and at the head of the help text.
const char* USAGE = "Usage: tofana [--current-from-file-name] [FILE...]\n"
                    "  or:  tofana --script FILE|- [--current-from-file-name] [FILE...]\n"
                    "  or:  tofana --help | --version\n";

const char* HELP =
    "Workbench for low-energy ion scattering (LEIS) time-of-flight spectra: loads CHN spectra\n"
    "and kven3n results, converts channels to time of flight or energy, sums, subtracts,\n"
    "normalises and saves them.\n"
    "\n"
    "Options:\n"
    "  FILE                      CHN spectra loaded once at start (a later loading holds\n"
    "                            only the files chosen then); when every FILE ends in .out,\n"
    "                            KVEN out files loaded once at start\n"
    "  --script FILE             run the commands of FILE (- for standard input) without a\n"
    "                            window\n"
    "  --current-from-file-name  integer counts, proton mass, currents from the file names\n"
    "  --help                    show this help and exit\n"
    "  --version                 show the version and exit\n"
    "\n"
    "Files:\n"
    "  *.chn                     read: CHN spectra, a 32-byte header and 512 to 16384 channels\n"
    "  *.out                     read: kven3n results, the backscattered energy spectrum\n"
    "  *.out, *.json, *.csv      read by \"Add simulated spectrum...\": a simulated spectrum\n"
    "                            drawn over the measured ones (kven.out, kven3n --json, or\n"
    "                            energy in eV and counts)\n"
    "  current.txt               read: the current of each spectrum, for \"Include current\"\n"
    "  multiply.csv              read: the factors of \"Multiply\"\n"
    "  Tofana.cfg                read and written: the time-of-flight dialog's inputs, in the\n"
    "                            spectra's folder or in ~/.config/tofana/\n"
    "  KVEN0.IN, KVEN1.IN, ...   read by the LEIS map: the sputter coefficient of each\n"
    "                            spectrum, from the last line\n"
    "  *.bmp, *.svg              written by \"Save as...\": the chart or the depth profiles\n"
    "  *.png, *.pdf              written by \"Save picture...\" and \"Save view...\": a chart\n"
    "                            or the LEIS map as shown, with its axes\n"
    "  *.dat, *.csv              written by \"Save as...\": the ticked spectra or the depth\n"
    "                            profiles\n"
    "  CreationTimes.csv         written by \"Save creation time\": the start time of every\n"
    "                            spectrum\n"
    "  LEIS_map_data<n>.csv      written by the LEIS map: its values (with its bitmap)\n"
    "  *.csv                     written by \"Save points...\": a simulated spectrum's points\n"
    "                            on the shown axis\n"
    "\n"
    "Examples:\n"
    "  tofana --script series.tof  runs the commands of series.tof without a window, for\n"
    "                              instance \"open scan001.chn scan002.chn\", \"sum\" and\n"
    "                              \"save-as series.csv\", one to a line\n";

// Each error overwrites the one before, so only the last bad argument is reported.
struct Arguments {
    std::optional<std::string> script;
    RunOptions options;
    std::vector<std::string> kvenPaths; // KVEN out files opened once at start
    bool help = false;
    bool version = false;
    std::string error;
};

// Compares the last four characters case-insensitively: "scan.OUT" counts, while "out", with fewer
// than four characters, does not.
bool endsWithOut(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".out";
}

// A lone "-", an empty argument, anything not starting with '-', and everything after "--" become
// paths. "--script" takes the next argument whatever it is, so "--script -" reads standard input.
// Help and version only set flags and parsing goes on, so "--help --bogus" still ends in the
// argument error.
Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            a.options.commandLinePaths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--script") {
            if (i + 1 >= argc)
                a.error = "--script needs a FILE (or - for standard input)";
            else
                a.script = argv[++i];
        } else if (arg == "--current-from-file-name") {
            a.options.currentFromFileName = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else {
            a.error = "unknown option '" + arg + "'";
        }
    }
    // Result files of the simulator, as a file manager hands them over, are read as such (the
    // same rule as for files dropped on the window), not as CHN spectra.
    std::vector<std::string>& paths = a.options.commandLinePaths;
    // This is all or nothing: "a.chn b.out" stays two CHN paths. The swap leaves commandLinePaths
    // empty, so the KVEN files are not loaded a second time as CHN.
    if (!paths.empty() && std::all_of(paths.begin(), paths.end(), endsWithOut))
        a.kvenPaths.swap(paths);
    return a;
}

// If the current folder cannot be read, the error code leaves the folder empty, and no slash is
// added to it.
Workbench startingWorkbench(const RunOptions& options) {
    Workbench wb;
    wb.options = options;
    wb.options.userDecimal = userDecimalSeparator();
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    // The trailing slash lets a file name be appended to the folder directly.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    wb.currentFolder = folder;
    // The command-line files are held with their full paths, as the open dialog gives them.
    for (std::string& path : wb.options.commandLinePaths)
        path = resolvePath(folder, path);
    wb.tof.configPath = defaultConfigPath();
    return wb;
}

// In script mode standard error carries only the messages of the commands: Qt's own notes
// about the platform (no runtime folder, off-screen fonts) are left out, its errors are not.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Lets only critical and fatal messages through, so Qt's notes stay off standard error.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << text.toStdString() << '\n';
}

// Returns 1 if the script cannot be opened or the start files fail, otherwise the runner's result.
int runScript(const std::string& scriptPath, const std::vector<std::string>& kvenPaths, Workbench& wb) {
    std::ifstream file;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "tofana: cannot open the script " << scriptPath << '\n';
            return 1;
        }
    }
    // A script from standard input is read through std::cin; a file is opened in binary mode.
    std::istream& in = scriptPath == "-" ? std::cin : file;
    const std::string name = scriptPath == "-" ? "-" : scriptPath;
    // The writers hold wb by reference; they live only as long as the runner inside this call,
    // which wb outlives.
    const PictureWriter writer = [&wb](const std::string& path, SaveType type) {
        return writeChartPicture(wb, path, type);
    };
    ScriptRunner runner(wb, writer, std::cout, std::cerr);
    runner.setDepthPictureWriter(writeDepthChartPicture);
    runner.setMapViewWriter([&wb](const MapWindow& w, const std::string& path, int width, int height) {
        return writeMapView(wb, w, path, width, height);
    });
    runner.setViewPictureWriter(
        [&wb](const DepthWindow* depth, const std::string& path, PictureType type, int width, int height) {
            return writeChartView(wb, depth, path, type, width, height);
        });
    // The start files are loaded after the writers are attached and before any command runs, so
    // the script sees a loaded store; a failed load returns 1 without running a single command.
    if (!wb.options.commandLinePaths.empty() || !kvenPaths.empty()) {
        // The loading at start, as the window does it.
        const Outcome start =
            kvenPaths.empty() ? loadStartFiles(wb) : openChosenFiles(wb, kvenPaths, FileKind::Kven);
        // Only the last message of a failed load gets the "tofana: " prefix.
        for (std::size_t i = 0; i < start.messages.size(); ++i)
            std::cerr << (start.failed && i + 1 == start.messages.size() ? "tofana: " : "")
                      << start.messages[i] << '\n';
        if (start.failed)
            return 1;
    }
    return runner.run(in, name);
}

} // namespace

// Exit status: 2 for bad arguments, 0 for help or version, otherwise the script's result or the
// event loop's.
int runTofana(int argc, char** argv) {
    Arguments args = parseArguments(argc, argv);
    if (!args.error.empty()) {
        std::cerr << "tofana: " << args.error << '\n'
                  << USAGE << "Try 'tofana --help' for more information.\n";
        return 2;
    }
    if (args.help) {
        std::cout << USAGE << HELP;
        return 0;
    }
    if (args.version) {
        std::cout << "tofana " << SUITE_VERSION << '\n';
        return 0;
    }
    // The handler is installed before QApplication is constructed, so notes written during
    // start-up are filtered too.
    if (args.script)
        qInstallMessageHandler(quietQtNotes);
    // With no display and no platform chosen, a script run uses Qt's offscreen platform; the
    // variable must be set before QApplication is constructed, which reads it.
    if (args.script && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tofana");
    Workbench wb = startingWorkbench(args.options);
    if (args.script)
        return runScript(*args.script, args.kvenPaths, wb);
    // The window takes the workbench by move; wb is not used after this.
    TForm1 window(std::move(wb));
    window.showMaximized();
    window.FormCreate();
    // The .out files from the command line go through the window's own open path as KVEN files,
    // after FormCreate.
    if (!args.kvenPaths.empty()) {
        QStringList paths;
        for (const std::string& path : args.kvenPaths)
            paths << QString::fromStdString(path);
        window.openFiles(paths, FileKind::Kven);
    }
    return QApplication::exec();
}

} // namespace tofana
