/*
 * Gives the motor and battery windows their shared frame and File menu, and runs their file
 * dialogs. The constructor binds each window to the model's motor and circuit records, so the
 * windows edit the same state. The open and save dialogs share two starting names: a successful
 * save moves both names to the file written.
 */
#include "ui/drive/DriveWindow.h"

#include <QMainWindow>
#include <QMenu>

namespace skyvane::ui {

// The 11-pixel font is set on the client area, so the controls the windows build inside it
// afterwards take that size.
DriveForm::DriveForm(platform::Platform& platform, const QString& name, const QString& caption,
                     QSize clientSize, QPoint framePlace, Model& model, Windows& windows,
                     const QString& saveFileName)
    : Form(platform, name, caption, clientSize, false), SaveFileName(saveFileName), m_(model.Motor),
      c_(model.Circuit), windows_(windows), model_(model)
{
    SetBorderIcons({.Minimize = true, .Help = true});
    PlaceFrameAt(framePlace);
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);
}

void DriveForm::AddFileMenu(const platform::Handler& open, const platform::Handler& save,
                            const platform::Handler& exit)
{
    QMenu* file = AddMenu("File1", "File");
    Open1 = AddMenuItem(file, "Open1", "Open", open);
    Save1 = AddMenuItem(file, "Save1", "Save", save);
    AddSeparator(file, "N1");
    Exit1 = AddMenuItem(file, "Exit1", "Exit", exit);
}

std::optional<QString> DriveForm::ChooseOpenFile(const QString& filter, const QString& extension)
{
    // A cancelled dialog returns nothing and leaves OpenFileName where it was.
    const auto path = platform().OpenFile(window(), {filter, extension, OpenFileName});
    if (path)
        OpenFileName = *path;
    return path;
}

void DriveForm::SaveThroughDialog(const QString& filter, const QString& extension,
                                  const std::function<void(const std::string&)>& write)
{
    const auto path = platform().SaveFile(window(), {filter, extension, SaveFileName});
    // If the dialog is cancelled or the replacement is refused, nothing is written and both names
    // stay as they were.
    if (!path || !knownFile_.MayReplace(platform(), *path))
        return;
    // The save name moves before the write; if `write` throws, the file is not remembered and the
    // open dialog keeps its old start.
    SaveFileName = *path;
    write(path->toStdString());
    knownFile_.Remember(*path);
    OpenFileName = *path;
}

} // namespace skyvane::ui
