#include "application.h"

#include "histogram_window.h"

#include "chart_pictures.h"
#include "main_window.h"
#include "script_commands.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace vankimp {

namespace {

const char* USAGE =
    "usage: vankimp [--script FILE|-] [--multi-file] [--quiet-cone] [PARTICLE-FILE...]\n"
    "       vankimp --help | --version\n"
    "\n"
    "Analyses the particle files of the VANK simulation program: energy spectra of the particles\n"
    "flying into an angle box or a detector cone, angle spectra, a direction map and a depth\n"
    "profile, saved as CSV tables and pictures.\n"
    "\n"
    "Options:\n"
    "  --script FILE   run the commands of FILE (- for standard input) without a window\n"
    "  --multi-file    open several files at once, each read tolerantly (menu Options)\n"
    "  --quiet-cone    the cone filter skips particles without a direction silently (menu Options)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "  PARTICLE-FILE   imported at start, as File > Open... does\n"
    "\n"
    "Files read: particle lists of kven3n --particles or of VANK (text; B rows of 90 or S rows of 89\n"
    "characters).\n"
    "Files written, only where you save: CSV tables (.csv), BMP pictures (.bmp), SVG pictures (.svg),\n"
    "and the charts and the direction map as shown, with axes, as PNG (.png) or PDF (.pdf).\n"
    "\n"
    "Example:\n"
    "  printf 'open run1.txt\\nprint average-energy\\nsave-as spectrum.csv\\n' | vankimp --script -\n";

struct Arguments {
    std::optional<std::string> script;
    RunOptions options;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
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
        } else if (arg == "--multi-file") {
            a.options.multiFile = true;
        } else if (arg == "--quiet-cone") {
            a.options.quietCone = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            a.error = "unknown option " + arg;
        } else {
            a.files.push_back(arg);
        }
    }
    return a;
}

// In script mode standard error carries only the messages of the commands: Qt's own notes
// about the platform are left out, its errors are not.
void quietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << text.toStdString() << '\n';
}

int runScript(const Arguments& args) {
    std::ifstream file;
    const std::string& scriptPath = *args.script;
    if (scriptPath != "-") {
        file.open(scriptPath, std::ios::binary);
        if (!file) {
            std::cerr << "vankimp: cannot open the script " << scriptPath << '\n';
            return 1;
        }
    }
    Session session;
    session.main.options = args.options;
    if (!args.files.empty()) {
        const Outcome start = importFiles(session.main, args.files);
        for (const std::string& m : start.messages)
            std::cerr << m << '\n';
        if (start.error) {
            std::cerr << "vankimp: " << *start.error << '\n';
            return 1;
        }
    }
    ScriptPictures pictures;
    pictures.mainChart = saveMainChartPicture;
    pictures.angleChart = saveAngleChartPicture;
    pictures.mainView = saveMainChartView;
    pictures.angleView = saveAngleChartView;
    pictures.map = saveMapPicture;
    pictures.mapView = writeDirectionMapView;
    VankimpScript script(session, pictures, std::cout, std::cerr);
    return script.run(scriptPath == "-" ? std::cin : file, scriptPath);
}

} // namespace

int runVankimp(int argc, char** argv) {
    const Arguments args = parseArguments(argc, argv);
    if (!args.error.empty()) {
        std::cerr << "vankimp: " << args.error << '\n' << USAGE;
        return 2;
    }
    if (args.help) {
        std::cout << USAGE;
        return 0;
    }
    if (args.version) {
        std::cout << "vankimp " << VANKIMP_VERSION << '\n';
        return 0;
    }
    if (args.script) {
        qInstallMessageHandler(quietQtNotes);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("VANKImp");
    if (args.script)
        return runScript(args);
    TForm1 window(args.options);
    window.show();
    if (!args.files.empty()) {
        QStringList paths;
        for (const std::string& f : args.files)
            paths << QString::fromStdString(f);
        window.importPaths(paths);
    }
    return QApplication::exec();
}

} // namespace vankimp
