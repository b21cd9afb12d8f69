#include "ui/Application.h"

#include "platform/Help.h"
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

    // Creation order: main window, motor, aerofoil data, blade, About, gearing, battery, motor
    // chart, linked chart, calibration. A creation handler may use only windows made before it.
    form1_ = std::make_unique<TForm1>(Platform, Model, Windows);
    Windows.Form1 = form1_.get();
    Platform.Dispatch([this] { form1_->FormCreate(); });
    form4_ = std::make_unique<TForm4>(Platform);
    Windows.Form4 = form4_.get();
}

Application::~Application() = default;

void Application::Start()
{
    form1_->Show();
}

bool Application::GrabWindows(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    Start();
    QApplication::setActiveWindow(form1_->window());
    QApplication::processEvents();
    bool saved = true;
    for (int tab = 0; tab < form1_->PageControl1->count(); ++tab) {
        form1_->PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        const QString name = QString("Form1-%1.png").arg(form1_->PageControl1->tabText(tab));
        saved &= form1_->window()->grab().save(QDir(folder).filePath(name));
    }
    form1_->PageControl1->setCurrentIndex(0);
    saved &= form1_->window()->grab().save(QDir(folder).filePath("Form1.png"));
    form4_->Show();
    QApplication::processEvents();
    saved &= form4_->window()->grab().save(QDir(folder).filePath("Form4.png"));
    platform::HelpViewer help;
    QString error;
    saved &= help.ShowKeyword(Platform.HelpFilePath, "contents", &error);
    QApplication::processEvents();
    saved &= help.grab().save(QDir(folder).filePath("Help.png"));
    return saved;
}

} // namespace skyvane::ui
