// skyvane: the desktop program.

#include "platform/QtServices.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/measured/PropellerLibrary.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

// A set QT_QPA_PLATFORM counts as a display, because Qt then uses the platform plugin it names
// rather than looking for a screen.
bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    const char* grabFolder = nullptr;
    // The first pass reads raw argv before QApplication exists, so the environment can still be
    // set. Unknown words are not rejected here, since Qt's own options are still in argv.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grab-windows") == 0) {
            // "--grab-windows" as the last word has no folder: exit code 2, the same as for an
            // unknown argument.
            if (i + 1 == argc) {
                std::fputs("skyvane: --grab-windows needs a FOLDER (try --help)\n", stderr);
                return 2;
            }
            grabFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            const QCoreApplication core(argc, argv); // knows where the program is
            std::printf("Usage: skyvane [--grab-windows FOLDER]\n\n"
                        "--grab-windows FOLDER  save a picture of every window at start-up and "
                        "quit\n\nThe propeller library's examples: %s\n",
                        qUtf8Printable(skyvane::ui::ExamplePropellersFolder()));
            // --help exits at once, before any later argument is checked.
            return 0;
        }
    }
    // This must come before QApplication is made, and a platform the user chose is kept.
    if (grabFolder && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // pictures need no screen
    if (!grabFolder && !HasDisplay()) {
        std::fputs("skyvane: no display. Run it under a virtual X server:\n"
                   "  xvfb-run -a build/src/skyvane\n"
                   "or save pictures of its windows:  build/src/skyvane --grab-windows shots\n",
                   stderr);
        return 1;
    }

    // QApplication updates argc and argv in place.
    QApplication app(argc, argv);
    // Qt has taken out the options it knows (-platform, -style, ...); what is left must be ours.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grab-windows") == 0) {
            // Skips the folder already read in the first pass.
            ++i;
            continue;
        }
        std::fprintf(stderr, "skyvane: unknown argument '%s' (try --help)\n", argv[i]);
        return 2;
    }
    // Default QLocale objects then write and read numbers the C way, with a point for decimals,
    // whatever the system locale.
    QLocale::setDefault(QLocale::c());
    if (grabFolder) {
        // Grabbing uses the scripted services and returns without entering the event loop: 1 if
        // GrabWindows fails, otherwise 0.
        skyvane::platform::ScriptedServices services;
        skyvane::ui::Application skyvane(services);
        if (!skyvane.GrabWindows(QString::fromLocal8Bit(grabFolder))) {
            std::fprintf(stderr, "skyvane: cannot save the pictures in '%s'\n", grabFolder);
            return 1;
        }
        return 0;
    }
    skyvane::platform::QtServices services;
    // The window manager puts the main window on screen while the hidden windows are made.
    skyvane::ui::Application skyvane(services, skyvane::ui::Application::Making::AfterMainShows);
    skyvane.Start();
    // The exit code is the event loop's.
    return app.exec();
}
