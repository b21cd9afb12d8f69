#pragma once
// A window of the program: a fixed client area with an optional menu bar, and the hooks the
// windows implement (show, activate, deactivate, close). Closing the main window ends the program;
// closing any other only hides it. Controls made through the form live as long as the form, and no
// handler runs once the form is being destroyed.

#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace skyvane::platform {

class FormWindow;

// One row of a window's inputs: a caption, a box, the spin control's arrows on the box's left or
// right (tied to the box, or stepping a position of its own that the window scales into the box),
// a unit after it, the help context, and the handlers. Geometry is absolute, as the windows are
// laid out to the pixel.
enum class Arrows { Left, Right };

struct SpinRow {
    QString Caption{}; // no caption label when empty
    int CaptionX = 0, CaptionWidth = 0;
    QString CaptionHint{};
    QString Edit{}; // the box's name
    int EditX = 0, Y = 0, EditWidth = 0, Height = 21;
    QString UpDown{}; // no spin control when empty
    int Min = 0, Max = 0, Increment = 1, Position = 0;
    bool Tied = true;
    Arrows Side = Arrows::Left;
    int ArrowWidth = 16;
    QString Unit{}; // no unit label when empty
    int UnitX = 0, UnitWidth = 40;
    QString UnitHint{};
    int HelpContext = 0;
    bool ReadOnly = false;
    QString StartText{}; // what a box shows at first when no tied spin control writes it
    Handler OnChange{}, OnExit{}, OnClick{};
};

struct SpinRowControls {
    Edit* Box = nullptr;
    UpDown* Spin = nullptr;
    Label* Caption = nullptr;
    Label* Unit = nullptr;
};

// Where a window of frame `mine` goes so that it no longer covers `theirs` on `screen`: at the
// same height, right of it, else left of it; nothing when they do not overlap or there is no room.
std::optional<QPoint> PlaceBeside(const QRect& mine, const QRect& theirs, const QRect& screen);
// Where two windows go side by side when `mine` would cover `theirs`: beside it where it stands
// when there is room, else `mine` on the right and `theirs` moved left just enough. Nothing when
// they do not overlap or the screen is too narrow for both.
struct PairPlaces {
    QPoint Mine, Theirs;
};
std::optional<PairPlaces> PlaceSideBySide(const QRect& mine, const QRect& theirs,
                                          const QRect& screen);

class Form {
  public:
    Form(Platform& platform, const QString& name, const QString& caption, QSize clientSize,
         bool mainWindow);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Platform& platform() { return platform_; }
    QMainWindow* window() const;
    QWidget* client() const { return client_; }

    // Visible and in front; a window that is already visible comes to the front. The showing
    // handler runs before this returns; the activation handler runs when the window has become
    // the active one, which is when the event loop next runs (tests process events for it).
    void Show();
    void Hide();
    bool Visible() const;
    // The title bar's text.
    QString Caption() const;
    void SetCaption(const QString& caption);
    void Close();
    // The window's frame centred on the screen it is on.
    void CentreOnScreen();
    // A fixed single border with the system menu and close box, and the buttons asked for; no
    // maximise button, as the window's size is fixed. The help button also makes F1 show its
    // topics as pop-ups at the control.
    struct BorderIcons {
        bool Minimize = false;
        bool Help = false;
    };
    void SetBorderIcons(BorderIcons icons);
    // The window's outer frame, title bar included, at a point of the screen.
    void PlaceFrameAt(QPoint topLeft);
    // A window the person works with while `other` is in front moves beside it, when the two
    // overlap and the screen has room to its right or left.
    void StepAsideFrom(const Form& other);
    // Before this window is shown: when `other` is on the screen where this one would cover it,
    // the two go side by side (see PlaceSideBySide), `other` moving over if it must.
    void ShowBeside(Form& other);
    // The outer frame: where it was last placed, until the window manager has it there, or as
    // the window system reports it (with an estimated frame while the window has none yet).
    QRect Frame() const;

    // Runs a handler of this form's controls (see Platform::Dispatch); nothing once the form is
    // being destroyed.
    void Dispatch(const Handler& handler);
    // The same for a handler that Qt calls (see Platform::Deliver).
    void Deliver(const Handler& handler);

    // Popup help at the control (windows with the help border icon) or in the viewer's window.
    bool HelpPopups = false;
    // The help file this window's F1 uses; empty means the program's.
    QString HelpFileOverride;
    static void SetHelpContext(QWidget* widget, int context);
    // F1: the context number of the focused control or of its nearest enclosing control.
    void HelpRequest();

    // Window events, in the toolkit's terms.
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    virtual void FormClose() {}

  protected:
    template <class C, class... Args> C* Make(Args&&... args)
    {
        auto control = std::make_unique<C>(*this, std::forward<Args>(args)...);
        C* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }
    SpinRowControls AddSpinRow(QWidget* parent, const SpinRow& row);
    // A caption at a place; `height` 0 takes the height of an edit row.
    Label* AddLabel(QWidget* parent, const QString& caption, int x, int y, int width,
                    int height = 0, const QString& name = {});
    QMenu* AddMenu(const QString& name, const QString& caption);
    QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                         const Handler& handler);
    // A menu item with a check mark that a choice turns on and off before the handler runs.
    QAction* AddCheckMenuItem(QMenu* menu, const QString& name, const QString& caption,
                              const Handler& handler);
    void AddSeparator(QMenu* menu, const QString& name = {});
    // A menu that a right click on `target` pops up.
    QMenu* AddPopupMenu(QWidget* target, const QString& name);

  private:
    friend class FormWindow;
    void PrepareFirstPlace();
    QRect FrameAtNextShowing();
    void SendFrameTo(QPoint topLeft);
    QPoint CentredPlace() const;
    QRect MeasuredFrame() const;
    void FrameMoved();
    Platform& platform_;
    bool mainWindow_;
    bool alive_ = true;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<FormWindow> window_;
    QWidget* client_;
    // Where the frame goes at the next showing, and where it was last sent.
    std::optional<QPoint> framePlace_;
    std::optional<QPoint> placedAt_;
    bool centred_ = false;
};

} // namespace skyvane::platform
