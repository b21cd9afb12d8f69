// The desktop's own dialogs, answered by a timer from inside their event loops the way a person
// would answer them: they must come above every window and carry the program's title.

#include "Driving.h"
#include "platform/Platform.h"
#include "platform/QtServices.h"

#include <QDialog>
#include <QFileDialog>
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
