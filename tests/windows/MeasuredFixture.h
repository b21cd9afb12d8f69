#pragma once
// A fresh program for each test of the measured blade, the measured-data chart and the propeller
// library, with the measured files of tests/data and the command line to check figures against.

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

// The value after "key": in a JSON text as written, its first occurrence from `from` on.
inline std::string JsonValue(const std::string& json, const std::string& key,
                             std::string::size_type from = 0)
{
    const auto at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos)
        return "missing";
    const auto start = at + key.size() + 4;
    return json.substr(start, json.find_first_of(",}", start) - start);
}

inline double JsonNumber(const std::string& json, const std::string& key,
                         std::string::size_type from = 0)
{
    return std::stod(JsonValue(json, key, from));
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
