#pragma once
// Services without a person, for tests and for taking pictures of the windows: dialogs are
// answered from queues, messages, prints and help requests are recorded. Like a real dialog, each
// message box, file dialog and print dialog takes the focus from the active window while it is
// open and gives it back when it closes, so the windows' deactivation and activation handlers
// run as they would on the desktop.

#include "platform/Services.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <deque>
#include <map>
#include <vector>

namespace skyvane::platform {

class ScriptedServices : public Services {
  public:
    struct Shown {
        QString Title, Text;
        QPointer<QWidget> Over; // the window the box was put over
    };
    struct HelpRequest {
        QString File, Keyword;
        int Context = 0;
        std::optional<QPoint> PopupAt;
    };

    // An empty answer is a cancelled dialog; an empty queue cancels too.
    std::deque<std::optional<QString>> FileAnswers;
    std::vector<FileDialogSpec> FileDialogs;
    std::vector<Shown> Messages;
    // Questions: answered from the queue (an empty queue answers yes) and recorded.
    std::deque<bool> ConfirmAnswers;
    std::vector<QString> Questions;
    std::vector<HelpRequest> HelpRequests;
    bool Busy = false;
    int BusyChanges = 0;

    // Print dialogs: answered from the queue (an empty queue prints); each accepted job renders
    // one page of PageSize pixels into Printed.
    std::deque<bool> PrintAnswers;
    QSize PageSize{4800, 6600};
    std::vector<QImage> Printed;

    // The settings store, in memory.
    std::map<QString, QString> Settings;

    // Runs while any dialog is open, as the events a person causes meanwhile would.
    std::function<void()> WhileOpen;

    void Message(QWidget*, const QString& title, const QString& text) override;
    bool Confirm(QWidget*, const QString& title, const QString& question) override;
    std::optional<QString> OpenFile(QWidget*, const FileDialogSpec& dialog) override;
    std::optional<QString> SaveFile(QWidget*, const FileDialogSpec& dialog) override;
    bool Print(QWidget*, const PrintRender& render) override;
    void HelpTopic(const QString& helpFile, const QString& keyword) override;
    void HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt) override;
    void SetBusy(bool busy) override;
    std::optional<QString> Setting(const QString& key) override;
    void SetSetting(const QString& key, const QString& value) override;

  private:
    std::optional<QString> Answer(const FileDialogSpec& dialog);
};

} // namespace skyvane::platform
