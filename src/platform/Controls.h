#pragma once
// The controls the windows are written against. They keep the event rules the windows rely on:
//
// - Edit: setting its text from code runs its change handler at once, and only when the text
//   differs; typing runs it on every keystroke. Exit (focus leaves) and double-click handlers.
//   A read-only box always shows the start of its text, cut at a whole character; an ellipsis
//   marks the digits a number gives up, and its hint has the whole number.
// - UpDown: a 16-bit position within a range. Reading the position of one tied to an edit first
//   takes the edit's text when it is a whole decimal number within the range. Setting the
//   position from code writes it into the tied edit (which may run the edit's change handler) and
//   never runs the click handler. A user click steps by the increment, stops at the ends, writes
//   the edit, then runs the click handler.
// - TrackBar: setting the position from code runs no handler; a user move runs the change handler.
// - SpeedButton: exclusive groups, optionally all-up allowed; pressing from code runs no handler.
// - CheckBox: setting the check from code runs no handler; a user click runs the click handler.
// - Image: a picture with a canvas; white is its transparent colour, so what is cleared or
//   filled white shows the panel behind. Left clicks and double-clicks run its handlers.
// - ProgressBar: a new position is painted at once, without running the event loop, so a long
//   command shows its progress while no user event can run.
//
// Handlers from user input run through the form's dispatch, the outermost place where faults
// are caught; handlers run from code run nested inside the handler that set the value. A change
// handler that keeps setting its own box (two clamps that undo each other) would nest without end:
// past ChangeDepthLimit runs of one box's handler inside itself the chain is abandoned with a
// ChangeLoop fault, so the person sees a message instead of the program dying of a full stack.
//
// Every control is made through its form (Form::Make) and named with its object name; the
// common base sets what every control has: place and size, hint, font, colours, help context.

#include "core/Faults.h"
#include "platform/Canvas.h"
#include "platform/Platform.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;

namespace skyvane::platform {

class Form;

// A change handler run inside itself more than this many times. The gearing window's own cut of a
// feedback that never settles lets the main window's R.P.M. box nest 32 deep, so the net stands
// well above that.
inline constexpr int ChangeDepthLimit = 64;

// A box whose change handler ran inside itself beyond ChangeDepthLimit.
class ChangeLoop : public Fault {
  public:
    using Fault::Fault;
};

// The ground of buttons and of the boxes that look like part of the window.
QColor ButtonFace();

// Calls a function for events of one object; the controls' way to see focus and mouse events
// without subclassing every Qt widget.
class EventHook : public QObject {
  public:
    using Filter = std::function<bool(QEvent*)>;
    EventHook(QObject* watched, Filter filter);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Filter filter_;
};

class Control {
  public:
    Control(Form& form, QWidget* widget, const QString& name);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return widget_; }

    void SetBounds(int left, int top, int width, int height);
    void Move(int left, int top);
    void SetHint(const QString& hint);
    void SetFontSize(int pixels);
    void SetBold(bool bold = true);
    void SetFontColor(const QColor& colour);
    void SetColor(const QColor& colour); // the ground
    void SetHelpContext(int context);
    void SetCursor(Qt::CursorShape shape);
    void SetVisible(bool visible);
    bool Visible() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;

  protected:
    // Runs a handler for what Qt tells (a click, a key, the focus leaving): see Form::Deliver.
    void Fire(const Handler& handler);
    Form& form_;

  private:
    QWidget* widget_;
};

class Edit : public Control {
  public:
    Edit(Form& form, QWidget* parent, const QString& name);

    QString Text() const;
    void SetText(const QString& text);
    // The general number format of the program (15 significant digits, '.' as the point).
    void SetNumber(double value);
    void SetReadOnly(bool readOnly);
    void SetFrame(bool frame);
    // What a read-only box shows: the start of its text, as many whole characters as fit, a
    // number's exponent kept and an ellipsis where its digits are cut. When that is not the
    // whole text, the box's hint shows all of it (unless it has a hint of its own).
    QString VisibleText() const;
    QLineEdit* widget() const { return widget_; }

    Handler OnChange;
    Handler OnExit;
    Handler OnDblClick;
    // Up and down arrow keys, for an edit tied to an UpDown.
    std::function<void(bool up)> OnArrowKey;

  private:
    void HintWholeText();
    void RunChange(bool typed);
    QLineEdit* widget_;
    QString wholeTextHint_;
    int changing_ = 0; // how many runs of OnChange are under way, one inside the other
};

class UpDown : public Control {
  public:
    UpDown(Form& form, QWidget* parent, const QString& name, int min, int max, int increment,
           int position, Edit* associate);

    int Position();
    void SetPosition(int position);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void Click(bool up); // what a click on an arrow does

    Handler OnClick;

  private:
    QToolButton* up_;
    QToolButton* down_;
    Edit* associate_;
    int min_, max_, increment_, position_;
};

class TrackBar : public Control {
  public:
    // A vertical track bar has its minimum at the top, its ticks on the left, and its keys and
    // wheel move the thumb the way it is drawn.
    TrackBar(Form& form, QWidget* parent, const QString& name, int min, int max, int tickEvery,
             int position, Qt::Orientation orientation = Qt::Horizontal);

    int Position() const;
    void SetPosition(int position);
    QSlider* widget() const { return widget_; }

    Handler OnChange;
    Handler OnExit;

  private:
    QSlider* widget_;
};

class SpeedButton;

// An exclusive group: at most one button down; unless all-up is allowed, a click on the one that
// is down leaves it down. A group of one with all-up allowed is a toggle.
struct SpeedButtonGroup {
    std::vector<SpeedButton*> Buttons;
    bool AllowAllUp = false;
};

class SpeedButton : public Control {
  public:
    SpeedButton(Form& form, QWidget* parent, const QString& name, SpeedButtonGroup* group);

    bool Down() const { return down_; }
    // Pressing a button of a group lets the others up. Letting up the button that is down
    // changes nothing unless the group allows all buttons up.
    void SetDown(bool down);
    void SetCaption(const QString& caption);
    void SetPicture(const QPixmap& picture);
    void SetFlat(bool flat);
    QToolButton* widget() const { return widget_; }

    Handler OnClick;
    Handler OnDblClick;

  private:
    void Show(bool down);
    void UserClick();
    QToolButton* widget_;
    SpeedButtonGroup* group_;
    bool down_ = false;
};

class CheckBox : public Control {
  public:
    CheckBox(Form& form, QWidget* parent, const QString& name, const QString& caption,
             bool checked);

    bool Checked() const;
    void SetChecked(bool checked);
    QCheckBox* widget() const { return widget_; }

    Handler OnClick;

  private:
    QCheckBox* widget_;
};

class Button : public Control {
  public:
    Button(Form& form, QWidget* parent, const QString& name, const QString& caption);
    QPushButton* widget() const { return widget_; }

    Handler OnClick;

  private:
    QPushButton* widget_;
};

class Label : public Control {
  public:
    Label(Form& form, QWidget* parent, const QString& name, const QString& caption);
    QString Caption() const;
    void SetCaption(const QString& caption);
    void SetAlignment(Qt::Alignment alignment);
    void SetPicture(const QPixmap& picture);
    void SetWordWrap(bool wrap);
    QLabel* widget() const { return widget_; }

  private:
    QLabel* widget_;
};

// A panel: an optional ground colour, and bevels drawn at its edge, outer then inner.
enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
  public:
    Panel(Form& form, QWidget* parent, const QString& name);
    void SetBevels(Bevel outer, Bevel inner);
};

class GroupBox : public Control {
  public:
    GroupBox(Form& form, QWidget* parent, const QString& name, const QString& caption);
    QGroupBox* widget() const { return widget_; }

  private:
    QGroupBox* widget_;
};

// A pie gauge: the share of the circle between Min and Max filled in the fore colour.
class PieGauge : public Control {
  public:
    PieGauge(Form& form, QWidget* parent, const QString& name, int min, int max, int progress);
    void SetProgress(int progress);
    int Progress() const;
};

class ProgressBar : public Control {
  public:
    ProgressBar(Form& form, QWidget* parent, const QString& name, int min, int max);
    void SetPosition(int position);
    int Position() const;
    QProgressBar* widget() const { return widget_; }

  private:
    QProgressBar* widget_;
};

// A list of rows in columns, one of which can be chosen: a name in the first column, figures
// (right-aligned) in the others. Setting the rows or the choice from code
// runs no handler; a person's choice of a row (click, arrow keys) runs OnSelect, and a
// double-click or Return on a row OnDblClick.
class ListView : public Control {
  public:
    ListView(Form& form, QWidget* parent, const QString& name, const QStringList& columns,
             const std::vector<int>& widths);

    // The rows, each a text per column; no row is chosen afterwards.
    void SetRows(const std::vector<QStringList>& rows);
    int RowCount() const;
    QString Cell(int row, int column) const;
    // The chosen row, -1 for none.
    int Selected() const;
    void SetSelected(int row);
    QTreeWidget* widget() const { return widget_; }

    Handler OnSelect;
    Handler OnDblClick;

  private:
    QTreeWidget* widget_;
    bool fromCode_ = false;
};

// A picture with a canvas, shown over its parent: pixels of the transparent colour (white) let
// the parent show through.
class Image : public Control {
  public:
    Image(Form& form, QWidget* parent, const QString& name, QSize size);

    platform::Canvas& Canvas()
    {
        Ready();
        return canvas_;
    }
    const QImage& Picture() const
    {
        Ready();
        return picture_;
    }
    // The whole picture white: transparent again.
    void Clear();
    // Draws a picture into the canvas, scaled to the image's size.
    void SetPicture(const QPixmap& picture);
    // Repaints the control at once, without waiting for the event loop.
    void Repaint();

    Handler OnClick;
    Handler OnDblClick;

  private:
    // The picture is made, white, when it is first drawn on or read: many are never drawn on
    // before their window is first shown, and filling them all would slow the start-up. Until
    // then the image shows nothing, as a white one does.
    void Ready() const;

    QSize size_;
    mutable QImage picture_;
    platform::Canvas canvas_;
};

// Shows a control for as long as the object lives: the progress panel of a long command, hidden
// again also when a fault abandons the command.
class ShownDuring {
  public:
    explicit ShownDuring(Control& control);
    ~ShownDuring();
    ShownDuring(const ShownDuring&) = delete;
    ShownDuring& operator=(const ShownDuring&) = delete;

  private:
    Control& control_;
};

} // namespace skyvane::platform
