// The desktop's own dialogs, answered by a timer from inside their event loops the way a person
// would answer them: they must come above every window and carry the program's title.

#include "Driving.h"
#include "platform/Platform.h"
#include "platform/QtServices.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace skyvane::platform;

namespace {

struct Seen {
    QString Title, Text;
    bool OnTop = false;
};

// When the next modal dialog is up: note it, then let `answer` close it.
void WhenUp(Seen& seen, std::function<void(QWidget*)> answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        seen.Title = dialog->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            seen.Text = box->text();
        seen.OnTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        answer(dialog);
    });
}

void Press(QWidget* dialog, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    box->button(button)->click();
}

class DesktopDialogs : public ::testing::Test {
  protected:
    QtServices services;
    Platform platform{services};
    QWidget alwaysOnTop{nullptr, Qt::WindowStaysOnTopHint}; // the About window's kind
    QTemporaryDir dir;
};

} // namespace

TEST_F(DesktopDialogs, MessageBoxComesAboveAWindowThatStaysOnTop)
{
    alwaysOnTop.show();
    Seen box;
    WhenUp(box, [](QWidget* dialog) { Press(dialog, QMessageBox::Ok); });
    platform.Message("Floating point division by zero");
    EXPECT_EQ(box.Title, "Skyvane");
    EXPECT_EQ(box.Text, "Floating point division by zero");
    EXPECT_TRUE(box.OnTop);
}

TEST_F(DesktopDialogs, SavePromptsAreTitledAndOnlyDataFilesAskToBeCreated)
{
    const QString existing = dir.filePath("old.md");
    QFile(existing).open(QIODevice::WriteOnly);
    const QString fresh = dir.filePath("new.md");
    FileDialogSpec wanted;
    wanted.Filter = "Electric Motor data ( *.md )|*.md|All Files ( * . * )|*.*";
    wanted.DefaultExt = "md";

    const struct {
        const char* what;
        QString path;
        bool picture;
        bool prompted;
        QString question;
    } cases[] = {
        {"replace", existing, false, true, "already exists"},
        {"replace a picture", existing, true, true, "already exists"},
        {"create", fresh, false, true, "Create the file?"},
        {"create a picture", fresh, true, false, ""},
    };
    for (const auto& c : cases) {
        Seen fileDialog, prompt;
        WhenUp(fileDialog, [&](QWidget* dialog) {
            if (c.prompted)
                WhenUp(prompt, [](QWidget* box) { Press(box, QMessageBox::No); });
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            files->selectFile(c.path);
            QMetaObject::invokeMethod(files, "accept");
        });
        const auto chosen =
            c.picture ? platform.SavePicture(nullptr, wanted) : platform.SaveFile(nullptr, wanted);
        EXPECT_TRUE(fileDialog.OnTop) << c.what;
        if (c.prompted) {
            EXPECT_FALSE(chosen) << c.what; // answered No
            EXPECT_EQ(prompt.Title, "Skyvane") << c.what;
            EXPECT_TRUE(prompt.Text.contains(c.question)) << c.what;
            EXPECT_TRUE(prompt.OnTop) << c.what;
        } else {
            EXPECT_EQ(chosen, c.path) << c.what;
        }
    }
}

// In the open dialog a typed name is taken as it stands when that file exists; only otherwise
// does the default extension go on. A name that is neither is refused with a message titled like
// every message of the program, and the dialog stays open.
TEST_F(DesktopDialogs, OpenTakesATypedNameAsItStandsBeforeAddingTheExtension)
{
    for (const char* name : {"noext", "prop.pd"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    FileDialogSpec wanted;
    wanted.Filter = "Skyvane data    ( *.pd )|*.pd|All files                         ( *. *  )|*.*";
    wanted.DefaultExt = "pd";
    const struct {
        const char* typed;
        int filter; // the entry chosen before typing, from 0
        QString chosen;
        QString refused; // the message's first line, when refused
    } cases[] = {
        {"noext", 1, dir.filePath("noext"), ""},
        {"prop", 0, dir.filePath("prop.pd"), ""},
        {"prop.pd", 0, dir.filePath("prop.pd"), ""},
        {"missing", 1, "", "missing.pd"},
    };
    for (const auto& c : cases) {
        Seen fileDialog, refusal;
        WhenUp(fileDialog, [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            files->setDirectory(dir.path());
            files->selectNameFilter(files->nameFilters().at(c.filter));
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            // A refusal is a message box over the dialog; after it the dialog is left by Cancel.
            // (The watch goes with the dialog.)
            QTimer::singleShot(0, files, [&refusal, files] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                refusal.Title = box->windowTitle();
                refusal.Text = box->text();
                box->button(QMessageBox::Ok)->click();
                QTimer::singleShot(0, files, [files] { files->reject(); });
            });
            QTest::keyClick(name, Qt::Key_Return);
        });
        const auto chosen = platform.OpenFile(nullptr, wanted);
        if (c.refused.isEmpty()) {
            EXPECT_EQ(chosen, c.chosen) << c.typed;
            EXPECT_EQ(refusal.Title, "") << c.typed << ": " << refusal.Text.toStdString();
        } else {
            EXPECT_FALSE(chosen) << c.typed;
            EXPECT_EQ(refusal.Title, "Skyvane") << c.typed;
            EXPECT_TRUE(refusal.Text.startsWith(c.refused + "\n")) << refusal.Text.toStdString();
        }
    }
}

// The filter descriptions keep their spacing in the dialog's list of file types (Qt's own dialog
// would run the blanks together).
TEST_F(DesktopDialogs, FilterDescriptionsAreShownAsWritten)
{
    FileDialogSpec wanted;
    wanted.Filter = "Skyvane data    ( *.pd )|*.pd|All files                         ( *. *  )|*.*";
    wanted.DefaultExt = "pd";
    wanted.FilterIndex = 2;
    QStringList shown;
    int current = -1;
    Seen fileDialog;
    WhenUp(fileDialog, [&](QWidget* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        current = types->currentIndex();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    platform.OpenFile(nullptr, wanted);
    EXPECT_EQ(shown, QStringList({"Skyvane data    ( *.pd )",
                                  "All files                         ( *. *  )"}));
    EXPECT_EQ(current, 1);
}
