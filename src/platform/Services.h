#pragma once
// Everything a window asks of the desktop beyond its own controls: message boxes, file, picture
// and print dialogs, help, and the busy cursor. Windows go through this interface only, so tests
// can answer a dialog or read a message without a person.

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace skyvane::platform {

// A file dialog as the windows describe it. Filter: description and pattern pairs, all
// separated by '|' ("Skyvane data ( *.pd )|*.pd|All files ( *.* )|*.*").
struct FileDialogSpec {
    QString Filter;
    QString DefaultExt; // without the dot; added to a name typed without extension
    QString FileName;   // the name the dialog starts at
};

class Services {
  public:
    virtual ~Services() = default;

    virtual void Message(QWidget* parent, const QString& title, const QString& text) = 0;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* parent, const FileDialogSpec& dialog) = 0;
    // Asks before replacing an existing file and before creating a new one.
    virtual std::optional<QString> SaveFile(QWidget* parent, const FileDialogSpec& dialog) = 0;
    virtual std::optional<QString> SavePicture(QWidget* parent, const FileDialogSpec& dialog) = 0;
    // Lets the user choose a printer, then renders one page; false when cancelled.
    virtual bool Print(QWidget* parent,
                       const std::function<void(QPainter&, const QRect& page)>& render) = 0;
    virtual void HelpTopic(const QString& helpFile, const QString& keyword) = 0;
    // In the viewer's window, or as a pop-up at a screen point.
    virtual void HelpContext(const QString& helpFile, int context,
                             std::optional<QPoint> popupAt) = 0;
    virtual void SetBusy(bool busy) = 0;
};

} // namespace skyvane::platform
