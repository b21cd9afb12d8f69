// The event rules of our control layer, on a small form of its own.

#include "Driving.h"
#include "core/Faults.h"
#include "platform/Form.h"
#include "platform/Help.h"
#include "platform/ScriptedServices.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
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
        edit = Make<Edit>(client(), "Edit");
        edit->widget()->setGeometry(10, 10, 60, 21);
        other = Make<Edit>(client(), "Other");
        other->widget()->setGeometry(10, 40, 60, 21);
        upDown = Make<UpDown>(client(), "UpDown", 10, 100, 5, 20, edit);
        upDown->widget()->setGeometry(70, 10, 16, 21);
        untied = Make<UpDown>(client(), "Untied", 0, 3, 1, 0, nullptr);
        untied->widget()->setGeometry(100, 10, 16, 21);
        bar = Make<TrackBar>(client(), "Bar", 0, 150, 10, 100);
        bar->widget()->setGeometry(10, 70, 150, 30);
        a = Make<SpeedButton>(client(), "A", &group);
        b = Make<SpeedButton>(client(), "B", &group);
        toggle = Make<SpeedButton>(client(), "Toggle", &toggleGroup);
        toggleGroup.AllowAllUp = true;
        a->widget()->setGeometry(10, 110, 30, 30);
        b->widget()->setGeometry(50, 110, 30, 30);
        toggle->widget()->setGeometry(90, 110, 30, 30);
        a->SetDown(true);
        check = Make<CheckBox>(client(), "Check", "Check", false);
        check->widget()->setGeometry(10, 150, 80, 20);
        image = Make<Image>(client(), "Picture", QSize(40, 30));
        image->widget()->move(200, 10);
        SetHelpContext(edit->widget(), 7);
        SetHelpContext(client(), 2);
    }
    void FormClose() override { log.push_back("close"); }

    SpeedButtonGroup group, toggleGroup;
    Edit *edit, *other;
    UpDown *upDown, *untied;
    TrackBar* bar;
    SpeedButton *a, *b, *toggle;
    CheckBox* check;
    Image* image;
    std::vector<std::string> log;
};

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
    form.edit->SetText("20"); // the text it shows already
    EXPECT_EQ(changes, 0);
    form.edit->SetText("21");
    EXPECT_EQ(changes, 1);
    Activate(form.window());
    TypeInto(form.edit->widget(), "345");
    EXPECT_EQ(changes, 4); // one per keystroke
    EXPECT_EQ(form.edit->Text(), "345");
}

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
    form.upDown->SetPosition(30);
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
    ClickArrow(form.upDown->widget(), true);
    ClickArrow(form.upDown->widget(), true); // already at 100: no change, still a click
    EXPECT_EQ(order, (std::vector<std::string>{"change 100", "click", "click"}));
    form.edit->SetText("junk"); // the click starts from the last valid position
    order.clear();
    ClickArrow(form.upDown->widget(), false);
    EXPECT_EQ(order, (std::vector<std::string>{"change 95", "click"}));

    int clicks = 0;
    form.untied->OnClick = [&] { ++clicks; };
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
    form.bar->SetPosition(20);
    EXPECT_EQ(changes, 0);
    Activate(form.window());
    form.bar->widget()->setFocus();
    QTest::keyClick(form.bar->widget(), Qt::Key_Home);
    EXPECT_EQ(form.bar->Position(), 0);
    EXPECT_EQ(changes, 1);
    form.other->widget()->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST_F(PlatformTest, SwitchingWindowsIsNoExit)
{
    int exits = 0;
    form.edit->OnExit = [&] { ++exits; };
    Activate(form.window());
    form.edit->widget()->setFocus();
    QWidget elsewhere;
    Activate(&elsewhere);
    EXPECT_EQ(exits, 0);
    Activate(form.window());
    form.other->widget()->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST_F(PlatformTest, ImageCanvasAndClicks)
{
    Image* image = form.image;
    EXPECT_EQ(image->Canvas().pixelColor(5, 5).alpha(), 0); // transparent until drawn on
    image->Canvas().setPixelColor(5, 5, Qt::red);
    EXPECT_EQ(image->Canvas().pixelColor(5, 5), QColor(Qt::red));
    int clicks = 0, doubles = 0;
    image->OnClick = [&] { ++clicks; };
    image->OnDblClick = [&] { ++doubles; };
    Activate(form.window());
    QTest::mouseClick(image->widget(), Qt::LeftButton);
    QTest::mouseDClick(image->widget(), Qt::LeftButton);
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubles, 1);
    image->Clear();
    EXPECT_EQ(image->Canvas().pixelColor(5, 5).alpha(), 0);
}

TEST_F(PlatformTest, SpeedButtonGroups)
{
    int clicks = 0;
    form.a->OnClick = form.b->OnClick = form.toggle->OnClick = [&] { ++clicks; };
    form.b->SetDown(true); // from code: no handler, the other goes up
    EXPECT_TRUE(form.b->Down());
    EXPECT_FALSE(form.a->Down());
    EXPECT_EQ(clicks, 0);

    Activate(form.window());
    QTest::mouseClick(form.a->widget(), Qt::LeftButton);
    EXPECT_TRUE(form.a->Down());
    EXPECT_FALSE(form.b->Down());
    QTest::mouseClick(form.a->widget(), Qt::LeftButton); // exclusive: stays down
    EXPECT_TRUE(form.a->Down());
    EXPECT_TRUE(form.a->widget()->isChecked());
    EXPECT_EQ(clicks, 2);

    QTest::mouseClick(form.toggle->widget(), Qt::LeftButton);
    EXPECT_TRUE(form.toggle->Down());
    QTest::mouseClick(form.toggle->widget(), Qt::LeftButton); // all-up allowed: toggles
    EXPECT_FALSE(form.toggle->Down());

    form.b->SetEnabled(false);
    QTest::mouseClick(form.b->widget(), Qt::LeftButton);
    EXPECT_FALSE(form.b->Down());
    EXPECT_EQ(clicks, 4);
}

TEST_F(PlatformTest, CheckBoxClicksAreTheUsers)
{
    int clicks = 0;
    form.check->OnClick = [&] { ++clicks; };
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
        form.other->SetText("x"); // nested: the fault passes through here
        after = true;
    };
    Activate(form.window());
    TypeInto(form.edit->widget(), "1");
    EXPECT_EQ(stored, 1); // what was stored before the fault stays
    EXPECT_FALSE(after);  // the rest of the chain is abandoned
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Title, "Skyvane");
    EXPECT_EQ(services.Messages[0].Text, "Floating point division by zero");
    // The program goes on.
    form.other->OnChange = nullptr;
    TypeInto(form.edit->widget(), "2");
    EXPECT_TRUE(after);
}

TEST_F(PlatformTest, BusyCursorIsRestoredWhenAFaultAbandonsTheHandler)
{
    platform.Dispatch([&] {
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
    platform.Quit = [&] { ++quits; };
    form.Show();
    form.Close();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(quits, 0);
    form.Show(); // still there, state kept
    EXPECT_TRUE(form.Visible());

    TestForm main(platform, true);
    main.Show();
    main.Close();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(main.log, std::vector<std::string>{"close"});
}

TEST_F(PlatformTest, F1AsksForTheNearestContextNumber)
{
    platform.HelpFilePath = "help-file";
    form.HelpPopups = true;
    Activate(form.window());
    form.edit->widget()->setFocus();
    form.HelpRequest();
    form.other->widget()->setFocus(); // no number of its own: the client's
    form.HelpRequest();
    ASSERT_EQ(services.HelpRequests.size(), 2u);
    EXPECT_EQ(services.HelpRequests[0].Context, 7);
    EXPECT_EQ(services.HelpRequests[0].File, "help-file");
    EXPECT_EQ(services.HelpRequests[0].PopupAt, form.edit->widget()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(services.HelpRequests[1].Context, 2);

    QTest::keyClick(form.edit->widget(), Qt::Key_F1); // the key itself
    EXPECT_EQ(services.HelpRequests.size(), 3u);
}

TEST(Help, TopicsByKeywordAndContext)
{
    const HelpFile help = HelpFile::Parse("== contents | - | Start\n<p>hello</p>\n"
                                          "== pitch | 7, 8 | Pitch\n<p>screw</p>\n");
    ASSERT_EQ(help.Topics().size(), 2u);
    EXPECT_EQ(help.ByKeyword("CONTENTS")->Title, "Start");
    EXPECT_EQ(help.ByContext(8)->Keyword, "pitch");
    EXPECT_EQ(help.ByContext(1), nullptr);
    EXPECT_TRUE(HelpFile::Html(*help.ByContext(7)).contains("screw"));
}

TEST(Help, BuiltInFileCoversTheMainWindow)
{
    QString error;
    const auto help = HelpFile::Load(":/help/skyvane.help", &error);
    ASSERT_TRUE(help) << error.toStdString();
    EXPECT_NE(help->ByKeyword("contents"), nullptr);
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
    EXPECT_GT(links, 10);
}

TEST(Help, MissingFileOrTopicIsTheViewersOwnMessage)
{
    HelpViewer viewer;
    QString error;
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
    qputenv("SKYVANE_HELP", path.toUtf8());
    EXPECT_EQ(DefaultHelpFilePath(), path);
    qunsetenv("SKYVANE_HELP");
    EXPECT_EQ(DefaultHelpFilePath(), ":/help/skyvane.help");
    EXPECT_TRUE(viewer.ShowKeyword(path, "contents", &error));
    EXPECT_EQ(viewer.Current()->Title, "Mine");
}
