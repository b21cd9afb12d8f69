#pragma once
// A fresh program for each test of the measured blade, the measured-data chart and the propeller
// library, with the measured files of tests/data and the command line to check figures against.

#include "../JsonText.h"
#include "ChartChecks.h"
#include "cli/Commands.h"
#include "ui/charts/MeasuredChart.h"
#include "ui/measured/PropellerLibrary.h"
#include "ui/skyvane3.h"

#include <sstream>
#include <string>
#include <vector>

namespace skyvane::testing {

inline QString Measured(const char* name)
{
    return QString(SKYVANE_TEST_DATA "/measured/") + name;
}

inline QString Library(const char* name = "")
{
    return QString(SKYVANE_TEST_DATA "/library/") + name;
}

class MeasuredWindows : public ChartWindows {
  protected:
    void SetUp() override
    {
        ChartWindows::SetUp();
        blade = app->Windows.Blade;
        measured = app->Windows.Measured;
        library = app->Windows.Library;
        p = &app->Model.Propeller;
    }
    void Start()
    {
        app->Start();
        Activate(main->window());
    }
    // The same program started again with the settings of this run.
    void StartAgain()
    {
        app.reset();
        services.Messages.clear();
        SetUp();
        Start();
    }

    // skyvane-cli with these arguments: its standard output.
    static std::string Cli(const std::vector<std::string>& args)
    {
        std::ostringstream out;
        EXPECT_EQ(cli::Run(args, out), 0);
        return out.str();
    }

    QString MainText(const char* edit) { return Find<QLineEdit>(main->window(), edit)->text(); }
    void MainType(const char* edit, const QString& text)
    {
        Paste(Find<QLineEdit>(main->window(), edit), text);
        main->Edit9->widget()->setFocus(); // and leave the box
    }
    // File > Open Blade Geometry..., answered with `path`.
    void OpenBlade(const QString& path)
    {
        services.FileAnswers = {path};
        Find<QAction>(main->window(), "OpenBladeGeometry1")->trigger();
        QApplication::processEvents();
    }

    ui::TForm3* blade = nullptr;
    ui::MeasuredChart* measured = nullptr;
    ui::PropellerLibrary* library = nullptr;
    PropellerState* p = nullptr;
};

} // namespace skyvane::testing
