// pelisa: "XPS processing tool".
//   pelisa [FILE...]              opens the window (and the spectra FILE...)
//   pelisa --script FILE          runs a command script without a window (FILE "-": standard input)
//   pelisa --run FILE [--grab PNG]
//                                runs a command script on the window's state, then shows the
//                                window (or saves a picture of it to PNG and quits)
#include "command_script.h"
#include "qcp_row_chart.h"
#include "xps_form.h"
#include "xps_readers.h"

#include <QApplication>
#include <QTimer>

#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE = "Usage: pelisa [FILE...]\n"
                              "  or:  pelisa --script FILE|- [SPECTRUM...]\n"
                              "  or:  pelisa --run FILE [--grab PNG] [SPECTRUM...]\n"
                              "  or:  pelisa --help | --version\n";

constexpr const char* HELP =
    "XPS processing tool: aligns a series of X-ray photoelectron spectra on a drifting peak.\n"
    "Every file is one measurement, one row of each section's grey image.\n"
    "\n"
    "Options:\n"
    "  FILE, SPECTRUM  spectra opened at start: CSV tables when the first name ends in .csv,\n"
    "                  VAMAS files for .vms or .npl, SDP files otherwise\n"
    "  --script FILE   run the commands of FILE (- for standard input) without a window\n"
    "  --run FILE      run the commands of FILE on the window's state, then show the window\n"
    "  --grab PNG      with --run: save a picture of the window to PNG and quit\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Files:\n"
    "  *.1             read: SDP spectra; a title line, then per section a header line (a\n"
    "                  blank, first energy, last energy, step in eV), one ignored line and\n"
    "                  one integer intensity per line\n"
    "  *.csv           read: integer tables, one spectrum per row\n"
    "  *.vms, *.npl    read: VAMAS (ISO 14976) files; each region is a section, each block\n"
    "                  of it a row\n"
    "  *.vms           written by \"Save as VAMAS...\" (save-vamas): the shown series\n"
    "  XPS<n>_<first>-<last>.txt  written by \"SAVE as text files\": the table of section n\n"
    "  XPS<n>_<row>.uni  written by \"SAVE for an Unifit\": one file per section and row\n"
    "  XPS.bmp         written by \"SAVE bitmap file\": the image of the shown section\n"
    "  The files written go to the folder of the opened spectra, the VAMAS file where chosen.\n"
    "\n"
    "Examples:\n"
    "  pelisa --script align.txt  runs the commands of align.txt without a window, for\n"
    "                             instance \"open a.1 b.1\", \"pick 2 4\", \"straight\" and\n"
    "                             \"save-text\", one to a line\n";

int runScriptFile(const std::string& name, pelisa::XpsSession& session) {
    if (name == "-")
        return pelisa::runScript(std::cin, "-", session, std::cout, std::cerr, pelisa::writeSectionImageView,
                                 pelisa::writeRowChartPicture);
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot open script " << name << '\n';
        return 1;
    }
    return pelisa::runScript(in, name, session, std::cout, std::cerr, pelisa::writeSectionImageView,
                             pelisa::writeRowChartPicture);
}

struct Arguments {
    std::map<std::string, std::string> options; // "--name" -> VALUE
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

// Options of the form "--name VALUE", --help and --version; other arguments starting with one
// '-' (Qt's own "-platform ...") pass. Words that are neither are the files to open, unless
// they are the values of Qt's options: those are taken from what QApplication leaves over.
// Returns the error of a wrong option, empty when all are right.
std::string parseArguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else if (arg == "--script" || arg == "--run" || arg == "--grab") {
            if (i + 1 >= argc)
                return arg + " needs a FILE";
            a.options[arg] = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return "unknown option '" + arg + "'";
        } else if (arg.rfind("-", 0) != 0) {
            a.files.push_back(arg);
        }
    }
    return "";
}

std::vector<std::string> filesLeftByQt(const QStringList& arguments) {
    std::vector<std::string> files;
    for (int i = 1; i < arguments.size(); ++i) {
        const std::string arg = arguments[i].toStdString();
        if (arg == "--script" || arg == "--run" || arg == "--grab")
            ++i;
        else if (arg.rfind("-", 0) != 0)
            files.push_back(arg);
    }
    return files;
}

QStringList toQStrings(const std::vector<std::string>& files) {
    QStringList list;
    for (const std::string& f : files)
        list << QString::fromStdString(f);
    return list;
}

// The spectra named on the command line are opened into the session before its script runs.
bool openStartFiles(const std::vector<std::string>& files, pelisa::XpsSession& session) {
    if (files.empty())
        return true;
    try {
        session.open(files, pelisa::formatOfPath(files.front()));
    } catch (const std::exception& e) {
        std::cerr << "pelisa: " << e.what() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (const std::string error = parseArguments(argc, argv, args); !error.empty()) {
        std::cerr << "pelisa: " << error << '\n' << USAGE << "Try 'pelisa --help' for more information.\n";
        return 2;
    }
    if (args.help) {
        std::cout << USAGE << HELP;
        return 0;
    }
    if (args.version) {
        std::cout << "pelisa " << SUITE_VERSION << '\n';
        return 0;
    }
    if (args.options.count("--script")) {
        pelisa::XpsSession session;
        if (!openStartFiles(args.files, session))
            return 1;
        return runScriptFile(args.options["--script"], session);
    }
    QApplication app(argc, argv);
    pelisa::TXPSForm form;
    const std::vector<std::string> files = filesLeftByQt(QApplication::arguments());
    if (args.options.count("--run")) {
        if (!openStartFiles(files, form.session()) ||
            runScriptFile(args.options["--run"], form.session()) != 0)
            return 1;
        form.syncFromSession();
        form.startUndoHistory();
    }
    form.show();
    // A file opened from the desktop: as if chosen in the open dialog, with its messages.
    if (!files.empty() && !args.options.count("--run"))
        form.openFiles(toQStrings(files), pelisa::formatOfPath(files.front()));
    if (args.options.count("--grab")) {
        const QString png = QString::fromStdString(args.options["--grab"]);
        QTimer::singleShot(300, &form, [&form, png] {
            form.grab().save(png);
            QApplication::quit();
        });
    }
    return app.exec();
}
