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

const char* USAGE =
    "usage: tofana [--script FILE|-] [--current-from-file-name] [CHN-FILE...]\n"
    "  --script FILE             run the commands of FILE (- for standard input) without a window\n"
    "  --current-from-file-name  integer counts, proton mass, currents from the file names\n"
    "  CHN-FILE                  CHN spectra loaded at start and after every later choice\n";

struct Arguments {
    std::optional<std::string> script;
    RunOptions options;
    bool help = false;
    std::string error;
};

Arguments parseArguments(int argc, char** argv) {
    Arguments a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--script") {
            if (i + 1 >= argc)
                a.error = "--script needs a FILE (or - for standard input)";
            else
                a.script = argv[++i];
        } else if (arg == "--current-from-file-name") {
            a.options.currentFromFileName = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else {
            a.options.commandLinePaths.push_back(arg);
        }
    }
    return a;
}

Workbench startingWorkbench(const RunOptions& options) {
    Workbench wb;
    wb.options = options;
    wb.options.userDecimal = userDecimalSeparator();
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    wb.currentFolder = folder;
    // Later loadings append the command-line files again after the current folder has moved to
    // the chosen files: they are held with their full paths.
    for (std::string& path : wb.options.commandLinePaths)
        path = resolvePath(folder, path);
    wb.tof.configPath = defaultConfigPath();
    return wb;
}

// In script mode standard error carries only the messages of the commands: Qt's own notes
// about the platform (no runtime folder, off-screen fonts) are left out, its errors are not.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << text.toStdString() << '\n';
}

int runScript(const std::string& scriptPath, Workbench& wb) {
    std::ifstream file;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "tofana: cannot open the script " << scriptPath << '\n';
            return 1;
        }
    }
    std::istream& in = scriptPath == "-" ? std::cin : file;
    const std::string name = scriptPath == "-" ? "-" : scriptPath;
    const PictureWriter writer = [&wb](const std::string& path, SaveType type) {
        return writeChartPicture(wb, path, type);
    };
    ScriptRunner runner(wb, writer, std::cout, std::cerr);
    runner.setDepthPictureWriter(writeDepthChartPicture);
    if (!wb.options.commandLinePaths.empty()) {
        // The loading at start, as the window does it.
        const Outcome start = loadDialogPaths(wb);
        for (std::size_t i = 0; i < start.messages.size(); ++i)
            std::cerr << (start.failed && i + 1 == start.messages.size() ? "tofana: " : "")
                      << start.messages[i] << '\n';
        if (start.failed)
            return 1;
    }
    return runner.run(in, name);
}

} // namespace

int runTofana(int argc, char** argv) {
    Arguments args = parseArguments(argc, argv);
    if (args.help || !args.error.empty()) {
        if (!args.error.empty())
            std::cerr << "tofana: " << args.error << '\n';
        (args.help ? std::cout : std::cerr) << USAGE;
        return args.help ? 0 : 2;
    }
    if (args.script)
        qInstallMessageHandler(quietQtNotes);
    if (args.script && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tofana");
    Workbench wb = startingWorkbench(args.options);
    if (args.script)
        return runScript(*args.script, wb);
    TForm1 window(std::move(wb));
    window.showMaximized();
    window.FormCreate();
    return QApplication::exec();
}

} // namespace tofana
