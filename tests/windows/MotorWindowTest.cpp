// The motor window driven as a person would, from a fresh program each time.

#include "ChartChecks.h"
#include "core/PropellerState.h"
#include "platform/Help.h"
#include "ui/matching/Gearing.h"

#include <QFileInfo>
#include <QLabel>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

using MotorWindow = DriveWindows;
using Shown = std::vector<std::pair<const char*, const char*>>;

// With the start values the unloaded motor's back EMF at its rating is d = 8.4 - 1.2 * 0.14.
constexpr double StartD = 8.4 - 1.2 * 0.14;

} // namespace

TEST_F(MotorWindow, FirstShowingShowsTheWorkedExample)
{
    // Created hidden: the start texts are read, nothing is computed before the first showing.
    EXPECT_FALSE(motor->Visible());
    EXPECT_EQ(m->NoLoadRpm, 17000);
    EXPECT_EQ(m->OperatingRpm, 14000);
    EXPECT_EQ(m->BatteryEmf, 7.2);
    EXPECT_EQ(m->OperatingTorque, 0);
    EXPECT_EQ(MotorText("Edit6"), "0");
    EXPECT_EQ(BatteryText("Edit6"), "0.14"); // written by the battery window's own creation

    OpenMotor();
    ASSERT_TRUE(motor->Visible());
    EXPECT_EQ(app->Platform.ActiveForm(), motor);
    // The worked example: I = (7.2 - 14000 / 2065) / 0.14 = 3.0024 A, T = 8.5051e-3 N m,
    // P = 21.6174 W, efficiency 57.6812 %, each cut.
    const Shown shown = {{"Edit9", "14000"},  {"Edit10", "3"},      {"Edit6", "0.0085"},
                         {"Edit7", "21.617"}, {"Edit11", "57.681"}, {"Edit1", "1.2"},
                         {"Edit3", "8.4"},    {"Edit5", "60"},      {"Edit8", "7.2"}};
    for (const auto& [box, text] : shown)
        EXPECT_EQ(MotorText(box), text) << box;
    EXPECT_EQ(BatteryText("Edit6"), "0.14");
    EXPECT_NEAR(m->OperatingCurrent, 3.0024213, 1e-7);
    // The spin controls that started elsewhere now stand at their boxes.
    EXPECT_EQ(motor->UpDown3->Position(), 84);
    EXPECT_EQ(motor->UpDown5->Position(), 60);
    EXPECT_EQ(motor->UpDown10->Position(), 30);
    EXPECT_EQ(motor->EditGuard, 0);
}

TEST_F(MotorWindow, EntriesAreClampedAndChainThroughTheBatteryWindow)
{
    const struct {
        const char* box;
        const char* text;
        Shown shown;
        const char* armatureShown; // the battery window's Edit6
        std::function<void(const MotorState&, const CircuitState&)> state;
    } cases[] = {
        {"Edit2",
         "50",
         {{"Edit2", "100"}, {"Edit4", "12"}, {"Edit9", "85"}},
         "0.14",
         [](const MotorState& s, const CircuitState&) {
             EXPECT_EQ(s.NoLoadRpm, 100);
             EXPECT_DOUBLE_EQ(s.RpmPerVolt, 100 / StartD);
         }},
        {"Edit4",
         "0",
         {{"Edit4", "12"}, {"Edit2", "100"}},
         "0.14",
         [](const MotorState& s, const CircuitState&) {
             EXPECT_DOUBLE_EQ(s.RpmPerVolt, 100 / StartD);
             EXPECT_DOUBLE_EQ(s.NoLoadRpm, 100);
         }},
        // 3 * 1.2 A at least; the armature 8.4 / 3.6 comes back from the battery window to
        // four decimals, and the stall current with it.
        {"Edit5",
         "2",
         {{"Edit5", "4"}, {"Edit4", "3036"}, {"Edit9", "13357"}, {"Edit10", "1.2"}},
         "2.3333",
         [](const MotorState& s, const CircuitState& circuit) {
             EXPECT_EQ(circuit.ArmatureResistance, 2.3333);
             EXPECT_DOUBLE_EQ(s.StallCurrent, 8.4 / 2.3333);
             EXPECT_NEAR(s.RpmPerVolt, 17000 / 5.6, 1e-9);
         }},
        // 1.2 V at least; the current stays, the speed moves: 2065 * (1.2 - 3.0024 * 0.14).
        {"Edit8",
         "0.5",
         {{"Edit8", "1.2"}, {"Edit9", "1610"}, {"Edit10", "3"}},
         "0.14",
         [](const MotorState& s, const CircuitState&) { EXPECT_EQ(s.BatteryEmf, 1.2); }},
        // Above the no-load speed at the battery: trunc(2065 * (7.2 - 1.2 * 0.14)).
        {"Edit9",
         "20000",
         {{"Edit9", "14521"}},
         "0.14",
         [](const MotorState& s, const CircuitState&) { EXPECT_EQ(s.OperatingRpm, 14521); }},
    };
    for (const auto& t : cases) {
        Restart();
        OpenMotor();
        Paste(MotorBox(t.box), t.text);
        for (const auto& [box, text] : t.shown)
            EXPECT_EQ(MotorText(box), text) << t.box << " " << box;
        EXPECT_EQ(BatteryText("Edit6"), t.armatureShown) << t.box;
        t.state(*m, *c);
        EXPECT_TRUE(services.Messages.empty()) << t.box;
    }
}

TEST_F(MotorWindow, CurrentAboveTheStalledMotorsIsLimitedThenShownToOneDecimal)
{
    OpenMotor();
    QStringList seen;
    QObject::connect(MotorBox("Edit10"), &QLineEdit::textChanged,
                     [&](const QString& text) { seen << text; });
    Paste(MotorBox("Edit10"), "60"); // 7.2 / 0.14 = 51.428571 A holds the motor still
    EXPECT_TRUE(seen.contains("51.4286"));
    EXPECT_EQ(MotorText("Edit10"), "51.4");
    // Taken back as 51.4 A: the speed at which the motor draws it, 2065 * (7.2 - 51.4 * 0.14).
    EXPECT_EQ(MotorText("Edit9"), "8");
    EXPECT_NEAR(m->OperatingCurrent, 51.4, 1e-9);
}

// No current lies between the no-load current and what the battery drives through the
// resistances: the two limits of the current box would undo each other for ever. The battery's
// limit holds, the motor stands, and the window says why.
TEST_F(MotorWindow, ABatteryThatCannotDriveTheNoLoadCurrentSettlesAndSaysSo)
{
    const struct {
        const char* what;
        std::function<void()> act;
        const char* limit; // the battery's limit, which reached the current box on the way
    } cases[] = {
        // 59 A no-load current, typed key by key, with 7.2 V over 0.14 ohm: 51.43 A at most.
        {"no-load current typed", [this] { TypeInto(MotorBox("Edit1"), "59"); }, "51.4286"},
        // 10 ohm of wires and controller leave 0.71 A, less than the motor's 1.2 A unloaded.
        {"wires, then a current",
         [this] {
             Find<QAction>(motor->window(), "Resistance1")->trigger();
             TypeInto(BatteryBox("Edit4"), "10");
             Activate(motor->window());
             TypeInto(MotorBox("Edit10"), "5");
         },
         "0.7101"},
    };
    QLabel* weak = nullptr;
    QStringList seen;
    for (const auto& t : cases) {
        Restart();
        OpenMotor();
        weak = Find<QLabel>(motor->window(), "WeakBattery");
        EXPECT_FALSE(weak->isVisible());
        seen.clear();
        QObject::connect(MotorBox("Edit10"), &QLineEdit::textChanged,
                         [&seen](const QString& text) { seen << text; });
        t.act();
        EXPECT_TRUE(services.Messages.empty()) << t.what;
        EXPECT_EQ(seen.count(t.limit), 1) << t.what;
        EXPECT_TRUE(weak->isVisible()) << t.what;
        EXPECT_EQ(weak->text(), "The battery cannot drive the motor's no-load current.");
        // Unloaded, the motor takes its no-load current, which the battery cannot give.
        EXPECT_EQ(m->OperatingCurrent, m->NoLoadCurrent) << t.what;
        EXPECT_EQ(MotorText("Edit10"), QString::number(m->NoLoadCurrent)) << t.what;
        EXPECT_LT(m->OperatingRpm, 0) << t.what;
    }
    // A voltage that drives the no-load current puts the window right: 20 V over 10.14 ohm.
    Paste(MotorBox("Edit8"), "20");
    EXPECT_FALSE(weak->isVisible());
    EXPECT_TRUE(services.Messages.empty());
}

// A motor file may hold a stall current below the no-load current; no speed then lies between
// the two limits of the speed box, and the no-load limit alone holds.
TEST_F(MotorWindow, SpeedSettlesWhenTheStallCurrentIsBelowTheNoLoadCurrent)
{
    OpenMotor();
    MotorRecord r = MotorRecordOf(*m, *c);
    r.StallCurrent = 1;
    services.FileAnswers.push_back(WriteBytes("odd.md", EncodeMotor(r)));
    Find<QAction>(motor->window(), "Open1")->trigger();
    ASSERT_EQ(m->StallCurrent, 1);
    Paste(MotorBox("Edit9"), "20000"); // above the no-load speed
    EXPECT_TRUE(services.Messages.empty());
    EXPECT_EQ(MotorText("Edit9"), "14521"); // trunc(2065 * (7.2 - 1.2 * 0.14))
    EXPECT_EQ(m->OperatingRpm, 14521);
}

TEST_F(MotorWindow, ArrowsWriteTheirBoxes)
{
    const struct {
        const char* upDown;
        bool up;
        Shown shown;
        std::function<void(const MotorState&)> state;
    } cases[] = {
        {"UpDown1",
         true,
         {{"Edit1", "1.3"}, {"Edit4", "2069"}},
         [](const MotorState& s) {
             EXPECT_EQ(s.NoLoadCurrent, 1.3);
             EXPECT_DOUBLE_EQ(s.RpmPerVolt, 17000 / (8.4 - 1.3 * 0.14));
         }},
        {"UpDown8",
         false,
         {{"Edit8", "7.1"}},
         [](const MotorState& s) { EXPECT_EQ(s.BatteryEmf, 7.1); }},
        {"UpDown9",
         true,
         {{"Edit9", "14010"}},
         [](const MotorState& s) { EXPECT_EQ(s.OperatingRpm, 14010); }},
        // 8.4 / 61 comes back from the battery window as 0.1377 ohm.
        {"UpDown5",
         true,
         {{"Edit5", "61"}, {"Edit4", "2064"}},
         [](const MotorState& s) { EXPECT_EQ(s.StallCurrent, 8.4 / 0.1377); }},
    };
    for (const auto& t : cases) {
        Restart();
        OpenMotor();
        ClickArrow(Find<QWidget>(motor->window(), t.upDown), t.up);
        for (const auto& [box, text] : t.shown)
            EXPECT_EQ(MotorText(box), text) << t.upDown << " " << box;
        t.state(*m);
    }
}

TEST_F(MotorWindow, InvalidTextIsIgnoredAndBlocksNothing)
{
    OpenMotor();
    TypeInto(MotorBox("Edit3"), "a");
    EXPECT_EQ(MotorText("Edit3"), "a");
    EXPECT_EQ(m->RatedVoltage, 8.4);
    EXPECT_EQ(motor->EditGuard, 0);

    // ".5" is a number only from its second key on; the lone point must not stop the box.
    TypeInto(MotorBox("Edit1"), ".");
    EXPECT_EQ(m->NoLoadCurrent, 1.2);
    QTest::keyClicks(MotorBox("Edit1"), "5");
    EXPECT_EQ(m->NoLoadCurrent, 0.5);
    EXPECT_DOUBLE_EQ(m->RpmPerVolt, 17000 / (8.4 - 0.5 * 0.14));
    EXPECT_EQ(MotorText("Edit1"), "0.5");
    EXPECT_EQ(MotorText("Edit3"), "8.4"); // the refresh put the stored value back

    // So is a lone minus sign; -9 V is then raised to 1.2 V.
    TypeInto(MotorBox("Edit8"), "-");
    EXPECT_EQ(m->BatteryEmf, 7.2);
    QTest::keyClicks(MotorBox("Edit8"), "9");
    EXPECT_EQ(m->BatteryEmf, 1.2);
    EXPECT_EQ(MotorText("Edit8"), "1.2");

    // A text left invalid returns to the stored value when the window is activated again.
    TypeInto(MotorBox("Edit2"), "x");
    Activate(main->window());
    Activate(motor->window());
    EXPECT_EQ(MotorText("Edit2"), "17000");
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(MotorWindow, SpeedWithAFractionIsRefusedWithAMessage)
{
    for (const char* text : {"14000.5", "1E4"}) {
        Restart();
        OpenMotor();
        Paste(MotorBox("Edit9"), text);
        ASSERT_EQ(services.Messages.size(), 1u) << text;
        EXPECT_EQ(services.Messages[0].Text,
                  QString("'%1' is not a valid integer value").arg(text));
        EXPECT_EQ(m->OperatingRpm, 14000);
        EXPECT_NEAR(m->OperatingCurrent, 3.0024213, 1e-7);
        EXPECT_EQ(motor->EditGuard, 0);
    }
}

TEST_F(MotorWindow, FaultInsideARefreshShowsItsMessageAndBlocksNothing)
{
    OpenMotor();
    MotorRecord r = MotorRecordOf(*m, *c);
    r.ArmatureResistance = 0; // with no circuit resistance the motor has none at all
    const QString path = WriteBytes("short-circuit.md", EncodeMotor(r));
    // With the main window active, closing the message box activates that window, and nothing
    // refreshes the motor window after the fault.
    Activate(main->window());
    services.FileAnswers.push_back(path);
    Find<QAction>(motor->window(), "Open1")->trigger();

    // The battery window's armature handler faults inside the refresh.
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "Floating point division by zero");
    EXPECT_EQ(app->Platform.ActiveForm(), main);
    EXPECT_EQ(c->ArmatureResistance, 0);
    EXPECT_EQ(motor->EditGuard, 0);

    // The next entry is taken: 70 A gives the armature 8.4 / 70 and the motor runs again.
    Paste(MotorBox("Edit5"), "70");
    EXPECT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(BatteryText("Edit6"), "0.12");
    EXPECT_EQ(c->ArmatureResistance, 0.12);
    EXPECT_GT(m->OperatingTorque, 0);
    EXPECT_NE(MotorText("Edit6"), "0");
}

TEST_F(MotorWindow, SaveWritesTheStartValues)
{
    OpenMotor();
    const QString path = dir.filePath("Motor1.md");
    services.FileAnswers.push_back(path);
    Find<QAction>(motor->window(), "Save1")->trigger();
    const platform::FileDialogSpec& dialog = services.FileDialogs.back();
    EXPECT_EQ(dialog.Filter, "Electric Motor data          ( *.md )|*.md|All Files                 "
                             "           ( * . *  )|*.*");
    EXPECT_EQ(dialog.DefaultExt, "md");
    EXPECT_EQ(dialog.FileName, "Motor1");
    EXPECT_EQ(motor->OpenFileName, path);

    const Bytes saved = ReadFileHead(path.toStdString(), MotorFileSize);
    // Every record but the operating current is one of the 6-byte examples of the file format.
    const std::pair<std::size_t, Bytes> records[] = {
        {0, {0x81, 0x9A, 0x99, 0x99, 0x99, 0x19}}, {1, {0x8F, 0x00, 0x00, 0x00, 0xD0, 0x04}},
        {2, {0x84, 0x66, 0x66, 0x66, 0x66, 0x06}}, {3, {0x8C, 0x00, 0x00, 0x00, 0x10, 0x01}},
        {4, {0x86, 0x00, 0x00, 0x00, 0x00, 0x70}}, {5, {0x8E, 0x00, 0x00, 0x00, 0xC0, 0x5A}},
        {7, {0x83, 0x66, 0x66, 0x66, 0x66, 0x66}}, {8, {0x7E, 0xC3, 0xF5, 0x28, 0x5C, 0x0F}},
    };
    ASSERT_EQ(saved.size(), MotorFileSize);
    for (const auto& [record, bytes] : records)
        EXPECT_EQ(Bytes(saved.begin() + record * 6, saved.begin() + record * 6 + 6), bytes)
            << record;
    EXPECT_NEAR(DecodeMotor(saved).OperatingCurrent, 3.0024213, 1e-7);
}

TEST_F(MotorWindow, FileRoundTripAndValuesTakenAsRead)
{
    OpenMotor();
    Paste(MotorBox("Edit2"), "18000");
    Paste(MotorBox("Edit8"), "9.6");
    const QString path = dir.filePath("fast.md");
    services.FileAnswers.push_back(path);
    Find<QAction>(motor->window(), "Save1")->trigger();
    const char* boxes[] = {"Edit1", "Edit2", "Edit3",  "Edit4", "Edit5",
                           "Edit8", "Edit9", "Edit10", "Edit6", "Edit7"};
    QStringList before;
    for (const char* box : boxes)
        before << MotorText(box);

    Paste(MotorBox("Edit2"), "12000");
    Paste(MotorBox("Edit8"), "6");
    services.FileAnswers.push_back(path);
    Find<QAction>(motor->window(), "Open1")->trigger();
    const platform::FileDialogSpec& dialog = services.FileDialogs.back();
    EXPECT_EQ(dialog.Filter, "Electric Motor data            ( *. md)|*.md|All  Files              "
                             "               ( * . *  )|*.*");
    EXPECT_EQ(dialog.DefaultExt, "md");
    EXPECT_EQ(dialog.FileName, path); // the save moved the open dialog to its file
    QStringList after;
    for (const char* box : boxes)
        after << MotorText(box);
    EXPECT_EQ(after, before);
    EXPECT_EQ(m->NoLoadRpm, 18000);
    EXPECT_EQ(motor->SaveFileName, path);

    // A stall current of 2 A would be raised to 3.6 A if typed; from a file it stays.
    MotorRecord r = MotorRecordOf(*m, *c);
    r.StallCurrent = 2;
    r.ArmatureResistance = 4.2;
    services.FileAnswers.push_back(WriteBytes("weak.md", EncodeMotor(r)));
    Find<QAction>(motor->window(), "Open1")->trigger();
    EXPECT_NEAR(m->StallCurrent, 2, 1e-9);
    EXPECT_EQ(MotorText("Edit5"), "2");
    EXPECT_EQ(BatteryText("Edit6"), "4.2");
    EXPECT_TRUE(services.Messages.empty());
}

TEST_F(MotorWindow, ShortFileChangesNothingAndCancelStillRecalculates)
{
    OpenMotor();
    MotorRecord r = MotorRecordOf(*m, *c);
    r.NoLoadRpm = 9000;
    Bytes bytes = EncodeMotor(r);
    bytes.pop_back(); // 53 bytes
    const QString path = WriteBytes("short.md", bytes);
    services.FileAnswers.push_back(path);
    Find<QAction>(motor->window(), "Open1")->trigger();
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.contains(path));
    EXPECT_EQ(m->NoLoadRpm, 17000);
    EXPECT_EQ(motor->OpenFileName, path);
    EXPECT_EQ(motor->SaveFileName, "Motor1"); // the save dialog stays where it was

    // Cancelling the open dialog recalculates all the same. The main window is the active one,
    // so the dialog's closing activates that window and not this one.
    Activate(main->window());
    m->BatteryEmf = 9.6;
    services.FileAnswers.push_back(std::nullopt);
    Find<QAction>(motor->window(), "Open1")->trigger();
    EXPECT_EQ(app->Platform.ActiveForm(), main);
    EXPECT_EQ(MotorText("Edit8"), "9.6");
    EXPECT_NEAR(m->OperatingCurrent, (9.6 - 14000 / 2065.0) / 0.14, 1e-9);
}

// What is not a regular file is refused at once with one message, in each window that opens
// files, and nothing changes: no wait on a named pipe, no endless device read as records.
TEST_F(MotorWindow, OpenRefusesWhatIsNoRegularFileWithOneMessage)
{
    const QString pipe = dir.filePath("pipe.md");
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const struct {
        QString path;
        const char* kind;
    } names[] = {{pipe, "a named pipe"}, {"/dev/zero", "a device"}, {dir.path(), "a folder"}};
    for (const auto& name : names) {
        Restart();
        OpenBattery();
        const MotorRecord motorBefore = MotorRecordOf(*m, *c);
        const double cellVoltage = c->CellVoltage;
        const int blades = main->UpDown1->Position();
        for (platform::Form* form :
             {static_cast<platform::Form*>(main), static_cast<platform::Form*>(motor),
              static_cast<platform::Form*>(battery)}) {
            services.Messages.clear();
            Activate(form->window());
            services.FileAnswers.push_back(name.path);
            Find<QAction>(form->window(), "Open1")->trigger();
            QApplication::processEvents(); // the window active again after the message
            ASSERT_EQ(services.Messages.size(), 1u) << name.kind;
            EXPECT_EQ(services.Messages[0].Text,
                      QString("Cannot open file '%1': it is %2, not a regular file")
                          .arg(name.path, name.kind));
        }
        const MotorRecord motorAfter = MotorRecordOf(*m, *c);
        EXPECT_EQ(EncodeMotor(motorAfter), EncodeMotor(motorBefore)) << name.kind;
        EXPECT_EQ(c->CellVoltage, cellVoltage);
        EXPECT_EQ(main->UpDown1->Position(), blades);
    }
}

// A motor file of zeros is a file of the right length whose values fault: one Open, one message,
// also when the window is activated again as the message box closes.
TEST_F(MotorWindow, AFileThatFaultsGivesOneMessageForOneOpen)
{
    OpenMotor();
    services.FileAnswers.push_back(WriteBytes("zeros.md", Bytes(MotorFileSize, 0)));
    Find<QAction>(motor->window(), "Open1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "Invalid floating point operation");
    // The next visit recalculates again, and says so again.
    Activate(main->window());
    Activate(motor->window());
    EXPECT_EQ(services.Messages.size(), 2u);
}

// Saving over a file that another program rewrote or replaced since this window opened or saved
// it asks first; No leaves the other program's file alone. In each window with files.
TEST_F(MotorWindow, SavingOverAFileChangedOnDiskAsksFirst)
{
    OpenBattery();
    const Bytes theirs(60, 0x42); // what another program put there
    for (platform::Form* form :
         {static_cast<platform::Form*>(main), static_cast<platform::Form*>(motor),
          static_cast<platform::Form*>(battery)}) {
        const QString path = dir.filePath(form->window()->objectName() + ".dat");
        auto save = [&](std::optional<bool> answer) {
            services.Questions.clear();
            if (answer)
                services.ConfirmAnswers.push_back(*answer);
            services.FileAnswers.push_back(path);
            Activate(form->window());
            Find<QAction>(form->window(), "Save1")->trigger();
        };
        save(std::nullopt); // a new file: nothing to ask
        EXPECT_TRUE(services.Questions.empty());
        save(std::nullopt); // saved here, unchanged since
        EXPECT_TRUE(services.Questions.empty());

        // Replaced by another program's file: No keeps it.
        WriteBytes("theirs.tmp", theirs);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(dir.filePath("theirs.tmp"), path));
        save(false);
        ASSERT_EQ(services.Questions.size(), 1u);
        EXPECT_EQ(services.Questions[0], path + " has changed on disk since it was opened or "
                                                "saved here.\nDo you want to replace it?");
        EXPECT_EQ(ReadFileHead(path.toStdString(), theirs.size()), theirs);
        // Still changed: asked again, and Yes saves.
        save(true);
        EXPECT_EQ(services.Questions.size(), 1u);
        EXPECT_NE(QFileInfo(path).size(), qint64(theirs.size()));

        // Opened here, then rewritten in place by another program.
        services.FileAnswers.push_back(path);
        Find<QAction>(form->window(), "Open1")->trigger();
        WriteBytes(form->window()->objectName() + ".dat", theirs);
        save(false);
        EXPECT_EQ(services.Questions.size(), 1u) << form->window()->objectName().toStdString();
        EXPECT_TRUE(services.Messages.empty());
    }
}

TEST_F(MotorWindow, SwitchingBackToTheMainWindowRecalculatesThePropeller)
{
    OpenMotor();
    const double thrust = app->Model.Propeller.Thrust;
    ASSERT_GT(thrust, 0);
    app->Model.Propeller.Thrust = 0;
    Activate(motor->window());
    EXPECT_EQ(app->Model.Propeller.Thrust, 0);
    Activate(main->window());
    EXPECT_EQ(app->Model.Propeller.Thrust, thrust);
}

TEST_F(MotorWindow, CommandsAndPictureButtons)
{
    OpenMotor();
    EXPECT_EQ(MenuCaptions(motor, "File1"), QStringList({"Open", "Save", "-", "Exit"}));
    EXPECT_EQ(MenuCaptions(motor, "Options1"),
              QStringList({"Gearing", "Resistance", "-", "Calibrate", "-", "Motor Graph",
                           "Prop - Motor", "-", "Endurance"}));
    Find<QAction>(motor->window(), "MotorGraph1")->trigger();
    EXPECT_TRUE(motorChart->Visible());
    EXPECT_FALSE(app->Windows.Gearing->Visible());
    Find<QAction>(motor->window(), "PropMotor1")->trigger();
    EXPECT_TRUE(app->Windows.Gearing->Visible()); // the gearing first, then the chart
    EXPECT_TRUE(linkedChart->Visible());
    EXPECT_GT(linkedChart->Samples.Count, 1);
    motorChart->Close();
    linkedChart->Close();
    for (const char* command : {"Gearing1", "Calibrate1", "MotorGraph1", "PropMotor1"})
        EXPECT_TRUE(Find<QAction>(motor->window(), command)->isEnabled()) << command;
    for (platform::Image* picture : {motor->Image1, motor->Image2, motor->Image3, motor->Image4})
        EXPECT_TRUE(picture->Enabled());
    EXPECT_EQ(motor->Image2->widget()->toolTip(), "Internal & Circuit Resistance");

    // The chart pictures open the charts: the motor chart with its curves, the linked chart
    // after its sweep.
    QTest::mouseClick(motor->Image1->widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(motorChart->Visible());
    EXPECT_FALSE(Blank(motorChart->Image1->Picture()));
    QTest::mouseClick(motor->Image3->widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(linkedChart->Visible());
    EXPECT_GT(linkedChart->Samples.Count, 1);
    EXPECT_FALSE(Blank(linkedChart->Image1->Picture()));
    linkedChart->Close();
    Activate(motor->window());

    QTest::mouseClick(motor->Image2->widget(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(battery->Visible());
    EXPECT_EQ(app->Platform.ActiveForm(), battery);

    Find<QAction>(motor->window(), "Help2")->trigger();
    ASSERT_EQ(services.HelpRequests.size(), 1u);
    EXPECT_EQ(services.HelpRequests[0].Keyword, "eleccontents");
    Activate(motor->window());
    MotorBox("Edit9")->setFocus();
    QTest::keyClick(MotorBox("Edit9"), Qt::Key_F1);
    ASSERT_EQ(services.HelpRequests.size(), 2u);
    EXPECT_EQ(services.HelpRequests[1].Context, 36);
    EXPECT_TRUE(services.HelpRequests[1].PopupAt.has_value());

    // Exit hides this window, the battery window and the motor chart; showing it again shows the
    // same state.
    Paste(MotorBox("Edit2"), "16000");
    Find<QAction>(motor->window(), "Exit1")->trigger();
    EXPECT_FALSE(motor->Visible());
    EXPECT_FALSE(battery->Visible());
    EXPECT_FALSE(motorChart->Visible());
    EXPECT_TRUE(main->Visible());
    Find<QAction>(main->window(), "Electrics")->trigger();
    EXPECT_TRUE(motor->Visible());
    EXPECT_EQ(MotorText("Edit2"), "16000");
}

TEST_F(MotorWindow, HelpHasATopicForEveryControlOfBothDriveWindows)
{
    QString error;
    const auto help = platform::HelpFile::Load(app->Platform.HelpFilePath, &error);
    ASSERT_TRUE(help) << error.toStdString();
    for (const char* keyword : {"eleccontents", "BatRes"})
        EXPECT_NE(help->ByKeyword(keyword), nullptr) << keyword;
    auto contexts = [](QWidget* window) {
        std::set<int> found;
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (const int context = widget->property("helpContext").toInt())
                found.insert(context);
        return found;
    };
    const std::set<int> motorContexts = contexts(motor->window());
    const std::set<int> batteryContexts = contexts(battery->window());
    EXPECT_EQ(motorContexts, (std::set<int>{31, 32, 33, 34, 35, 36, 37, 39, 42}));
    EXPECT_EQ(batteryContexts, (std::set<int>{60, 61, 62, 63, 64, 65, 66}));
    for (const std::set<int>& window : {motorContexts, batteryContexts})
        for (int context : window)
            EXPECT_NE(help->ByContext(context), nullptr) << context;
}
