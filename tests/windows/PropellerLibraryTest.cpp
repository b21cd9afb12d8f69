// The propeller library, opened from the main window's Options menu as a person would: the
// examples the program comes with, a folder of the person's choice remembered, a propeller used
// (its blade drawn, its measured files offered in the chart) and a bad blade refused.

#include "MeasuredFixture.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace skyvane;
using namespace skyvane::testing;

namespace {

class PropellerLibraryWindow : public MeasuredWindows {
  protected:
    void SetUp() override
    {
        MeasuredWindows::SetUp();
        Start();
    }
    void OpenLibrary()
    {
        Find<QAction>(main->window(), "PropellerLibrary1")->trigger();
        QApplication::processEvents();
    }
    QTreeWidget* List() { return library->ListView1->widget(); }
    QStringList RowTexts(int row)
    {
        QStringList texts;
        for (int column = 0; column < List()->columnCount(); ++column)
            texts << library->ListView1->Cell(row, column);
        return texts;
    }
    // A click on the row's name, as a person chooses it.
    void ClickRow(int row)
    {
        QTreeWidgetItem* item = List()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QPoint at = List()->visualItemRect(item).center();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    int RowNamed(const QString& name)
    {
        for (int row = 0; row < library->ListView1->RowCount(); ++row)
            if (library->ListView1->Cell(row, 0) == name)
                return row;
        ADD_FAILURE() << name.toStdString();
        return -1;
    }
    // Folder... answered with `folder`.
    void ChooseFolder(const std::optional<QString>& folder)
    {
        services.FolderAnswers = {folder};
        QTest::mouseClick(library->Button1->widget(), Qt::LeftButton);
    }
};

} // namespace

TEST_F(PropellerLibraryWindow, AtFirstItListsTheExamplesTheProgramComesWith)
{
    OpenLibrary();
    ASSERT_TRUE(library->Visible());
    EXPECT_EQ(library->window()->windowTitle(), "Propeller Library");
    // The build's copy of data/propellers, where an installed program has the package's.
    EXPECT_EQ(library->Folder, QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               "/../share/skyvane/propellers"));
    EXPECT_TRUE(QFileInfo(library->Folder + "/SOURCES.md").isFile());
    ASSERT_EQ(library->ListView1->RowCount(), 2);
    EXPECT_EQ(RowTexts(0), QStringList({"apce_10x7", "254 mm", "178 mm", "2", "2", "1"}));
    EXPECT_EQ(RowTexts(1), QStringList({"gwsdd_10x6", "254 mm", "152 mm", "2", "2", "1"}));
    EXPECT_FALSE(library->Button3->Enabled()); // nothing chosen yet

    ClickRow(0);
    EXPECT_TRUE(library->Button3->Enabled());
    EXPECT_EQ(library->Label1->Caption(),
              "apce_10x7: blade apce_10x7_geom.txt; sweeps at 4007, 6020 RPM, static tests.");
}

TEST_F(PropellerLibraryWindow, AFolderOfThePersonsChoiceIsListedAndRemembered)
{
    OpenLibrary();
    ChooseFolder(Library());
    EXPECT_EQ(services.Settings["LibraryFolder"], Library());
    ASSERT_EQ(library->ListView1->RowCount(), 5);
    EXPECT_EQ(RowTexts(RowNamed("gwsdd_10x6_3b")),
              QStringList({"gwsdd_10x6_3b", "254 mm", "152 mm", "3", "1", "0"}));
    EXPECT_EQ(RowTexts(RowNamed("pl_100x80")),
              QStringList({"pl_100x80", "100 mm", "80 mm", "2", "0", "0"}));
    EXPECT_EQ(library->Label1->Caption(), "5 measured propellers. Choose one to see its files.");

    StartAgain();
    OpenLibrary();
    EXPECT_EQ(library->Folder, Library());
    EXPECT_EQ(library->ListView1->RowCount(), 5);

    // A folder that is gone lists nothing and says so in the window, without a message box.
    services.Settings["LibraryFolder"] = Library("gone");
    StartAgain();
    OpenLibrary();
    EXPECT_EQ(library->ListView1->RowCount(), 0);
    EXPECT_TRUE(library->Label1->Caption().startsWith(Library("gone") +
                                                      ": not a folder that can be read."));
    EXPECT_TRUE(services.Messages.empty());

    QTest::mouseClick(library->Button2->widget(), Qt::LeftButton); // Examples
    EXPECT_EQ(library->ListView1->RowCount(), 2);
    EXPECT_EQ(services.Settings["LibraryFolder"], "");

    ChooseFolder(std::nullopt); // cancelled: nothing changes
    EXPECT_EQ(library->ListView1->RowCount(), 2);
}

TEST_F(PropellerLibraryWindow, UsingAPropellerSetsItUpDrawsItsBladeAndOffersItsMeasurements)
{
    OpenLibrary();
    ChooseFolder(Library());
    MainType("Edit2", "300");
    ClickRow(RowNamed("gwsdd_10x6_3b"));
    QTest::mouseClick(library->Button3->widget(), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(main->UpDown2->Position(), 254);
    EXPECT_EQ(main->UpDown1->Position(), 3);
    EXPECT_EQ(p->Geometry.Source, Library("volume/data/gwsdd_10x6_geom.txt").toStdString());
    EXPECT_EQ(p->Section, 9);
    ASSERT_EQ(services.Messages.size(), 1u); // Momentum Theory was off
    EXPECT_TRUE(blade->Visible());
    EXPECT_FALSE(blade->Image1->Picture().isNull());
    EXPECT_GT(CountOf(blade->Image1->Picture(), White), 0);
    EXPECT_LT(CountOf(blade->Image1->Picture(), White), 202 * 200); // drawn

    ASSERT_TRUE(measured->Visible());
    QStringList offered;
    for (QAction* action : Find<QMenu>(measured->window(), "Propeller1")->actions())
        offered << action->text();
    EXPECT_EQ(offered, QStringList{"gwsdd_10x6_3b: sweep at 6036 RPM"});
    EXPECT_TRUE(measured->Files.empty());
    measured->Offered[0]->trigger(); // ticked: shown
    ASSERT_EQ(measured->Files.size(), 1u);
    EXPECT_EQ(measured->Files[0].Rpm, 6036);
    EXPECT_TRUE(measured->Offered[0]->isChecked());
    measured->Offered[0]->trigger(); // unticked: taken off
    EXPECT_TRUE(measured->Files.empty());

    // Another propeller: the chart starts afresh with its files.
    measured->Offered[0]->trigger();
    ClickRow(RowNamed("apce_10x7"));
    QTest::mouseClick(library->Button3->widget(), Qt::LeftButton);
    EXPECT_TRUE(measured->Files.empty());
    EXPECT_EQ(measured->Offered.size(), 3u);
    EXPECT_EQ(main->UpDown1->Position(), 2);
}

TEST_F(PropellerLibraryWindow, APropellerWhoseBladeCannotBeReadChangesNothing)
{
    OpenLibrary();
    ChooseFolder(Library());
    const int blades = main->UpDown1->Position(), diameter = main->UpDown2->Position();
    ClickRow(RowNamed("bad_9x6"));
    QTest::mouseClick(library->Button3->widget(), Qt::LeftButton);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.contains(Library("bad_9x6_geom.txt") + ":4:"));
    EXPECT_EQ(main->UpDown1->Position(), blades);
    EXPECT_EQ(main->UpDown2->Position(), diameter);
    EXPECT_TRUE(p->Geometry.Rows.empty());
    EXPECT_EQ(p->Theory, PropellerTheory::Classic);
    EXPECT_FALSE(measured->Visible());

    // F1 shows the library's topic.
    services.HelpRequests.clear();
    Activate(library->window());
    QTest::keyClick(library->window(), Qt::Key_F1);
    ASSERT_EQ(services.HelpRequests.size(), 1u);
    EXPECT_EQ(services.HelpRequests[0].Context, 71);

    // A double-click on a row uses it as the button does.
    QTreeWidgetItem* item = List()->topLevelItem(RowNamed("apce_10x7"));
    const QPoint at = List()->visualItemRect(item).center();
    // (A double-click is a click and then the double-click event, as the window system sends it.)
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(p->Geometry.Source, Library("apce_10x7_geom.txt").toStdString());
}
