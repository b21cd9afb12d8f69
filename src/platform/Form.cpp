/*
 * Each Form owns a FormWindow, a QMainWindow with a fixed-size client widget, an F1 help shortcut
 * and the focus frame, and it forwards close, show, activation and move events into the Form.
 * Handlers from menus, shortcuts and window events all go through Deliver, which does nothing once
 * the Form's destructor has begun. The frame's place is kept in three fields: centred_ (centre it
 * when shown), framePlace_ (where to put it at the next showing) and placedAt_ (asked for, but not
 * yet reported back by the window manager). PlaceBeside and PlaceSideBySide work out the points.
 * The rest builds controls and menus: spin rows, labels, menu items and popup menus.
 */
#include "platform/Form.h"

#include "platform/FocusRing.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace skyvane::platform {

namespace {

constexpr const char* HelpContextProperty = "helpContext";
// Height that AddLabel gives a label when it is passed a height of zero or less.
constexpr int RowHeight = 21;

} // namespace

// form_ is cleared by Detach in the Form's destructor, so events the window gets while it is being
// destroyed never reach a Form that is going away.
class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(Form* form) : form_(form) {}
    void Detach() { form_ = nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (form_) {
            form_->Deliver([this] { form_->FormClose(); });
            // Closing the main window also ends the program, through the platform's Quit when one
            // is set; a secondary window only runs FormClose.
            if (form_->mainWindow_ && form_->platform_.Quit)
                form_->platform_.Quit();
        }
        event->accept(); // a secondary window is only hidden
    }
    void showEvent(QShowEvent* event) override
    {
        QMainWindow::showEvent(event);
        // Spontaneous show events come from the window system, such as a restore after minimising,
        // and do not run FormShow; only showings the program asks for do.
        if (form_ && !event->spontaneous())
            form_->Deliver([this] { form_->FormShow(); });
    }
    bool event(QEvent* event) override
    {
        if (form_ && event->type() == QEvent::WindowActivate)
            form_->platform_.WindowActivated(*form_);
        if (form_ && event->type() == QEvent::WindowDeactivate)
            form_->platform_.WindowDeactivated(*form_, QApplication::activeWindow());
        // Each move lets FrameMoved check whether the frame has reached the place that was asked
        // for.
        if (form_ && event->type() == QEvent::Move)
            form_->FrameMoved();
        return QMainWindow::event(event);
    }

  private:
    Form* form_;
};

Form::Form(Platform& platform, const QString& name, const QString& caption, QSize clientSize,
           bool mainWindow)
    : platform_(platform), mainWindow_(mainWindow), window_(std::make_unique<FormWindow>(this))
{
    window_->setObjectName(name);
    window_->setWindowTitle(caption);
    MarkFocusFramed(window_.get());
    FollowFocus();
    // Only the main window ends the application when closed.
    window_->setAttribute(Qt::WA_QuitOnClose, mainWindow);
    client_ = new QWidget(window_.get());
    client_->setObjectName(name + "Client");
    client_->setFixedSize(clientSize);
    window_->setCentralWidget(client_);
    // With the client fixed in size, the window is fixed to the client plus the menu bar, so the
    // person cannot resize it.
    window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window_.get());
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window_.get(),
                     [this] { Deliver([this] { HelpRequest(); }); });
}

Form::~Form()
{
    // Cleared first so that any Dispatch or Deliver during teardown does nothing. Detach comes
    // before reset so the window's own close or show events cannot call back into this Form.
    alive_ = false;
    platform_.Forget(*this);
    window_->Detach();
    window_.reset();
}

QMainWindow* Form::window() const
{
    return window_.get();
}

void Form::Show()
{
    // A window opens with the focus in its first box, as ever: the speed buttons, which Tab also
    // reaches, would otherwise take it when they come first.
    if (!window_->focusWidget()) {
        // Walks the focus chain from the window until it comes round to the window again; if no
        // widget fits, the focus is left unset.
        for (QWidget* w = window_->nextInFocusChain(); w && w != window_.get();
             w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QToolButton*>(w) &&
                w->isEnabled() && w->isVisibleTo(window_.get())) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    // The native window does not exist until the first showing, so only then can the place be set
    // before showing; later showings move the frame after show.
    const bool firstShowing = !window_->testAttribute(Qt::WA_WState_Created);
    if (firstShowing)
        PrepareFirstPlace();
    window_->show();
    if (!firstShowing && framePlace_)
        SendFrameTo(*framePlace_);
    // A pending place is used only once.
    framePlace_.reset();
    window_->raise();
    window_->activateWindow();
    platform_.RaiseHeld(); // a fault of the showing handler
}

void Form::Hide()
{
    window_->hide();
    platform_.RaiseHeld();
}

bool Form::Visible() const
{
    return window_->isVisible();
}

QString Form::Caption() const
{
    return window_->windowTitle();
}

void Form::SetCaption(const QString& caption)
{
    window_->setWindowTitle(caption);
}

void Form::Close()
{
    window_->close();
    platform_.RaiseHeld(); // a fault of the closing handler
}

std::optional<QPoint> PlaceBeside(const QRect& mine, const QRect& theirs, const QRect& screen)
{
    constexpr int Gap = 8;
    const QRect kept = theirs.adjusted(-Gap, -Gap, Gap, Gap);
    if (!mine.intersects(kept))
        return std::nullopt;
    // Keeps mine's own top but pulls it up enough to fit on the screen; the max puts a window
    // taller than the screen at the screen's top.
    const int top = std::clamp(mine.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - mine.height()));
    const int right = kept.right() + 1;
    if (right + mine.width() <= screen.right() + 1)
        return QPoint(right, top);
    const int left = kept.left() - mine.width();
    if (left >= screen.left())
        return QPoint(left, top);
    return std::nullopt;
}

// When mine fits beside theirs, theirs stays where it is. Otherwise theirs is moved left so that
// the pair fits. Example: screen 0..999, theirs at left 400 width 500, mine width 400: neither
// side fits, but 908 ≤ 1000, so theirsLeft = min(400, 92) = 92 and mine goes at 600.
std::optional<PairPlaces> PlaceSideBySide(const QRect& mine, const QRect& theirs,
                                          const QRect& screen)
{
    constexpr int Gap = 8;
    if (!mine.intersects(theirs.adjusted(-Gap, -Gap, Gap, Gap)))
        return std::nullopt;
    if (const auto beside = PlaceBeside(mine, theirs, screen))
        return PairPlaces{*beside, theirs.topLeft()};
    if (mine.width() + Gap + theirs.width() > screen.width())
        return std::nullopt;
    const int theirsLeft =
        std::max(screen.left(),
                 std::min(theirs.left(), screen.right() + 1 - mine.width() - Gap - theirs.width()));
    // Mine is lined up with theirs' top and clamped so it fits vertically.
    const int top = std::clamp(theirs.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - mine.height()));
    return PairPlaces{QPoint(theirsLeft + theirs.width() + Gap, top),
                      QPoint(theirsLeft, theirs.top())};
}

void Form::StepAsideFrom(const Form& other)
{
    const QScreen* screen = window_->screen();
    // Only a shown window steps aside, and only this one moves.
    if (!screen || !window_->isVisible())
        return;
    if (const auto place = PlaceBeside(Frame(), other.Frame(), screen->availableGeometry()))
        PlaceFrameAt(*place);
}

void Form::ShowBeside(Form& other)
{
    const QScreen* screen = window_->screen();
    if (!screen || !other.Visible())
        return;
    const QRect theirs = other.Frame();
    const auto places = PlaceSideBySide(FrameAtNextShowing(), theirs, screen->availableGeometry());
    if (!places)
        return;
    // The other window is moved only when the pair needed room.
    if (places->Theirs != theirs.topLeft())
        other.PlaceFrameAt(places->Theirs);
    PlaceFrameAt(places->Mine);
}

// Where the frame will be when the window is next shown: where it is, or where it is to go.
QRect Form::FrameAtNextShowing()
{
    // Before the first showing, adjustSize gives the frame the size it will be shown at.
    if (!window_->testAttribute(Qt::WA_WState_Created))
        window_->adjustSize(); // the size it will have
    QRect frame = Frame();
    if (!window_->isVisible()) {
        if (centred_)
            frame.moveTopLeft(CentredPlace());
        else if (framePlace_)
            frame.moveTopLeft(*framePlace_);
    }
    return frame;
}

void Form::CentreOnScreen()
{
    // A hidden window keeps only the flag. PrepareFirstPlace and FrameAtNextShowing turn it into a
    // point from the size the window has then.
    centred_ = true;
    framePlace_.reset();
    if (window_->isVisible())
        PlaceFrameAt(CentredPlace());
}

QPoint Form::CentredPlace() const
{
    const QScreen* screen = window_->screen();
    if (!screen)
        return window_->pos();
    const QRect frame = Frame();
    // Example: available area 1920×1040 at (0,0) has its centre at (959,519); a frame of 400×300
    // goes at (759,369).
    return screen->availableGeometry().center() - QPoint(frame.width(), frame.height()) / 2;
}

void Form::SetBorderIcons(BorderIcons icons)
{
    // Customized, so the window system is told which buttons the frame has; otherwise it draws
    // them all, a maximise button included.
    Qt::WindowFlags flags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.Minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons.Help)
        flags |= Qt::WindowContextHelpButtonHint;
    window_->setWindowFlags(flags);
    // With the help button shown, F1 help is passed a popup place instead of opening as a page.
    HelpPopups = icons.Help;
}

void Form::PlaceFrameAt(QPoint topLeft)
{
    // Frame reports placedAt_ until the window manager's move arrives at it.
    centred_ = false;
    placedAt_ = topLeft;
    if (!window_->isVisible()) {
        framePlace_ = topLeft; // at the next showing
        return;
    }
    SendFrameTo(topLeft);
}

void Form::SendFrameTo(QPoint topLeft)
{
    // The move keeps the widget's own idea of its place up to date at once; the frame position
    // is what the window manager goes by, whatever it has told the program of the frame so far.
    window_->move(topLeft);
    window_->windowHandle()->setFramePosition(topLeft);
}

// The window manager puts a window's frame where the window asks, provided it asks before the
// window is shown: the program cannot place the frame itself before the frame exists, and moving
// the window inside it afterwards depends on when the frame comes. So the native window is made
// now with the frame's place and the size it will have; showing it then changes neither.
void Form::PrepareFirstPlace()
{
    window_->adjustSize();
    if (centred_)
        framePlace_ = CentredPlace();
    if (!framePlace_)
        return;
    placedAt_ = framePlace_;
    window_->move(*framePlace_);
    // winId creates the native window, so windowHandle exists before the frame position is set.
    window_->winId();
    window_->windowHandle()->setFramePosition(*framePlace_);
}

QRect Form::Frame() const
{
    QRect frame = MeasuredFrame();
    if (placedAt_)
        frame.moveTopLeft(*placedAt_); // on its way there
    return frame;
}

QRect Form::MeasuredFrame() const
{
    const QRect client = window_->geometry();
    const QRect frame = window_->frameGeometry();
    // Until the window manager frames the window, its frame geometry equals its client geometry.
    if (frame != client)
        return frame;
    // Not framed yet: with the frame the window manager gives the program's other windows (none
    // without a window manager).
    QMargins margins;
    // Borrows the margins of the first visible framed top-level window; with none, the margins
    // stay zero.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QRect otherFrame = other->frameGeometry();
        const QRect otherClient = other->geometry();
        if (other->isVisible() && otherFrame != otherClient) {
            margins = QMargins(otherClient.left() - otherFrame.left(),
                               otherClient.top() - otherFrame.top(),
                               otherFrame.right() - otherClient.right(),
                               otherFrame.bottom() - otherClient.bottom());
            break;
        }
    }
    return client.marginsAdded(margins);
}

void Form::FrameMoved()
{
    // Compares the measured frame, because Frame would return placedAt_ itself.
    if (placedAt_ && MeasuredFrame().topLeft() == *placedAt_)
        placedAt_.reset(); // arrived: from now on the window manager's word counts
}

void Form::Dispatch(const Handler& handler)
{
    if (alive_)
        platform_.Dispatch(handler);
}

void Form::Deliver(const Handler& handler)
{
    if (alive_)
        platform_.Deliver(handler);
}

void Form::SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(HelpContextProperty, context);
}

void Form::HelpRequest()
{
    // When nothing in this window has the focus, the search starts at the client. It goes up the
    // parents to the first nonzero context; a widget with no context reads as 0. If no widget has
    // a context, F1 does nothing.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window_.get())
        focus = client_;
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        const int context = w->property(HelpContextProperty).toInt();
        if (context == 0)
            continue;
        // A form's own help file, when set, replaces the platform's.
        const QString file = HelpFileOverride.isEmpty() ? platform_.HelpFilePath : HelpFileOverride;
        std::optional<QPoint> popupAt;
        // The popup goes at the top-left of the control whose context was found.
        if (HelpPopups)
            popupAt = w->mapToGlobal(QPoint(0, 0));
        platform_.HelpContext(file, context, popupAt);
        return;
    }
}

SpinRowControls Form::AddSpinRow(QWidget* parent, const SpinRow& row)
{
    SpinRowControls made;
    if (!row.Caption.isEmpty()) {
        made.Caption = AddLabel(parent, row.Caption, row.CaptionX, row.Y, row.CaptionWidth);
        made.Caption->SetHint(row.CaptionHint);
    }
    made.Box = Make<Edit>(parent, row.Edit);
    made.Box->SetBounds(row.EditX, row.Y, row.EditWidth, row.Height);
    made.Box->SetReadOnly(row.ReadOnly);
    made.Box->SetHelpContext(row.HelpContext);
    // A null StartText means none was given, while an empty one still clears the box. Writing the
    // QLineEdit directly goes around Edit::SetText and its change handling.
    if (!row.StartText.isNull())
        made.Box->widget()->setText(row.StartText); // nothing to recalculate yet
    if (!row.UpDown.isEmpty()) {
        made.Spin = Make<UpDown>(parent, row.UpDown, row.Min, row.Max, row.Increment, row.Position,
                                 row.Tied ? made.Box : nullptr);
        const int x =
            row.Side == Arrows::Left ? row.EditX - row.ArrowWidth : row.EditX + row.EditWidth;
        made.Spin->SetBounds(x, row.Y, row.ArrowWidth, row.Height);
        made.Spin->OnClick = row.OnClick;
    }
    if (!row.Unit.isEmpty()) {
        made.Unit = AddLabel(parent, row.Unit, row.UnitX, row.Y, row.UnitWidth);
        made.Unit->SetHint(row.UnitHint);
    }
    // Handlers are attached last, so nothing done while building the row runs them.
    made.Box->OnChange = row.OnChange;
    made.Box->OnExit = row.OnExit;
    return made;
}

Label* Form::AddLabel(QWidget* parent, const QString& caption, int x, int y, int width, int height,
                      const QString& name)
{
    Label* label = Make<Label>(parent, name, caption);
    label->SetBounds(x, y, width, height > 0 ? height : RowHeight);
    return label;
}

QMenu* Form::AddMenu(const QString& name, const QString& caption)
{
    QMenu* menu = window_->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The menu's entry in the bar gets the same object name, so it can be found by it.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* Form::AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                           const Handler& handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // The connection uses window_ as its context, so it ends with the window.
    QObject::connect(action, &QAction::triggered, window_.get(),
                     [this, handler] { Deliver(handler); });
    return action;
}

QAction* Form::AddCheckMenuItem(QMenu* menu, const QString& name, const QString& caption,
                                const Handler& handler)
{
    QAction* action = AddMenuItem(menu, name, caption, handler);
    action->setCheckable(true);
    return action;
}

void Form::AddSeparator(QMenu* menu, const QString& name)
{
    menu->addSeparator()->setObjectName(name);
}

QMenu* Form::AddPopupMenu(QWidget* target, const QString& name)
{
    auto* menu = new QMenu(target);
    menu->setObjectName(name);
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is a child of its target and is deleted with it.
    QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                     [menu, target](const QPoint& at) { menu->popup(target->mapToGlobal(at)); });
    // From the keyboard too, at the middle of what it belongs to.
    for (const QKeyCombination keys : {Qt::SHIFT | Qt::Key_F10, QKeyCombination(Qt::Key_Menu)}) {
        // The shortcuts work across the window, so these keys open this menu wherever the focus
        // is.
        auto* shortcut = new QShortcut(QKeySequence(keys), window_.get());
        QObject::connect(shortcut, &QShortcut::activated, menu, [menu, target] {
            menu->popup(target->mapToGlobal(target->rect().center()));
        });
    }
    return menu;
}

} // namespace skyvane::platform
