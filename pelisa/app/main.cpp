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

namespace {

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

std::string optionValue(int argc, char** argv, const std::string& option) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == option)
            return argv[i + 1];
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (const std::string script = optionValue(argc, argv, "--script"); !script.empty()) {
        pelisa::XpsSession session;
        return runScriptFile(script, session);
    }
    QApplication app(argc, argv);
    pelisa::TXPSForm form;
    if (const std::string script = optionValue(argc, argv, "--run"); !script.empty()) {
        if (runScriptFile(script, form.session()) != 0)
            return 1;
        form.syncFromSession();
    }
    form.show();
    if (const std::string png = optionValue(argc, argv, "--grab"); !png.empty()) {
        QTimer::singleShot(300, &form, [&form, png] {
            form.grab().save(QString::fromStdString(png));
            QApplication::quit();
        });
    }
    return app.exec();
}
