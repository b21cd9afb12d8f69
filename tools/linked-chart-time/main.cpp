// linked-chart-time: how long the linked chart takes from "Prop - Motor" to its curves, on the
// display the program is given (scripts/linked-chart-time.sh runs it under Xvfb and openbox).
//
//   linked-chart-time [RUNS] [classic|momentum]
//
// Makes the program's windows as the program does, shows the main window and the motor window,
// then RUNS times: triggers the motor window's Options > Prop - Motor as a click would (the
// gearing window opens, the chart opens beside the motor chart, waits until it is on screen,
// sweeps and draws), lets the paint through, times it, and closes the chart again. Prints each
// time and the median in milliseconds, and the samples drawn.

#include "platform/QtServices.h"
#include "ui/Application.h"
#include "ui/Windows.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/skyvane1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMainWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

QAction* Item(QMainWindow* window, const char* name)
{
    auto* action = window->findChild<QAction*>(name);
    if (!action) {
        std::fprintf(stderr, "linked-chart-time: no menu item %s\n", name);
        std::exit(1);
    }
    return action;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const bool momentum = !(argc > 2 && std::strcmp(argv[2], "classic") == 0);

    skyvane::platform::QtServices services;
    skyvane::ui::Application program(services);
    program.Start();
    Settle(500);
    skyvane::ui::Windows& w = program.Windows;
    QAction* theory = Item(w.Main->window(), "MomentumTheory");
    if (theory->isChecked() != momentum)
        theory->trigger();
    Item(w.Main->window(), "Electrics")->trigger();
    Settle(300);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        Item(w.Motor->window(), "PropMotor1")->trigger();
        QApplication::processEvents(); // the paint of the curves
        QApplication::sync();
        const double ms = clock.nsecsElapsed() * 1e-6;
        times.push_back(ms);
        std::printf("run %d: %.1f ms, %d samples\n", run + 1, ms, w.LinkedChart->Samples.Count);
        w.LinkedChart->window()->close();
        Settle(200);
    }
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    const double median =
        times.size() % 2 ? times[middle] : 0.5 * (times[middle - 1] + times[middle]);
    std::printf("median %.1f ms (%s model)\n", median, momentum ? "momentum" : "classic");
    return 0;
}
