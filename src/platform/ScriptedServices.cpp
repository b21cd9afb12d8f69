#include "platform/ScriptedServices.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace skyvane::platform {

namespace {

// A window standing in for the dialog: it takes the focus from the active window for as long as
// the dialog is open, then gives it back.
class OpenDialog {
  public:
    explicit OpenDialog(const std::function<void()>& whileOpen)
        : previous_(QApplication::activeWindow())
    {
        stand_.setObjectName("ScriptedDialog");
        stand_.setAttribute(Qt::WA_DontShowOnScreen);
        stand_.show();
        QApplication::setActiveWindow(&stand_);
        if (whileOpen)
            whileOpen();
    }
    ~OpenDialog()
    {
        stand_.hide();
        // The QPointer becomes null if that window was destroyed meanwhile, and a window hidden
        // meanwhile is not reactivated.
        if (previous_ && previous_->isVisible())
            QApplication::setActiveWindow(previous_);
    }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

  private:
    QPointer<QWidget> previous_;
    QWidget stand_;
};

} // namespace

void ScriptedServices::Message(QWidget* parent, const QString& title, const QString& text)
{
    Messages.push_back({title, text, parent});
    OpenDialog open(WhileOpen);
}

bool ScriptedServices::Confirm(QWidget*, const QString&, const QString& question)
{
    Questions.push_back(question);
    OpenDialog open(WhileOpen);
    if (ConfirmAnswers.empty())
        return true;
    const bool yes = ConfirmAnswers.front();
    ConfirmAnswers.pop_front();
    return yes;
}

std::optional<QString> ScriptedServices::Answer(const FileDialogSpec& dialog)
{
    FileDialogs.push_back(dialog);
    OpenDialog open(WhileOpen);
    if (FileAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedServices::OpenFile(QWidget*, const FileDialogSpec& dialog)
{
    return Answer(dialog);
}

std::optional<QString> ScriptedServices::SaveFile(QWidget*, const FileDialogSpec& dialog)
{
    return Answer(dialog);
}

bool ScriptedServices::Print(QWidget*, const PrintRender& render)
{
    bool accepted = true;
    {
        OpenDialog open(WhileOpen);
        if (!PrintAnswers.empty()) {
            accepted = PrintAnswers.front();
            PrintAnswers.pop_front();
        }
    }
    if (!accepted)
        return false;
    // With the default PageSize, render receives the rectangle (0, 0, 4800, 6600).
    QImage page(PageSize, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    render(painter, page.rect());
    painter.end();
    Printed.push_back(page);
    return true;
}

void ScriptedServices::HelpTopic(const QString& helpFile, const QString& keyword)
{
    HelpRequests.push_back({helpFile, keyword, 0, std::nullopt});
}

void ScriptedServices::HelpContext(const QString& helpFile, int context,
                                   std::optional<QPoint> popupAt)
{
    HelpRequests.push_back({helpFile, {}, context, popupAt});
}

void ScriptedServices::SetBusy(bool busy)
{
    Busy = busy;
    // Counts every call, including ones that set the same value again.
    ++BusyChanges;
}

std::optional<QString> ScriptedServices::Setting(const QString& key)
{
    const auto found = Settings.find(key);
    if (found == Settings.end())
        return std::nullopt;
    return found->second;
}

void ScriptedServices::SetSetting(const QString& key, const QString& value)
{
    Settings[key] = value;
}

} // namespace skyvane::platform
