#pragma once
// Services without a person, for tests and for taking pictures of the windows: dialogs are
// answered from queues, messages and help requests are recorded.

#include "platform/Services.h"

#include <deque>
#include <vector>

namespace skyvane::platform {

class ScriptedServices : public Services {
  public:
    struct Shown {
        QString Title, Text;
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
    std::vector<HelpRequest> HelpRequests;
    bool Busy = false;
    int BusyChanges = 0;
    std::function<void(QPainter&, const QRect&)> LastPrint;

    void Message(QWidget*, const QString& title, const QString& text) override;
    std::optional<QString> OpenFile(QWidget*, const FileDialogSpec& dialog) override;
    std::optional<QString> SaveFile(QWidget*, const FileDialogSpec& dialog) override;
    std::optional<QString> SavePicture(QWidget*, const FileDialogSpec& dialog) override;
    bool Print(QWidget*, const std::function<void(QPainter&, const QRect&)>& render) override;
    void HelpTopic(const QString& helpFile, const QString& keyword) override;
    void HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt) override;
    void SetBusy(bool busy) override;

  private:
    std::optional<QString> Answer(const FileDialogSpec& dialog);
};

} // namespace skyvane::platform
