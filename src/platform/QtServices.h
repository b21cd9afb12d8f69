/*
 * Implements the desktop services. Message boxes, questions, file dialogs and the print dialog are
 * Qt's own, each set to stay on top. The busy flag pushes or pops Qt's override cursor, and
 * settings live in QSettings under the program's name.
 */
#pragma once
// The services on the desktop: Qt's dialogs, printer and cursor, and our help viewer.

#include "platform/Help.h"
#include "platform/Services.h"

#include <memory>

namespace skyvane::platform {

class QtServices : public Services {
  public:
    QtServices();
    ~QtServices() override;

    void Message(QWidget* parent, const QString& title, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& title, const QString& question) override;
    std::optional<QString> OpenFile(QWidget* parent, const FileDialogSpec& dialog) override;
    std::optional<QString> SaveFile(QWidget* parent, const FileDialogSpec& dialog) override;
    bool Print(QWidget* parent, const PrintRender& render) override;
    void HelpTopic(const QString& helpFile, const QString& keyword) override;
    void HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt) override;
    void SetBusy(bool busy) override;
    std::optional<QString> Setting(const QString& key) override;
    void SetSetting(const QString& key, const QString& value) override;

  private:
    // Makes the help viewer on the first help request and keeps it for the object's lifetime, so
    // viewer_ stays null until HelpTopic or HelpContext runs.
    HelpViewer& Viewer();
    std::unique_ptr<HelpViewer> viewer_;
};

} // namespace skyvane::platform
