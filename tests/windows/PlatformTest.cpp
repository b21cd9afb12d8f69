// The event rules of our control layer, on a small form of its own.

#include "Driving.h"
#include "core/Faults.h"
#include "platform/Form.h"
#include "platform/CancelWatch.h"
#include "platform/Help.h"
#include "platform/ScriptedServices.h"

#include <QCheckBox>
#include <QPainter>
#include <QScreen>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

using namespace skyvane;
using namespace skyvane::platform;
using namespace skyvane::testing;

namespace {

class TestForm : public Form {
  public:
    TestForm(Platform& platform, bool main = false)
        : Form(platform, "TestForm", "Test", QSize(300, 200), main)
    {
        // Each control is placed at a fixed spot in the client, so mouse clicks and pixel grabs in
        // the tests land where they expect.
        edit = Make<Edit>(client(), "Edit");
        edit->widget()->setGeometry(10, 10, 60, 21);
        other = Make<Edit>(client(), "Other");
        other->widget()->setGeometry(10, 40, 60, 21);
        // The tests treat these numbers as minimum 10, maximum 100, step 5 and start 20, with the
        // edit as the box it reads and writes. That is why the edit already shows "20" and why "9"
        // and "101" are refused below.
        upDown = Make<UpDown>(client(), "UpDown", 10, 100, 5, 20, edit);
        upDown->widget()->setGeometry(70, 10, 16, 21);
        // Untied: no box to write. The tests read it as range 0 to 3 in steps of 1 from 0, so five
        // up clicks stop at 3.
        untied = Make<UpDown>(client(), "Untied", 0, 3, 1, 0, nullptr);
        untied->widget()->setGeometry(100, 10, 16, 21);
        bar = Make<TrackBar>(client(), "Bar", 0, 150, 10, 100);
        bar->widget()->setGeometry(10, 70, 150, 30);
        // A and B share one group and so exclude each other. Toggle has a group of its own.
        a = Make<SpeedButton>(client(), "A", &group);
        b = Make<SpeedButton>(client(), "B", &group);
        toggle = Make<SpeedButton>(client(), "Toggle", &toggleGroup);
        // Set after the toggle button is made. Only this group lets its last button go up, so a
        // second click on Toggle raises it.
        toggleGroup.AllowAllUp = true;
        a->widget()->setGeometry(10, 110, 30, 30);
        b->widget()->setGeometry(50, 110, 30, 30);
        toggle->widget()->setGeometry(90, 110, 30, 30);
        // A starts down; the group tests take that as their starting state.
        a->SetDown(true);
        check = Make<CheckBox>(client(), "Check", "Check", false);
        check->widget()->setGeometry(10, 150, 80, 20);
        // The tests expect a 40 by 30 picture, white when read back before any drawing.
        image = Make<Image>(client(), "Picture", QSize(40, 30));
        image->widget()->move(200, 10);
        cancel = Make<Button>(client(), "Cancel", "Cancel");
        cancel->widget()->setGeometry(200, 60, 75, 25);
        // The edit has context 7 of its own; the client's 2 serves any control without one, such
        // as Other.
        SetHelpContext(edit->widget(), 7);
        SetHelpContext(client(), 2);
        // Shown by Shift+F10 in the keyboard test; it gets one action so that it has something to
        // show.
        popup = AddPopupMenu(client(), "Popup");
        popup->addAction("Print");
    }
    void FormClose() override { log.push_back("close"); }
    void FormActivate() override { Note(" activate"); }
    void FormDeactivate() override { Note(" deactivate"); }
    // Prefixes the form's name, so that two forms writing to one journal can be told apart in a
    // single list. Each note goes to the form's own log as well.
    void Note(const std::string& what)
    {
        log.push_back(objectName + what);
        if (journal)
            journal->push_back(objectName + what);
    }
    std::string objectName = "form";
    // Not owned and null by default; a test points several forms at one vector to see their notes
    // in order.
    std::vector<std::string>* journal = nullptr; // shared by several forms

    // The groups are members, so the addresses handed to the speed buttons live as long as the
    // form does.
    SpeedButtonGroup group, toggleGroup;
    Edit *edit, *other;
    UpDown *upDown, *untied;
    TrackBar* bar;
    SpeedButton *a, *b, *toggle;
    CheckBox* check;
    Image* image;
    Button* cancel;
    QMenu* popup;
    std::vector<std::string> log;
};

// Members are built in declaration order: services first, then the platform that takes them, then
// the form on that platform. Reordering them would hand the platform services not yet built.
class PlatformTest : public ::testing::Test {
  protected:
    ScriptedServices services;
    Platform platform{services};
    TestForm form{platform};
};

} // namespace

TEST_F(PlatformTest, EditRunsItsHandlerOnEveryChangeButNotForTheSameText)
{
    int changes = 0;
    form.edit->OnChange = [&] { ++changes; };
    // Setting the text the box already shows runs no handler.
    form.edit->SetText("20"); // the text it shows already
    EXPECT_EQ(changes, 0);
    form.edit->SetText("21");
    EXPECT_EQ(changes, 1);
    Activate(form.window());
    TypeInto(form.edit->widget(), "345");
    // One change from "21" plus one for each of the three keystrokes gives 4.
    EXPECT_EQ(changes, 4); // one per keystroke
    EXPECT_EQ(form.edit->Text(), "345");
}

// The position follows the box only for whole numbers within 10 to 100. Otherwise it keeps the
// last valid value: "0055" reads as 55; "abc", "", "101" and "9" leave 55; "10" is the minimum and
// is taken; "12.5" leaves 10.
TEST_F(PlatformTest, TiedUpDownReadsValidTextOnly)
{
    const struct {
        const char* text;
        int position;
    } cases[] = {{"40", 40},  {"0055", 55}, {"abc", 55}, {"", 55},
                 {"101", 55}, {"9", 55},    {"10", 10},  {"12.5", 10}};
    for (const auto& c : cases) {
        form.edit->SetText(c.text);
        EXPECT_EQ(form.upDown->Position(), c.position) << c.text;
    }
}

TEST_F(PlatformTest, UpDownFromCodeWritesTheEditButRunsNoClick)
{
    std::vector<std::string> order;
    form.edit->OnChange = [&] { order.push_back("change " + form.edit->Text().toStdString()); };
    form.upDown->OnClick = [&] { order.push_back("click"); };
    // Set from code, it writes the box (one change each) but runs no click.
    form.upDown->SetPosition(30);
    // 500 is clamped to the maximum of 100, so the box reads "100".
    form.upDown->SetPosition(500); // limited to the range
    EXPECT_EQ(order, (std::vector<std::string>{"change 30", "change 100"}));
    EXPECT_EQ(form.upDown->Position(), 100);
}

TEST_F(PlatformTest, ArrowClickStepsStopsAtTheEndsWritesTheEditThenClicks)
{
    std::vector<std::string> order;
    form.edit->OnChange = [&] { order.push_back("change " + form.edit->Text().toStdString()); };
    form.upDown->OnClick = [&] { order.push_back("click"); };
    Activate(form.window());
    form.edit->SetText("97");
    order.clear();
    // Up from 97 by the step of 5 would be 102; it is clamped to 100, written to the box, and then
    // the click runs.
    ClickArrow(form.upDown->widget(), true);
    ClickArrow(form.upDown->widget(), true); // already at 100: no change, still a click
    EXPECT_EQ(order, (std::vector<std::string>{"change 100", "click", "click"}));
    // The box no longer holds a number, so the down arrow starts from the last valid 100 and
    // writes 95.
    form.edit->SetText("junk"); // the click starts from the last valid position
    order.clear();
    ClickArrow(form.upDown->widget(), false);
    EXPECT_EQ(order, (std::vector<std::string>{"change 95", "click"}));

    int clicks = 0;
    form.untied->OnClick = [&] { ++clicks; };
    // Clicks past the end still run the handler, so there are five clicks but the position stops
    // at 3.
    for (int i = 0; i < 5; ++i)
        ClickArrow(form.untied->widget(), true);
    EXPECT_EQ(form.untied->Position(), 3);
    EXPECT_EQ(clicks, 5);
}

TEST_F(PlatformTest, TrackBarRunsItsHandlerForUserMovesOnly)
{
    int changes = 0, exits = 0;
    form.bar->OnChange = [&] { ++changes; };
    form.bar->OnExit = [&] { ++exits; };
    // A move from code is not the user's and runs no handler.
    form.bar->SetPosition(20);
    EXPECT_EQ(changes, 0);
    Activate(form.window());
    form.bar->widget()->setFocus();
    // Home sends the bar to 0, which is one user change.
    QTest::keyClick(form.bar->widget(), Qt::Key_Home);
    EXPECT_EQ(form.bar->Position(), 0);
    EXPECT_EQ(changes, 1);
    // Focus moving to another control of the same form counts as leaving the bar.
    form.other->widget()->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST_F(PlatformTest, SwitchingWindowsIsNoExit)
{
    int exits = 0;
    form.edit->OnExit = [&] { ++exits; };
    Activate(form.window());
    form.edit->widget()->setFocus();
    // A separate top-level window. Taking the activation away from the form must not count as
    // leaving the edit.
    QWidget elsewhere;
    Activate(&elsewhere);
    EXPECT_EQ(exits, 0);
    // Back in the form, the edit still has the focus, so moving to Other is the first exit.
    Activate(form.window());
    form.other->widget()->setFocus();
    EXPECT_EQ(exits, 1);
}

// White is see-through in an image, and one never drawn on starts without a picture of its own:
// it must show the same (nothing) and read back the same (white, at its size) as a white one,
// before the first drawing and after Clear.
TEST_F(PlatformTest, AnImageIsSeeThroughWhiteUntilDrawnOn)
{
    Image* image = form.image;
    // The image's own middle, (20,15) in its 40 by 30 area, mapped to window coordinates so it can
    // be read from a grab of the whole window.
    const QPoint middle = image->widget()->mapTo(form.window(), QPoint(20, 15));
    // Pending paints are processed first, so the grab shows the latest state.
    const auto shown = [&] {
        QApplication::processEvents();
        return form.window()->grab().toImage().pixelColor(middle);
    };
    const auto allWhite = [&] {
        const QImage& picture = image->Picture();
        if (picture.size() != QSize(40, 30))
            return false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) != QColor(Qt::white))
                    return false;
        return true;
    };
    // Three pixels left of the image: the form's background, which a see-through image must show
    // unchanged.
    const QColor ground = form.window()->grab().toImage().pixelColor(
        image->widget()->mapTo(form.window(), QPoint(-3, 15)));
    image->Clear(); // before any drawing: still nothing to show
    EXPECT_EQ(shown(), ground);
    EXPECT_TRUE(allWhite());

    Canvas& canvas = image->Canvas();
    canvas.PenColor = Qt::red;
    // A line along row 15 across the full width passes through the sampled middle pixel.
    canvas.MoveTo(0, 15);
    canvas.LineTo(40, 15);
    EXPECT_EQ(shown(), QColor(Qt::red));
    EXPECT_EQ(image->Picture().pixelColor(20, 15), QColor(Qt::red));

    // After Clear the shown pixel returns to the background and the picture reads all white again,
    // as before the first drawing.
    image->Clear();
    EXPECT_EQ(shown(), ground);
    EXPECT_TRUE(allWhite());
}

TEST_F(PlatformTest, ImageReactsToTheLeftButtonOnly)
{
    Image* image = form.image;
    int clicks = 0, doubles = 0;
    image->OnClick = [&] { ++clicks; };
    image->OnDblClick = [&] { ++doubles; };
    Activate(form.window());
    // Right and middle presses, single or double, reach neither handler.
    QTest::mouseClick(image->widget(), Qt::RightButton);
    QTest::mouseDClick(image->widget(), Qt::RightButton);
    QTest::mouseClick(image->widget(), Qt::MiddleButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(doubles, 0);
    QTest::mouseClick(image->widget(), Qt::LeftButton);
    QTest::mouseDClick(image->widget(), Qt::LeftButton);
    // Only a lower bound on clicks, because the left double click may also deliver a press of its
    // own.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubles, 1);
}

TEST_F(PlatformTest, WhatTheMouseDoesTheKeyboardDoesToo)
{
    int clicks = 0, doubles = 0, exits = 0;
    form.toggle->OnClick = [&] { ++clicks; };
    form.other->OnDblClick = [&] { ++doubles; };
    form.edit->OnExit = [&] { ++exits; };
    Activate(form.window());

    // A speed button: a click leaves the box being typed into; Tab reaches it and Space presses it.
    form.edit->widget()->setFocus();
    // Clicking the speed button runs its handler but leaves the focus in the edit, so no exit is
    // counted.
    QTest::mouseClick(form.toggle->widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form.edit->widget()->hasFocus());
    EXPECT_EQ(exits, 0);
    // Tab focus, as the keyboard would give; the assert stops the test if the button cannot take
    // it.
    form.toggle->widget()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(form.toggle->widget()->hasFocus());
    QTest::keyClick(form.toggle->widget(), Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    // Pressed twice now, by mouse and by Space, in a group that allows all up, so it is up again.
    EXPECT_FALSE(form.toggle->Down());

    // A box's double-click by Return; a box without one ignores Return.
    QTest::keyClick(form.other->widget(), Qt::Key_Return);
    QTest::keyClick(form.edit->widget(), Qt::Key_Return);
    EXPECT_EQ(doubles, 1);

    // A pop-up menu by Shift+F10.
    ASSERT_FALSE(form.popup->isVisible());
    // Sent to the window rather than to a control.
    QTest::keyClick(form.window(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(form.popup->isVisible());
    // Hidden again so that an open menu does not outlast the test.
    form.popup->hide();
}

// Wherever the focus goes by the keyboard, a frame in the highlight colour of the platform's
// palette stands around the control, whatever kind of control it is.
TEST_F(PlatformTest, TheFocusedControlIsFramedInTheHighlightColour)
{
    // The control's rectangle in window coordinates, so it can be compared with a grab of the
    // window.
    const auto InWindow = [this](const QWidget* control) {
        return QRect(control->mapTo(form.window(), QPoint(0, 0)), control->size());
    };
    Activate(form.window());
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QWidget* controls[] = {form.edit->widget(), form.bar->widget(), form.a->widget(),
                           form.toggle->widget(), form.check->widget()};
    for (QWidget* control : controls) {
        control->setFocus(Qt::TabFocusReason);
        // The control's name in the message shows which kind refused the focus.
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
        QApplication::processEvents();
        const QImage shown = form.window()->grab().toImage();
        // QRect's right() is left + width - 1. For a control from x 10, 60 wide (right 69), this
        // gives 8 to 70: two columns out on the left and top, one on the right and bottom.
        const QRect around = InWindow(control).adjusted(-2, -2, 1, 1);
        // The two rows and columns just outside the control, midway along each side.
        const QPoint sides[] = {{around.left(), around.center().y()},
                                {around.right(), around.center().y()},
                                {around.center().x(), around.top()},
                                {around.center().x(), around.bottom()}};
        for (const QPoint& at : sides)
            EXPECT_EQ(shown.pixelColor(at), highlight)
                << control->objectName().toStdString() << " at " << at.x() << "," << at.y();
    }
    // The focus gone from the program's windows: no frame left behind.
    form.edit->widget()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // With no control holding the focus, the grab must no longer show the frame. Only the left
    // side is sampled.
    form.edit->widget()->clearFocus();
    QApplication::processEvents();
    const QImage shown = form.window()->grab().toImage();
    const QRect around = InWindow(form.edit->widget()).adjusted(-2, -2, 1, 1);
    EXPECT_NE(shown.pixelColor(around.left(), around.center().y()), highlight);
}

TEST_F(PlatformTest, SpeedButtonGroups)
{
    int clicks = 0;
    // The chained assignment gives all three buttons one shared counter.
    form.a->OnClick = form.b->OnClick = form.toggle->OnClick = [&] { ++clicks; };
    // Done from code: B goes down, A goes up, and no handler runs.
    form.b->SetDown(true); // from code: no handler, the other goes up
    EXPECT_TRUE(form.b->Down());
    EXPECT_FALSE(form.a->Down());
    EXPECT_EQ(clicks, 0);

    Activate(form.window());
    QTest::mouseClick(form.a->widget(), Qt::LeftButton);
    EXPECT_TRUE(form.a->Down());
    EXPECT_FALSE(form.b->Down());
    // In an exclusive group, a click on the button already down keeps it down but still counts as
    // a click.
    QTest::mouseClick(form.a->widget(), Qt::LeftButton); // exclusive: stays down
    EXPECT_TRUE(form.a->Down());
    EXPECT_TRUE(form.a->widget()->isChecked());
    EXPECT_EQ(clicks, 2);

    QTest::mouseClick(form.toggle->widget(), Qt::LeftButton);
    EXPECT_TRUE(form.toggle->Down());
    QTest::mouseClick(form.toggle->widget(), Qt::LeftButton); // all-up allowed: toggles
    EXPECT_FALSE(form.toggle->Down());

    // A disabled button neither goes down nor clicks. The count stays at 4: two clicks on A and
    // two on Toggle.
    form.b->SetEnabled(false);
    QTest::mouseClick(form.b->widget(), Qt::LeftButton);
    EXPECT_FALSE(form.b->Down());
    EXPECT_EQ(clicks, 4);
}

TEST_F(PlatformTest, CheckBoxClicksAreTheUsers)
{
    int clicks = 0;
    form.check->OnClick = [&] { ++clicks; };
    // Set from code, it runs no click. The user's click then takes the box from checked to
    // unchecked.
    form.check->SetChecked(true);
    EXPECT_EQ(clicks, 0);
    Activate(form.window());
    QTest::mouseClick(form.check->widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form.check->Checked());
}

TEST_F(PlatformTest, FaultIsCaughtOnceAtTheOutermostHandler)
{
    int stored = 0;
    bool after = false;
    form.other->OnChange = [&] {
        stored = 1;
        throw ArithmeticFault("Floating point division by zero");
    };
    form.edit->OnChange = [&] {
        // This nested set throws from Other's handler. The fault unwinds through this handler,
        // skipping the line after it.
        form.other->SetText("x"); // nested: the fault passes through here
        after = true;
    };
    Activate(form.window());
    TypeInto(form.edit->widget(), "1");
    EXPECT_EQ(stored, 1); // what was stored before the fault stays
    EXPECT_FALSE(after);  // the rest of the chain is abandoned
    // Caught once, at the outermost level, so there is exactly one message.
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Title, "Skyvane");
    EXPECT_EQ(services.Messages[0].Text, "Floating point division by zero");
    // The program goes on.
    form.other->OnChange = nullptr;
    TypeInto(form.edit->widget(), "2");
    EXPECT_TRUE(after);
}

// Two boxes whose handlers set each other, each to the text the other undoes: left alone the
// chain would nest until the stack ran out. The net stops it with one message, and both boxes work
// again afterwards.
TEST_F(PlatformTest, HandlersThatKeepSettingEachOtherAreStoppedWithAMessage)
{
    int runs = 0;
    form.edit->OnChange = [&] {
        ++runs;
        // "1" makes Other "low", which sets the edit to "2", which makes Other "high", which sets
        // "1" again, and so on without end. Only the edit's runs are counted.
        form.other->SetText(form.edit->Text() == "1" ? "low" : "high");
    };
    form.other->OnChange = [&] { form.edit->SetText(form.other->Text() == "low" ? "2" : "1"); };
    Activate(form.window());
    TypeInto(form.edit->widget(), "1");
    EXPECT_EQ(runs, ChangeDepthLimit); // the typed run and the ones nested inside it
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text,
              "The box Edit of the window \"Test\" kept changing itself; the change was stopped "
              "after 64 rounds.");
    // Once stopped, the platform is back outside any handler, with no nesting left behind.
    EXPECT_FALSE(platform.InsideHandler());

    // A chain that settles within the limit runs whole, again and again.
    int settling = 0;
    form.other->OnChange = nullptr;
    // Typing "1" runs this with 1, which sets 2, and so on up to 40. That is 40 runs, 39 of them
    // nested, and the test expects them all to complete.
    form.edit->OnChange = [&] {
        ++settling;
        const int value = form.edit->Text().toInt();
        if (value < 40)
            form.edit->SetText(QString::number(value + 1)); // 39 runs inside the typed one
    };
    // Three rounds, and still only the one earlier message: the count of rounds starts afresh with
    // each typed change.
    for (int round = 0; round < 3; ++round) {
        settling = 0;
        TypeInto(form.edit->widget(), "1");
        EXPECT_EQ(settling, 40);
        EXPECT_EQ(form.edit->Text(), "40");
    }
    EXPECT_EQ(services.Messages.size(), 1u);
}

// A window whose showing handler faults, shown from inside a handler: the fault does not pass
// through Qt's showing, which would leave the window marked shown but never on the screen. Qt
// finishes, and the fault then abandons the handler that showed the window.
TEST_F(PlatformTest, AFaultWhileQtShowsAWindowWaitsUntilQtHasFinished)
{
    // A local form whose showing handler always faults.
    struct FaultingShow : Form {
        explicit FaultingShow(Platform& p) : Form(p, "Faulting", "Faulting", QSize(100, 80), false)
        {
        }
        void FormShow() override { throw ArithmeticFault("Invalid floating point operation"); }
    } second(platform);
    bool after = false;
    form.edit->OnChange = [&] {
        second.Show();
        after = true;
    };
    Activate(form.window());
    TypeInto(form.edit->widget(), "1");
    EXPECT_FALSE(after);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "Invalid floating point operation");
    // The window must have a native handle and be visible: Qt completed the show before the fault
    // was raised.
    ASSERT_NE(second.window()->windowHandle(), nullptr);
    EXPECT_TRUE(second.window()->windowHandle()->isVisible());
    EXPECT_FALSE(platform.InsideHandler());
}

TEST_F(PlatformTest, AFaultIsShownOverTheProgramsActiveWindow)
{
    const auto fault = [] { throw ArithmeticFault("Floating point division by zero"); };
    Activate(form.window());
    // Raised with the form active, so the first message has a window to stand over.
    platform.Dispatch(fault);
    // A file dialog takes the focus, closes, and the window system has not given it back yet.
    {
        // WA_DontShowOnScreen lets the widget become active without appearing. It is destroyed at
        // the end of the block, as a closed dialog would be.
        QWidget dialog;
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    // No window is active now. The test still expects the second message to be placed over the
    // form.
    QApplication::setActiveWindow(nullptr);
    platform.Dispatch(fault);
    ASSERT_EQ(services.Messages.size(), 2u);
    EXPECT_EQ(services.Messages[0].Over, form.window());
    EXPECT_EQ(services.Messages[1].Over, form.window());
}

TEST_F(PlatformTest, BusyCursorIsRestoredWhenAFaultAbandonsTheHandler)
{
    platform.Dispatch([&] {
        // The busy state is set while this guard lives. The test expects it cleared once the fault
        // has left the handler.
        BusyCursor busy(platform);
        EXPECT_TRUE(services.Busy);
        throw FileError("Cannot open file 'x'");
    });
    EXPECT_FALSE(services.Busy);
    EXPECT_EQ(services.Messages.size(), 1u);
}

TEST_F(PlatformTest, ClosingHidesSecondaryWindowsAndEndsTheProgramFromTheMain)
{
    int quits = 0;
    // Quit is replaced by a counter, so the test program is not ended.
    platform.Quit = [&] { ++quits; };
    form.Show();
    // Closing a form that is not the main one only hides it.
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(quits, 0);
    form.Show(); // still there, state kept
    EXPECT_TRUE(form.Visible());

    TestForm main(platform, true);
    main.Show();
    main.Close();
    EXPECT_EQ(quits, 1);
    // The main form's close ends the program once and runs the close handler; nothing else is
    // logged.
    EXPECT_EQ(main.log, std::vector<std::string>{"close"});
}

TEST_F(PlatformTest, F1AsksForTheNearestContextNumber)
{
    // With a help file and popups on, each request records the file, the context and where a popup
    // would stand.
    platform.HelpFilePath = "help-file";
    form.HelpPopups = true;
    Activate(form.window());
    form.edit->widget()->setFocus();
    form.HelpRequest();
    // Other has no number, so the search goes up to the client and finds 2.
    form.other->widget()->setFocus(); // no number of its own: the client's
    form.HelpRequest();
    ASSERT_EQ(services.HelpRequests.size(), 2u);
    EXPECT_EQ(services.HelpRequests[0].Context, 7);
    EXPECT_EQ(services.HelpRequests[0].File, "help-file");
    // A popup is placed at the focused control's top-left corner, in screen coordinates.
    EXPECT_EQ(services.HelpRequests[0].PopupAt, form.edit->widget()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(services.HelpRequests[1].Context, 2);

    // Pressing F1 adds a third request by the same route as calling HelpRequest directly.
    QTest::keyClick(form.edit->widget(), Qt::Key_F1); // the key itself
    EXPECT_EQ(services.HelpRequests.size(), 3u);
}

TEST(Help, TopicsByKeywordAndContext)
{
    // Each topic opens with "== keyword | contexts | title" followed by its HTML body. A "-" gives
    // no context numbers; "7, 8" gives two.
    const HelpFile help = HelpFile::Parse("== contents | - | Start\n<p>hello</p>\n"
                                          "== pitch | 7, 8 | Pitch\n<p>screw</p>\n");
    ASSERT_EQ(help.Topics().size(), 2u);
    // The keyword is found whatever its letter case.
    EXPECT_EQ(help.ByKeyword("CONTENTS")->Title, "Start");
    EXPECT_EQ(help.ByContext(8)->Keyword, "pitch");
    // A number no topic lists gives null.
    EXPECT_EQ(help.ByContext(1), nullptr);
    EXPECT_TRUE(HelpFile::Html(*help.ByContext(7)).contains("screw"));
}

TEST(Help, BuiltInFileCoversTheMainWindow)
{
    QString error;
    // Loaded from the program's resources. On failure, the error text is printed with the assert.
    const auto help = HelpFile::Load(":/help/skyvane.help", &error);
    ASSERT_TRUE(help) << error.toStdString();
    EXPECT_NE(help->ByKeyword("contents"), nullptr);
    // Each context number in this list must be listed by some topic.
    for (int context : {1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14})
        EXPECT_NE(help->ByContext(context), nullptr) << context;
    // Every link leads to a topic.
    const QRegularExpression link("href=\"topic:([^\"]+)\"");
    int links = 0;
    for (const HelpTopic& topic : help->Topics())
        for (const auto& match : link.globalMatch(topic.Body)) {
            ++links;
            EXPECT_NE(help->ByKeyword(match.captured(1)), nullptr)
                << topic.Keyword.toStdString() << " -> " << match.captured(1).toStdString();
        }
    // More than ten links, so an empty or link-free file cannot pass.
    EXPECT_GT(links, 10);
}

TEST(Help, MissingFileOrTopicIsTheViewersOwnMessage)
{
    HelpViewer viewer;
    QString error;
    // Errors name what was missing: the path here, the keyword below.
    EXPECT_FALSE(viewer.ShowKeyword("/no/such/help", "contents", &error));
    EXPECT_TRUE(error.contains("/no/such/help"));
    EXPECT_FALSE(viewer.ShowKeyword(":/help/skyvane.help", "nothing-here", &error));
    EXPECT_TRUE(error.contains("nothing-here"));
    EXPECT_TRUE(viewer.ShowContext(":/help/skyvane.help", 13, &error));
    EXPECT_EQ(viewer.Current()->Keyword, "rpm");

    QTemporaryDir dir;
    const QString path = dir.filePath("mine.help");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("== contents | - | Mine\n<p>own text</p>\n");
    file.close();
    // The environment variable overrides the default path. Once it is removed, the built-in
    // resource is used again.
    qputenv("SKYVANE_HELP", path.toUtf8());
    EXPECT_EQ(DefaultHelpFilePath(), path);
    qunsetenv("SKYVANE_HELP");
    EXPECT_EQ(DefaultHelpFilePath(), ":/help/skyvane.help");
    EXPECT_TRUE(viewer.ShowKeyword(path, "contents", &error));
    EXPECT_EQ(viewer.Current()->Title, "Mine");
}

// ---- Dialogs

TEST_F(PlatformTest, AFaultWhileADialogIsOpenIsCaughtThereAndTheHandlerGoesOn)
{
    // This box's handler always faults. It runs while the message box is open.
    form.other->OnChange = [] { throw ArithmeticFault("Floating point overflow"); };
    bool finished = false;
    form.edit->OnChange = [&] {
        // The handler opens a dialog; its fault is caught at the dialog and does not abandon this
        // handler.
        platform.Message("first"); // while it is open, the person types into another box
        finished = true;
    };
    // Runs while the dialog is open. It clears itself first, so the fault message opened inside it
    // does not run it again.
    services.WhileOpen = [&] {
        services.WhileOpen = nullptr;
        TypeInto(form.other->widget(), "9");
    };
    Activate(form.window());
    TypeInto(form.edit->widget(), "1");
    EXPECT_TRUE(finished); // the handler that opened the dialog was not abandoned
    ASSERT_EQ(services.Messages.size(), 2u);
    EXPECT_EQ(services.Messages[0].Text, "first");
    EXPECT_EQ(services.Messages[1].Text, "Floating point overflow");
    EXPECT_FALSE(platform.InsideHandler());
}

TEST_F(PlatformTest, ADialogTakesTheFocusFromTheWindowAndGivesItBack)
{
    Activate(form.window());
    form.log.clear();
    std::vector<std::string> during;
    // Takes a copy of the log while the message is open, before the window gets the focus back.
    services.WhileOpen = [&] { during = form.log; };
    form.edit->OnChange = [&] { platform.Message("Motor Stalling"); };
    form.edit->SetText("x");
    EXPECT_EQ(during, std::vector<std::string>{"form deactivate"});
    EXPECT_EQ(form.log, (std::vector<std::string>{"form deactivate", "form activate"}));

    form.log.clear();
    // A null answer is a cancelled file dialog: OpenFile returns false, and the window is still
    // deactivated and activated again around it.
    services.FileAnswers = {std::nullopt};
    EXPECT_FALSE(platform.OpenFile(form.window(), {}));
    EXPECT_EQ(form.log, (std::vector<std::string>{"form deactivate", "form activate"}));
}

TEST_F(PlatformTest, DialogsCarryTheProgramsTitleAndOnlyDataFilesAskToBeCreated)
{
    FileDialogSpec wanted;
    wanted.Filter = "Bitmaps (*.bmp)|*.bmp";
    wanted.FilterIndex = 2;
    platform.SaveFile(form.window(), wanted);
    platform.SavePicture(form.window(), wanted);
    platform.OpenFile(form.window(), wanted);
    ASSERT_EQ(services.FileDialogs.size(), 3u);
    // Only the plain save dialog asks to create the file; the picture save does not. The open
    // dialog's setting is not checked.
    EXPECT_TRUE(services.FileDialogs[0].AskToCreate);
    EXPECT_FALSE(services.FileDialogs[1].AskToCreate);
    for (const FileDialogSpec& shown : services.FileDialogs) {
        EXPECT_EQ(shown.PromptTitle, "Skyvane");
        // The filter index chosen by the caller passes through unchanged to each dialog shown.
        EXPECT_EQ(shown.FilterIndex, 2);
    }
}

// The filter alternates descriptions and patterns separated by "|". Each pair becomes "description
// (patterns)": semicolons become spaces, "*.*" becomes "*", the description is kept as written, a
// trailing empty pattern gives "()", and an empty filter gives no entries.
TEST(NameFilters, EachPatternListedAndStarDotStarMeansEveryFile)
{
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Skyvane data    ( *.pd )|*.pd|All files   ( *. *  )|*.*",
         {"Skyvane data    ( *.pd ) (*.pd)", "All files   ( *. *  ) (*)"}},
        {"All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp",
         {"All (*.bmp;*.ico;*.emf;*.wmf) (*.bmp *.ico *.emf *.wmf)", "Bitmaps (*.bmp) (*.bmp)"}},
        {"odd|", {"odd ()"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFilters(c.filter), c.expected) << c.filter;
}

TEST_F(PlatformTest, PrintIsAnsweredAndRendersOnePageOfTheGivenSize)
{
    services.PageSize = {300, 400};
    // Answers are used in order: the first print is cancelled, the second goes ahead.
    services.PrintAnswers = {false, true};
    auto render = [](QPainter& painter, const QRect& page) {
        // Drawn at half the page width: on a 300 wide page, a 5 by 5 square from (150,10).
        painter.fillRect(QRect(page.width() / 2, 10, 5, 5), Qt::blue);
    };
    EXPECT_FALSE(platform.Print(form.window(), render)); // cancelled: no job
    EXPECT_TRUE(services.Printed.empty());
    EXPECT_TRUE(platform.Print(form.window(), render));
    ASSERT_EQ(services.Printed.size(), 1u);
    EXPECT_EQ(services.Printed[0].size(), QSize(300, 400));
    // (152,12) lies inside the square from (150,10) to (154,14); (10,12) is outside it and white.
    EXPECT_EQ(services.Printed[0].pixelColor(152, 12), QColor(Qt::blue));
    EXPECT_EQ(services.Printed[0].pixelColor(10, 12), QColor(Qt::white));
}

TEST_F(PlatformTest, ExclusiveGroupKeepsItsButtonDownWhenToldToLetItUp)
{
    ASSERT_TRUE(form.a->Down());
    // In an exclusive group without all-up, the button that is down refuses to go up.
    form.a->SetDown(false);
    EXPECT_TRUE(form.a->Down());
    EXPECT_TRUE(form.a->widget()->isChecked());
    form.b->SetDown(false); // already up: stays up
    EXPECT_FALSE(form.b->Down());
    // The toggle group allows all up, so it can be raised again from code.
    form.toggle->SetDown(true); // all-up allowed: it lets go
    form.toggle->SetDown(false);
    EXPECT_FALSE(form.toggle->Down());
}

// ---- The program's active window

TEST_F(PlatformTest, AnotherApplicationTakingTheFocusIsNoDeactivation)
{
    Activate(form.window());
    form.log.clear();
    // The application losing the activation is not a deactivation of the form, and it stays the
    // program's active form.
    QApplication::setActiveWindow(nullptr);       // the person switches to another program
    QApplication::setActiveWindow(form.window()); // and back
    EXPECT_TRUE(form.log.empty());
    EXPECT_EQ(platform.ActiveForm(), &form);

    QWidget helpViewer; // stands outside the program's windows, as the help viewer does
    // A window marked as outside is treated like another program: activating it and coming back
    // logs nothing.
    Platform::MarkOutside(&helpViewer);
    helpViewer.show();
    QApplication::setActiveWindow(&helpViewer);
    QApplication::setActiveWindow(form.window());
    EXPECT_TRUE(form.log.empty());
}

TEST_F(PlatformTest, TheWindowLeftIsDeactivatedBeforeTheNextIsActivated)
{
    TestForm second(platform);
    second.objectName = "second";
    Activate(form.window());
    std::vector<std::string> journal;
    // Both forms write to one journal, so the order across the two windows can be checked.
    form.journal = second.journal = &journal;
    // Qt announces the new window before it lets the old one go; the windows see the old one
    // let go first.
    Activate(second.window());
    // Back to the first window. Again, the window left is deactivated before the next is
    // activated.
    QApplication::setActiveWindow(form.window());
    EXPECT_EQ(journal, (std::vector<std::string>{"form deactivate", "second activate",
                                                 "second deactivate", "form activate"}));
}

TEST(PlaceBeside, RightOfTheOtherWindowElseLeftElseWhereItIs)
{
    const QRect screen(0, 0, 1280, 1024);
    // Spans x 348 to 939 and y 263 to 730.
    const QRect chart(348, 263, 592, 468); // a chart centred on that screen
    const struct {
        const char* name;
        QRect mine, theirs, screen;
        std::optional<QPoint> place;
    } cases[] = {
        {"overlapping, room on the right", {700, 190, 160, 320}, chart, screen, QPoint(948, 190)},
        {"apart already", {950, 190, 160, 320}, chart, screen, std::nullopt},
        {"no room right, room left",
         {700, 190, 160, 320},
         chart.translated(300, 0),
         screen,
         QPoint(480, 190)},
        {"no room either side",
         {300, 190, 160, 320},
         {100, 100, 1000, 500},
         screen.adjusted(0, 0, -100, 0),
         std::nullopt},
        {"kept on the screen vertically", {700, 600, 160, 500}, chart, screen, QPoint(948, 524)},
    };
    for (const auto& c : cases) {
        const auto place = PlaceBeside(c.mine, c.theirs, c.screen);
        EXPECT_EQ(place, c.place) << c.name;
        if (place) {
            const QRect moved(*place, c.mine.size());
            // Whatever place is returned must clear the other window and lie wholly on the screen.
            EXPECT_FALSE(moved.intersects(c.theirs)) << c.name;
            EXPECT_TRUE(c.screen.contains(moved)) << c.name;
        }
    }
}

TEST(PlaceSideBySide, BesideWhereTheOtherStandsElseBothMovedJustEnough)
{
    const QRect screen(0, 0, 1280, 1024);
    // Spans x 347 to 932.
    const QRect chart(347, 281, 586, 462); // a chart centred on that screen
    const struct {
        const char* name;
        QRect mine, theirs, screen;
        std::optional<PairPlaces> places;
    } cases[] = {
        // Two charts centred on top of each other: the first slides left just enough.
        {"on top of each other", chart, chart, screen,
         PairPlaces{QPoint(694, 281), QPoint(100, 281)}},
        // Room beside the other where it stands: it stays.
        {"room on the right", chart, chart.translated(-300, 0), screen,
         PairPlaces{QPoint(641, 281), QPoint(47, 281)}},
        {"apart already", chart.translated(600, 0), chart.translated(-300, 0), screen,
         std::nullopt},
        {"screen too narrow for both", chart, chart, QRect(0, 0, 1024, 768), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto places = PlaceSideBySide(c.mine, c.theirs, c.screen);
        // Compared first, so the dereferences below happen only when both sides hold places.
        ASSERT_EQ(places.has_value(), c.places.has_value()) << c.name;
        if (!places)
            continue;
        EXPECT_EQ(places->Mine, c.places->Mine) << c.name;
        EXPECT_EQ(places->Theirs, c.places->Theirs) << c.name;
        const QRect mine(places->Mine, c.mine.size()), theirs(places->Theirs, c.theirs.size());
        EXPECT_FALSE(mine.intersects(theirs)) << c.name;
        EXPECT_TRUE(c.screen.contains(mine) && c.screen.contains(theirs)) << c.name;
    }
}

TEST_F(PlatformTest, FormFrameCentredOnTheScreen)
{
    form.window()->show();
    // The window is shown first, so its frame geometry includes the decorations.
    form.CentreOnScreen();
    const QRect screen = form.window()->screen()->availableGeometry();
    const QPoint off = form.window()->frameGeometry().center() - screen.center();
    // One pixel of tolerance allows for rounding when the frame or the screen has an odd size.
    EXPECT_LE(std::abs(off.x()), 1);
    EXPECT_LE(std::abs(off.y()), 1);
}

// A long command looks for a cancel: Escape or the watch's button cancels, other input is dropped,
// and what runs meanwhile (a timer here) is an event of its own whose fault is shown apart and
// leaves the command running.
TEST_F(PlatformTest, ACancelWatchLetsOnlyEscapeAndItsButtonThrough)
{
    Button* cancel = form.cancel;
    Activate(form.window());
    int changes = 0;
    form.edit->OnChange = [&] { ++changes; };
    // Runs one command that looks for a cancel up to three times. The person's actions run on each
    // look. It returns whether the command was cancelled and how many looks it took.
    const auto command = [&](const std::function<void()>& person) {
        bool cancelled = false;
        int looks = 0;
        services.WhilePolled = person;
        platform.Dispatch([&] {
            CancelWatch watch(platform, cancel);
            // The loop counter ends one past the last look: cancelled at look 1 leaves 2, and
            // three clean looks leave 4, so subtracting 1 gives the number of looks.
            for (looks = 1; looks <= 3 && !cancelled; ++looks)
                cancelled = watch.Cancelled();
        });
        // Cleared so the person's actions do not run again during later input.
        services.WhilePolled = {};
        return std::pair(cancelled, looks - 1);
    };

    // Typing, clicks elsewhere, a wheel turn: dropped, and nothing cancels.
    auto [cancelled, looks] = command([&] {
        TypeInto(form.edit->widget(), "7");
        QTest::mouseClick(form.toggle->widget(), Qt::LeftButton);
        // Return sent to the window is also dropped, and the click on Toggle never reaches it, so
        // it stays up.
        QTest::keyClick(form.window(), Qt::Key_Return);
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(form.toggle->Down());

    std::tie(cancelled, looks) =
        command([&] { QTest::keyClick(form.edit->widget(), Qt::Key_Escape); });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(looks, 1);

    std::tie(cancelled, looks) =
        command([&] { QTest::mouseClick(cancel->widget(), Qt::LeftButton); });
    EXPECT_TRUE(cancelled);

    // A timer's handler that faults during a look: its own message, and the command goes on.
    services.Messages.clear();
    bool set = false;
    std::tie(cancelled, looks) = command([&] {
        // std::exchange returns the old false only once, so the timer is started on the first look
        // alone, although this runs on every look.
        if (!std::exchange(set, true))
            QTimer::singleShot(
                0, [&] { platform.Dispatch([] { throw ArithmeticFault("timer fault"); }); });
    });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(looks, 3);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, "timer fault");

    // Once the command is over, input runs again.
    TypeInto(form.edit->widget(), "7");
    EXPECT_EQ(changes, 1);
}
