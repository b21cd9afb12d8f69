#pragma once
// The controls the windows are written against. They keep the event rules the windows rely on:
//
// - Edit: setting its text from code runs its change handler at once, and only when the text
//   differs; typing runs it on every keystroke. Exit (focus leaves) and double-click handlers.
// - UpDown: a 16-bit position within a range. Reading the position of one tied to an edit first
//   takes the edit's text when it is a whole decimal number within the range. Setting the
//   position from code writes it into the tied edit (which may run the edit's change handler) and
//   never runs the click handler. A user click steps by the increment, stops at the ends, writes
//   the edit, then runs the click handler.
// - TrackBar: setting the position from code runs no handler; a user move runs the change handler.
// - SpeedButton: exclusive groups, optionally all-up allowed; pressing from code runs no handler.
// - CheckBox: setting the check from code runs no handler; a user click runs the click handler.
//
// Handlers from user input run through the form's dispatch, the outermost place where faults
// are caught; handlers run from code run nested inside the handler that set the value.

#include "platform/Platform.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace skyvane::platform {

class Form;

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
    explicit Control(Form& form) : form_(form) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

  protected:
    void Fire(const Handler& handler);
    Form& form_;
};

class Edit : public Control {
  public:
    Edit(Form& form, QWidget* parent, const QString& name);

    QString Text() const;
    void SetText(const QString& text);
    void SetReadOnly(bool readOnly);
    QLineEdit* widget() const { return widget_; }

    Handler OnChange;
    Handler OnExit;
    Handler OnDblClick;
    // Up and down arrow keys, for an edit tied to an UpDown.
    std::function<void(bool up)> OnArrowKey;

  private:
    QLineEdit* widget_;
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
    QWidget* widget() const { return widget_; }

    Handler OnClick;

  private:
    QWidget* widget_;
    QToolButton* up_;
    QToolButton* down_;
    Edit* associate_;
    int min_, max_, increment_, position_;
};

class TrackBar : public Control {
  public:
    TrackBar(Form& form, QWidget* parent, const QString& name, int min, int max, int tickEvery,
             int position);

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
    void SetDown(bool down);
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetCaption(const QString& caption);
    void SetHint(const QString& hint);
    QToolButton* widget() const { return widget_; }

    Handler OnClick;
    Handler OnDblClick;

  private:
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

// A pie gauge: the share of the circle between Min and Max filled in the fore colour.
class PieGauge : public QWidget {
  public:
    PieGauge(QWidget* parent, const QString& name, int min, int max);
    void SetProgress(int progress);
    int Progress() const { return progress_; }
    QColor ForeColor = Qt::red;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int min_, max_, progress_;
};

// A transparent pixel canvas shown over its parent, with click and double-click handlers.
class Image : public Control {
  public:
    Image(Form& form, QWidget* parent, const QString& name, QSize size);

    QImage& Canvas() { return canvas_; }
    void Clear(); // back to fully transparent
    void Repaint();
    QWidget* widget() const { return widget_; }

    Handler OnClick;
    Handler OnDblClick;

  private:
    QImage canvas_;
    QWidget* widget_;
};

} // namespace skyvane::platform
