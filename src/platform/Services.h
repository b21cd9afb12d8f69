#pragma once
// Everything a window asks of the desktop beyond its own controls: message boxes, file, picture
// and print dialogs, help, and the busy cursor. Windows reach these through the Platform, which
// adds the program's rules (title, fresh event levels); tests put scripted services behind it to
// answer a dialog or read a message without a person.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace skyvane::platform {

// A file dialog as the windows describe it. Filter: description and pattern pairs, all
// separated by '|'; a pattern may list several patterns separated by ';'
// ("Skyvane data ( *.pd )|*.pd|All files ( *.* )|*.*").
struct FileDialogSpec {
    QString Filter{};
    QString DefaultExt{}; // without the dot; added to a name typed without extension
    QString FileName{};   // the name the dialog starts at
    int FilterIndex = 1;  // the filter entry selected at first, counted from 1
    // Set by the platform: the title of the prompts, and whether saving asks before creating a
    // new file (it always asks before replacing one).
    QString PromptTitle{};
    bool AskToCreate = false;
};

// Qt's name filters from such a filter: each description with its patterns, "*.*" meaning every
// file.
QStringList NameFilters(const QString& filter);

// Renders one printed page; `page` is the printable area in device pixels.
using PrintRender = std::function<void(QPainter& painter, const QRect& page)>;

class Services {
  public:
    virtual ~Services() = default;

    virtual void Message(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question answered yes or no; true for yes.
    virtual bool Confirm(QWidget* parent, const QString& title, const QString& question) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogSpec& dialog) = 0;
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogSpec& dialog) = 0;
    // Lets the user choose a printer, then renders one page; false when cancelled.
    virtual bool Print(QWidget* parent, const PrintRender& render) = 0;
    virtual void HelpTopic(const QString& helpFile, const QString& keyword) = 0;
    // In the viewer's window, or as a pop-up at a screen point.
    virtual void HelpContext(const QString& helpFile, int context,
                             std::optional<QPoint> popupAt) = 0;
    virtual void SetBusy(bool busy) = 0;
    // The settings a person's choices are remembered in between runs; nothing when never set.
    virtual std::optional<QString> Setting(const QString& key) = 0;
    virtual void SetSetting(const QString& key, const QString& value) = 0;
};

} // namespace skyvane::platform
