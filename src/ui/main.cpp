// skyvane: the desktop program.

#include "platform/QtServices.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    const char* grabFolder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grab-windows") == 0 && i + 1 < argc)
            grabFolder = argv[++i];
        else if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("Usage: skyvane [--grab-windows FOLDER]\n\n"
                      "--grab-windows FOLDER  save a picture of every window at start-up and quit");
            return 0;
        }
    }
    if (grabFolder && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pictures need no screen
    if (!grabFolder && !HasDisplay()) {
        std::fputs("skyvane: no display. Run it under a virtual X server:\n"
                   "  xvfb-run -a build/src/skyvane\n"
                   "or save pictures of its windows:  build/src/skyvane --grab-windows shots\n",
                   stderr);
        return 1;
    }

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    if (grabFolder) {
        skyvane::platform::ScriptedServices services;
        skyvane::ui::Application skyvane(services);
        return skyvane.GrabWindows(QString::fromLocal8Bit(grabFolder)) ? 0 : 1;
    }
    skyvane::platform::QtServices services;
    skyvane::ui::Application skyvane(services);
    skyvane.Start();
    return app.exec();
}
