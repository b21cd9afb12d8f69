#include "ui/Application.h"

#include "platform/Help.h"
#include "ui/drive/Battery.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/skyvane1.h"
#include "ui/skyvane4.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTabWidget>

namespace skyvane::ui {

Application::Application(platform::Services& services) : Platform(services)
{
    Platform.Title = "Skyvane";
    QApplication::setApplicationName(Platform.Title);
    Platform.HelpFilePath = platform::DefaultHelpFilePath();
    Platform.Quit = [] { QApplication::quit(); };

    // The order of the table in Windows.h: a creation handler may use only windows made before.
    Create(&Windows::Main, Model, Windows);
    Create(&Windows::Motor, Model, Windows);
    Create(&Windows::About);
    Create(&Windows::Battery, Model, Windows); // after the gearing window's place
}

Application::~Application()
{
    while (!forms_.empty())
        forms_.pop_back(); // the last made goes first: no window outlives one it uses
}

void Application::Start()
{
    Windows.Main->Show();
}

bool Application::GrabWindows(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDir into(folder);
    TForm1* main = Windows.Main;
    Start();
    QApplication::setActiveWindow(main->window());
    QApplication::processEvents();
    bool saved = true;
    for (int tab = 0; tab < main->PageControl1->count(); ++tab) {
        main->PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QString name = QString("Form1-%1.png").arg(main->PageControl1->tabText(tab));
        saved &= main->window()->grab().save(into.filePath(name));
    }
    main->PageControl1->setCurrentIndex(0);
    saved &= main->window()->grab().save(into.filePath("Form1.png"));
    for (const auto& form : forms_) {
        if (form.get() == main)
            continue;
        form->Show();
        QApplication::processEvents();
        saved &= form->window()->grab().save(into.filePath(form->window()->objectName() + ".png"));
    }
    platform::HelpViewer help;
    QString error;
    saved &= help.ShowKeyword(Platform.HelpFilePath, "contents", &error);
    QApplication::processEvents();
    saved &= help.grab().save(into.filePath("Help.png"));
    return saved;
}

} // namespace skyvane::ui
