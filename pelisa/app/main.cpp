// pelisa: "XPS processing tool".
//   pelisa                       opens the window
//   pelisa --script FILE         runs a command script without a window (FILE "-": standard input)
//   pelisa --run FILE [--grab PNG]
//                                runs a command script on the window's state, then shows the
//                                window (or saves a picture of it to PNG and quits)
#include "command_script.h"
#include "xps_form.h"

#include <QApplication>
#include <QTimer>

#include <fstream>
#include <iostream>
#include <map>

namespace {

constexpr const char* USAGE = "usage: pelisa [--script FILE | --run FILE [--grab PNG]]\n";

int runScriptFile(const std::string& name, pelisa::XpsSession& session) {
    if (name == "-")
        return pelisa::runScript(std::cin, "-", session, std::cout, std::cerr);
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot open script " << name << '\n';
        return 1;
    }
    return pelisa::runScript(in, name, session, std::cout, std::cerr);
}

// Options of the form "--name VALUE"; other arguments (Qt's own "-platform ...") pass.
bool parseOptions(int argc, char** argv, std::map<std::string, std::string>& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0)
            continue;
        if ((arg != "--script" && arg != "--run" && arg != "--grab") || i + 1 >= argc)
            return false;
        options[arg] = argv[++i];
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << USAGE;
        return 2;
    }
    if (options.count("--script")) {
        pelisa::XpsSession session;
        return runScriptFile(options["--script"], session);
    }
    QApplication app(argc, argv);
    pelisa::TXPSForm form;
    if (options.count("--run")) {
        if (runScriptFile(options["--run"], form.session()) != 0)
            return 1;
        form.syncFromSession();
    }
    form.show();
    if (options.count("--grab")) {
        const QString png = QString::fromStdString(options["--grab"]);
        QTimer::singleShot(300, &form, [&form, png] {
            form.grab().save(png);
            QApplication::quit();
        });
    }
    return app.exec();
}
