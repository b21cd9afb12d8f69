// bare-window: an empty Qt main window, the yardstick scripts/startup-time.sh measures the
// program's start-up against.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare Window");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
