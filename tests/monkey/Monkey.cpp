// The monkey: seeded random user events through the program's own windows, offscreen, with every
// dialog answered at random. It opens the windows from their menus, toggles Momentum Theory, and
// clicks, double-clicks and types (digits, letters, '-', '.', 'e', Tab, Return, Space, arrows,
// Escape, ...) into whatever control is there. It fails on a crash, a sanitizer's report, a hang
// (no event processed for --hang seconds), a fault that escapes the message box, and a chain of
// handlers that never settles; the seed and the last events are printed, and the same seed and
// count replay the run exactly.
//
//   skyvane_monkey [--seed N] [--events N] [--hang SECONDS] [--log]

#include "Watch.h"
#include "drive/MathsE.h"
#include "files/DataFiles.h"
#include "platform/ScriptedServices.h"
#include "ui/Application.h"
#include "ui/skyvane1.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace skyvane;

namespace {

// ---- The run's settings and its random choices

struct Settings {
    unsigned long long Seed = 1;
    long Events = 3000;
    int HangSeconds = 5;
    bool Log = false;
};

class Dice {
  public:
    explicit Dice(unsigned long long seed) : engine_(seed) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> const T& Of(const std::vector<T>& items)
    {
        return items[Below(int(items.size()))];
    }

  private:
    std::mt19937_64 engine_;
};

// ---- Files the dialogs answer with

// What a person might pick in a file dialog: good files of each kind, damaged ones, files of the
// wrong kind, a folder, a named pipe, devices, links, a very long name and names that do not
// exist yet. Saving only ever lands inside the run's own folder.
class FilePool {
  public:
    FilePool(Dice& dice) : dice_(dice)
    {
        const MotorState m = StartMotorState();
        const CircuitState c = StartCircuitState();
        Write("start.pd", EncodePropeller({}));
        Write("start.md", EncodeMotor(MotorRecordOf(m, c)));
        Write("start.bd", EncodeBattery({6, 1.2, 0, 0}));
        for (const auto& [name, size] : {std::pair{"noise.pd", 48},
                                         {"noise.md", 54},
                                         {"noise.bd", 24},
                                         {"noise-more.md", 54}}) {
            Bytes bytes(static_cast<std::size_t>(size));
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(dice_.Below(256));
            Write(name, bytes);
        }
        Write("short.md", Bytes(10, 0x81));
        Write("zeros.md", Bytes(54, 0));
        Write("empty", {});
        Write(std::string(240, 'n') + ".md", EncodeMotor(MotorRecordOf(m, c)));
        Write("linked.md", EncodeMotor(MotorRecordOf(m, c)));
        ::link(Path("linked.md").c_str(), Path("linked-too.md").c_str());
        ::symlink("start.md", Path("link.md").c_str());
        QDir(dir_.path()).mkdir("folder");
        ::mkfifo(Path("pipe").c_str(), 0600);
        opens_ = {"start.pd", "start.md", "start.bd",      "noise.pd",
                  "noise.md", "noise.bd", "noise-more.md", "short.md",
                  "zeros.md", "empty",    "linked.md",     "link.md",
                  "folder",   "pipe",     "missing.md",    std::string(240, 'n') + ".md"};
        saves_ = {"saved.pd", "saved.md", "saved.bd", "start.md",    "linked.md",
                  "link.md",  "folder",   "pipe",     "picture.bmp", std::string(250, 's') + ".md"};
    }

    std::optional<QString> Open()
    {
        if (dice_.Chance(15))
            return std::nullopt; // cancelled
        if (dice_.Chance(5))
            return QString(dice_.Chance(50) ? "/dev/zero" : "/dev/null");
        return Answer(dice_.Of(opens_));
    }

    std::optional<QString> Save()
    {
        if (dice_.Chance(20))
            return std::nullopt;
        return Answer(dice_.Of(saves_));
    }

  private:
    std::string Path(const std::string& name) const
    {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    void Write(const std::string& name, const Bytes& bytes)
    {
        QFile file(QString::fromStdString(Path(name)));
        if (!file.open(QIODevice::WriteOnly))
            monkey::Fail("cannot make the test file " + name);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    // A save may have put a plain file where the pipe or the folder was; they come back, so
    // every answer stays what it says.
    QString Answer(const std::string& name)
    {
        const std::string path = Path(name);
        struct stat s {};
        if (name == "pipe" && (::lstat(path.c_str(), &s) != 0 || !S_ISFIFO(s.st_mode))) {
            ::unlink(path.c_str());
            ::mkfifo(path.c_str(), 0600);
        }
        if (name == "folder" && (::lstat(path.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))) {
            ::unlink(path.c_str());
            ::mkdir(path.c_str(), 0700);
        }
        return QString::fromStdString(path);
    }

    Dice& dice_;
    QTemporaryDir dir_;
    std::vector<std::string> opens_, saves_;
};

// ---- Dialogs answered at random

class MonkeyServices : public platform::ScriptedServices {
  public:
    MonkeyServices(Dice& dice, FilePool& files) : dice_(dice), files_(files)
    {
        PageSize = QSize(480, 660); // a printed page, small enough to print often
    }

    void Message(QWidget* parent, const QString& title, const QString& text) override
    {
        ScriptedServices::Message(parent, title, text);
        Messages.clear();
        ++Shown[text.toStdString()];
        // The net in the boxes: a chain of handlers that would never have settled.
        if (text.contains("kept changing itself"))
            monkey::Fail("a chain of handlers that never settles: " + text.toStdString());
    }
    std::optional<QString> OpenFile(QWidget* parent, const platform::FileDialogSpec& d) override
    {
        FileAnswers.push_back(files_.Open());
        ++Dialogs;
        return ScriptedServices::OpenFile(parent, d);
    }
    std::optional<QString> SaveFile(QWidget* parent, const platform::FileDialogSpec& d) override
    {
        FileAnswers.push_back(files_.Save());
        ++Dialogs;
        return ScriptedServices::SaveFile(parent, d);
    }
    bool Confirm(QWidget* parent, const QString& title, const QString& question) override
    {
        ConfirmAnswers.push_back(dice_.Chance(50));
        ++Dialogs;
        const bool yes = ScriptedServices::Confirm(parent, title, question);
        Questions.clear();
        return yes;
    }
    bool Print(QWidget* parent, const platform::PrintRender& render) override
    {
        PrintAnswers.push_back(dice_.Chance(50));
        ++Dialogs;
        const bool printed = ScriptedServices::Print(parent, render);
        Printed.clear();
        return printed;
    }

    std::map<std::string, long> Shown; // message texts and how often each came
    long Dialogs = 0;

  private:
    Dice& dice_;
    FilePool& files_;
};

// ---- The application: every event is a heartbeat, and no fault may reach Qt's loop

class MonkeyApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        monkey::Heartbeat();
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            monkey::Fail(std::string("a fault escaped the message box: ") + e.what());
        } catch (...) {
            monkey::Fail("an unknown fault escaped the message box");
        }
    }
};

std::map<std::string, long> qtWarnings;

void CountQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (text.startsWith("This plugin does not support"))
        return; // the offscreen platform's own notes
    if (type == QtFatalMsg)
        monkey::Fail("Qt: " + text.toStdString());
    ++qtWarnings[text.toStdString()];
}

// ---- The events

class Monkey {
  public:
    Monkey(const Settings& settings, Dice& dice, ui::Application& app, MonkeyServices& services)
        : settings_(settings), dice_(dice), app_(app), services_(services)
    {
    }

    void Run()
    {
        // The arrows repeat while held, by the wall clock: a repeat would come or not with the
        // machine's load, and a run would no longer replay exactly. The monkey's clicks take no
        // time, so it only turns off what it never uses.
        for (platform::Form* form : app_.Forms())
            for (QAbstractButton* button : form->window()->findChildren<QAbstractButton*>())
                button->setAutoRepeat(false);
        app_.Start();
        QApplication::setActiveWindow(app_.Windows.Main->window());
        Settle();
        QElapsedTimer clock;
        for (long n = 1; n <= settings_.Events; ++n) {
            clock.start();
            const std::string what = Next(n);
            if (settings_.Log)
                std::printf("#%ld %s\n", n, what.c_str());
            Settle();
            NoteDuration(n, what, clock.elapsed());
            for (platform::Form* form : app_.Forms())
                if (form->Visible())
                    seen_.insert(form);
        }
    }

    void Report(double seconds) const
    {
        std::printf("monkey: seed %llu, %ld events in %.1f s, no failure\n", settings_.Seed,
                    settings_.Events, seconds);
        std::printf("monkey: windows shown: %zu of %zu; Momentum Theory toggled %ld times; "
                    "%ld dialogs answered\n",
                    seen_.size(), app_.Forms().size(), toggles_, services_.Dialogs);
        std::vector<std::pair<long, std::string>> messages;
        for (const auto& [text, count] : services_.Shown)
            messages.emplace_back(count, text);
        std::sort(messages.rbegin(), messages.rend());
        std::printf("monkey: %zu different messages shown:\n", messages.size());
        for (const auto& [count, text] : messages)
            std::printf("  %6ld  %s\n", count, text.c_str());
        const monkey::LongestWait longest = monkey::Longest();
        std::printf("monkey: the longest time without an event processed: %lld ms, in event #%ld\n",
                    longest.Milliseconds, longest.Event);
        std::printf("monkey: the slowest events:\n");
        for (const Slow& slow : slowest_)
            std::printf("  %6lld ms  #%ld %s\n", slow.Milliseconds, slow.Number, slow.What.c_str());
        if (!qtWarnings.empty()) {
            std::printf("monkey: Qt's warnings:\n");
            for (const auto& [text, count] : qtWarnings)
                std::printf("  %6ld  %s\n", count, text.c_str());
        }
    }

    bool ShowedEveryWindow() const { return seen_.size() == app_.Forms().size(); }

  private:
    // Lets the window system's events (activation, showing, painting) and timers run, as the
    // event loop would between two things a person does.
    static void Settle()
    {
        for (int i = 0; i < 2; ++i)
            QApplication::processEvents();
    }

    std::vector<platform::Form*> VisibleForms() const
    {
        std::vector<platform::Form*> visible;
        for (platform::Form* form : app_.Forms())
            if (form->Visible())
                visible.push_back(form);
        return visible;
    }

    static std::string Name(const QObject* object)
    {
        const QString name = object->objectName();
        return name.isEmpty() ? object->metaObject()->className() : name.toStdString();
    }

    static std::string WindowOf(const QWidget* widget)
    {
        return widget->window()->objectName().toStdString();
    }

    std::string Next(long n)
    {
        monkey::NoteEvent(n, "(choosing)");
        std::string what;
        if (QWidget* popup = QApplication::activePopupWidget())
            what = KeyInto(popup, n);
        else
            switch (dice_.Below(100)) {
            case 0:
                what = ToggleMomentum(n);
                break;
            case 1:
            case 2:
                what = CloseWindow(n);
                break;
            case 3:
            case 4:
            case 5:
            case 6:
                what = ActivateWindow(n);
                break;
            default: {
                const int r = dice_.Below(100);
                if (r < 12)
                    what = MenuCommand(n);
                else if (r < 40)
                    what = Click(n);
                else if (r < 70)
                    what = Type(n);
                else
                    what = Key(n);
            }
            }
        return what;
    }

    // Notes the event before it runs, so that a crash inside it shows what it was.
    std::string Note(long n, const std::string& what)
    {
        monkey::NoteEvent(n, what);
        return what;
    }

    std::string ToggleMomentum(long n)
    {
        ++toggles_;
        const std::string what = Note(n, "Form1: Options > Momentum Theory");
        app_.Windows.Main->MomentumTheory->trigger();
        return what;
    }

    std::string CloseWindow(long n)
    {
        std::vector<platform::Form*> closable;
        for (platform::Form* form : VisibleForms())
            if (form != app_.Windows.Main)
                closable.push_back(form);
        if (closable.empty())
            return ActivateWindow(n);
        platform::Form* form = dice_.Of(closable);
        const std::string what = Note(n, WindowOf(form->window()) + ": close box");
        form->Close();
        return what;
    }

    std::string ActivateWindow(long n)
    {
        platform::Form* form = dice_.Of(VisibleForms());
        const std::string what = Note(n, WindowOf(form->window()) + ": activated");
        QApplication::setActiveWindow(form->window());
        return what;
    }

    // Every command of the visible windows' menu bars and of the charts' pop-up menus, but the
    // main window's Exit, which would end the run.
    std::string MenuCommand(long n)
    {
        std::vector<std::pair<platform::Form*, QAction*>> commands;
        for (platform::Form* form : VisibleForms()) {
            for (QMenu* menu : form->window()->findChildren<QMenu*>()) {
                for (QAction* action : menu->actions()) {
                    if (action->isSeparator() || action->menu() || !action->isEnabled())
                        continue;
                    if (form == app_.Windows.Main && action->objectName() == "Exit1")
                        continue;
                    commands.emplace_back(form, action);
                }
            }
        }
        if (commands.empty())
            return Click(n);
        const auto [form, action] = dice_.Of(commands);
        const std::string what = Note(n, WindowOf(form->window()) + ": menu " + Name(action) +
                                             " \"" + action->text().toStdString() + "\"");
        toggles_ += action == app_.Windows.Main->MomentumTheory;
        action->trigger();
        return what;
    }

    // A window to work in: the active one mostly, any visible one sometimes (a click into it
    // activates it, as on the desktop).
    QWidget* WorkWindow(long n, std::string& what)
    {
        QWidget* active = QApplication::activeWindow();
        std::vector<platform::Form*> visible = VisibleForms();
        bool ours = false;
        for (platform::Form* form : visible)
            ours |= form->window() == active;
        if (!ours || dice_.Chance(15)) {
            QWidget* window = dice_.Of(visible)->window();
            if (window != active) {
                what = WindowOf(window) + ": activated, then ";
                Note(n, what + "...");
                QApplication::setActiveWindow(window);
                Settle();
            }
            return window;
        }
        return active;
    }

    static bool Clickable(QWidget* w)
    {
        if (!w->isVisible() || !w->isEnabled() || w->width() < 2 || w->height() < 2)
            return false;
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
               qobject_cast<QAbstractSlider*>(w) || qobject_cast<QTabBar*>(w) ||
               w->objectName().startsWith("Image");
    }

    std::string Click(long n)
    {
        std::string what;
        QWidget* window = WorkWindow(n, what);
        std::vector<QWidget*> targets;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (Clickable(w) && !qobject_cast<QMenuBar*>(w))
                targets.push_back(w);
        if (targets.empty())
            return Key(n);
        QWidget* target = dice_.Of(targets);
        const QPoint at(dice_.Below(target->width()), dice_.Below(target->height()));
        const int kind = dice_.Below(100);
        const char* how = kind < 80 ? "click" : kind < 95 ? "double-click" : "right click";
        what += std::string(how) + " on " + Name(target) + " at " + std::to_string(at.x()) + "," +
                std::to_string(at.y()) + " in " + WindowOf(target);
        Note(n, what);
        if (kind < 80)
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        else if (kind < 95)
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        else // a chart's pop-up menu, on the chart or anywhere in its window
            QTest::mouseClick(target, Qt::RightButton, {}, at);
        return what;
    }

    // Where keys go: the box with the focus, else the window.
    QWidget* KeyTarget(long n, std::string& what)
    {
        QWidget* window = WorkWindow(n, what);
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == window ? focus : window;
    }

    std::string Type(long n)
    {
        std::string what;
        QWidget* target = KeyTarget(n, what);
        static const std::string Digits = "0123456789", Marks = "-.eE", Letters = "abcdefxyz";
        std::string text;
        const int length = 1 + dice_.Below(5);
        for (int i = 0; i < length; ++i) {
            const int r = dice_.Below(100);
            const std::string& from = r < 65 ? Digits : r < 88 ? Marks : Letters;
            text += from[static_cast<std::size_t>(dice_.Below(int(from.size())))];
        }
        // Over the whole text, or at the cursor.
        const bool over = dice_.Chance(50);
        what += std::string("type \"") + text + "\"" + (over ? " over all of " : " into ") +
                Name(target) + " in " + WindowOf(target);
        Note(n, what);
        if (over)
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, QString::fromStdString(text));
        return what;
    }

    struct NamedKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Name;
    };

    std::string Key(long n)
    {
        static const std::vector<NamedKey> keys = {
            {Qt::Key_Tab, {}, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Return, {}, "Return"}, {Qt::Key_Space, {}, "Space"},
            {Qt::Key_Up, {}, "Up"},         {Qt::Key_Down, {}, "Down"},
            {Qt::Key_Left, {}, "Left"},     {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Escape, {}, "Escape"}, {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Delete, {}, "Delete"}, {Qt::Key_Home, {}, "Home"},
            {Qt::Key_End, {}, "End"},       {Qt::Key_PageUp, {}, "PageUp"},
            {Qt::Key_F1, {}, "F1"},         {Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"},
        };
        std::string what;
        QWidget* target = KeyTarget(n, what);
        const NamedKey& key = dice_.Of(keys);
        what += std::string("key ") + key.Name + " to " + Name(target) + " in " + WindowOf(target);
        Note(n, what);
        QTest::keyClick(target, key.Key, key.Modifiers);
        return what;
    }

    // A pop-up menu is open: the keys go to it.
    std::string KeyInto(QWidget* popup, long n)
    {
        static const std::vector<NamedKey> keys = {{Qt::Key_Down, {}, "Down"},
                                                   {Qt::Key_Up, {}, "Up"},
                                                   {Qt::Key_Return, {}, "Return"},
                                                   {Qt::Key_Escape, {}, "Escape"}};
        const NamedKey& key = dice_.Of(keys);
        const std::string what =
            Note(n, std::string("key ") + key.Name + " to the pop-up menu " + Name(popup));
        QTest::keyClick(popup, key.Key, key.Modifiers);
        return what;
    }

    // The few slowest events, slowest first: where the waits are.
    struct Slow {
        long long Milliseconds;
        long Number;
        std::string What;
    };
    void NoteDuration(long n, const std::string& what, long long milliseconds)
    {
        constexpr std::size_t Kept = 5;
        if (slowest_.size() == Kept && milliseconds <= slowest_.back().Milliseconds)
            return;
        slowest_.push_back({milliseconds, n, what});
        std::sort(slowest_.begin(), slowest_.end(),
                  [](const Slow& a, const Slow& b) { return a.Milliseconds > b.Milliseconds; });
        if (slowest_.size() > Kept)
            slowest_.pop_back();
    }

    const Settings& settings_;
    Dice& dice_;
    ui::Application& app_;
    MonkeyServices& services_;
    std::set<platform::Form*> seen_;
    std::vector<Slow> slowest_;
    long toggles_ = 0;
};

bool ReadSettings(int argc, char** argv, Settings& s)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue)
            s.Seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--events" && hasValue)
            s.Events = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--hang" && hasValue)
            s.HangSeconds = std::atoi(argv[++i]);
        else if (arg == "--log")
            s.Log = true;
        else
            return false;
    }
    return s.Events > 0 && s.HangSeconds > 0;
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    if (!ReadSettings(argc, argv, settings)) {
        std::fputs("usage: skyvane_monkey [--seed N] [--events N] [--hang SECONDS] [--log]\n",
                   stderr);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    monkey::StartWatch(settings.Seed,
                       std::string(argv[0]) + " --seed " + std::to_string(settings.Seed) +
                           " --events %EVENTS% --log",
                       settings.HangSeconds);
    qInstallMessageHandler(CountQtMessage);
    MonkeyApplication qt(argc, argv);
    QLocale::setDefault(QLocale::c());
    Dice dice(settings.Seed);
    FilePool files(dice);
    MonkeyServices services(dice, files);
    ui::Application app(services);
    app.Platform.Quit = [] { monkey::Fail("the program was ended"); };

    QElapsedTimer clock;
    clock.start();
    Monkey monkey(settings, dice, app, services);
    try {
        monkey.Run();
    } catch (const std::exception& e) {
        monkey::Fail(std::string("a fault escaped the message box: ") + e.what());
    }
    monkey.Report(double(clock.elapsed()) / 1000);
    if (settings.Events >= 1000 && !monkey.ShowedEveryWindow())
        monkey::Fail("some window was never shown: its command may not work");
    return 0;
}
