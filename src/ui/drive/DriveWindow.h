#pragma once
// What the motor and battery windows share: their frame and File menu, the rows of their boxes,
// and the numbers in the boxes. The texts these windows write are always numbers; what the user
// types is checked by its validation code before it is read.

#include "Model.h"
#include "core/NumberText.h"
#include "platform/Form.h"
#include "ui/KnownFile.h"
#include "ui/Windows.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

class QAction;

namespace skyvane::ui {

// The common part of the motor and battery windows: the frame (fixed size, system menu,
// minimise, and the help icon, so that F1 shows its topic as a pop-up at the control), the drive
// records, and the File menu with its dialogs.
class DriveForm : public platform::Form {
  public:
    QAction *Open1 = nullptr, *Save1 = nullptr, *Exit1 = nullptr;
    // The file names the window's dialogs start at.
    QString OpenFileName;
    QString SaveFileName;

  protected:
    DriveForm(platform::Platform& platform, const QString& name, const QString& caption,
              QSize clientSize, QPoint framePlace, Model& model, Windows& windows,
              const QString& saveFileName);

    // File > Open, Save, a separator, Exit.
    void AddFileMenu(const platform::Handler& open, const platform::Handler& save,
                     const platform::Handler& exit);

    // The open dialog, then the file read whole by `read` (a FileError changes nothing); the
    // chosen file becomes the window's file name, and after the read the save dialog's too.
    // Nothing when the user cancels.
    template <class Read>
    auto OpenThroughDialog(const QString& filter, const QString& extension, Read read)
        -> std::optional<decltype(read(std::string()))>
    {
        const std::optional<QString> path = ChooseOpenFile(filter, extension);
        if (!path)
            return std::nullopt;
        knownFile_.Remember(*path);
        auto record = read(path->toStdString());
        SaveFileName = *path;
        return record;
    }

    // The open dialog; the chosen file becomes the window's file name.
    std::optional<QString> ChooseOpenFile(const QString& filter, const QString& extension);

    // The save dialog, then `write` to the chosen file; after the write the open dialog starts
    // at it. A file that changed on disk since this window opened or saved it is replaced only
    // when the person says so.
    void SaveThroughDialog(const QString& filter, const QString& extension,
                           const std::function<void(const std::string&)>& write);

    // The speed controller's throttle the motor runs at (Model::Throttle).
    double Throttle() const { return model_.Throttle; }

    MotorState& m_;
    CircuitState& c_;
    Windows& windows_;

  private:
    KnownFile knownFile_;
    const Model& model_;
};

// Where a window's boxes stand in one column: caption, box with its arrows on the right, unit.
struct Column {
    int CaptionX, CaptionWidth, EditX, EditWidth, UnitX, UnitWidth;
};

// The kinds of row in the drive windows' tables, by what their arrows do: step the box's own
// number (tied), step a position that the click handler scales into the box, or nothing.
inline platform::SpinRow Tied(const char* caption, const char* edit, int y, const char* upDown,
                              int min, int max, int increment, int position, int help,
                              platform::Handler onChange = {}, platform::Handler onClick = {})
{
    return {.Caption = caption,
            .Edit = edit,
            .Y = y,
            .UpDown = upDown,
            .Min = min,
            .Max = max,
            .Increment = increment,
            .Position = position,
            .HelpContext = help,
            .OnChange = std::move(onChange),
            .OnClick = std::move(onClick)};
}

inline platform::SpinRow Untied(const char* caption, const char* edit, int y, const char* upDown,
                                int min, int max, int position, const char* unit, int help,
                                const char* startText, platform::Handler onChange,
                                platform::Handler onClick)
{
    platform::SpinRow row = Tied(caption, edit, y, upDown, min, max, 1, position, help,
                                 std::move(onChange), std::move(onClick));
    row.Tied = false;
    row.Unit = unit;
    row.StartText = startText;
    return row;
}

inline platform::SpinRow Plain(const char* caption, const char* edit, int y, const char* unit,
                               int help, const char* startText, platform::Handler onChange = {})
{
    return {.Caption = caption,
            .Edit = edit,
            .Y = y,
            .Unit = unit,
            .HelpContext = help,
            .StartText = startText,
            .OnChange = std::move(onChange)};
}

// A row of a table, and where its controls go.
struct RowInto {
    platform::Edit** Box;
    platform::UpDown** Spin; // null for a row without arrows
    platform::SpinRow Row;
};

// Makes the rows in one column through `add` (the window's AddSpinRow on the rows' parent).
template <class Add>
void AddRows(const Add& add, const Column& column, std::initializer_list<RowInto> rows)
{
    for (const RowInto& r : rows) {
        platform::SpinRow row = r.Row;
        row.CaptionX = column.CaptionX;
        row.CaptionWidth = column.CaptionWidth;
        row.EditX = column.EditX;
        row.EditWidth = column.EditWidth;
        row.Side = platform::Arrows::Right;
        row.UnitX = column.UnitX;
        row.UnitWidth = column.UnitWidth;
        const platform::SpinRowControls made = add(row);
        *r.Box = made.Box;
        if (r.Spin)
            *r.Spin = made.Spin;
    }
}

inline int TextCode(const platform::Edit& edit)
{
    return ValidationCode(edit.Text().toStdString());
}

// The number a box holds; ConvertError when it holds none.
inline double Number(const platform::Edit& edit)
{
    return ParseNumber(edit.Text().toStdString());
}

// A computed whole number as a spin position: beyond what an int holds it stays at that end,
// and the control then keeps it within its own range.
inline int PositionOf(double whole)
{
    return static_cast<int>(std::clamp(whole, double{INT_MIN}, double{INT_MAX}));
}

} // namespace skyvane::ui
