#include "platform/Form.h"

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
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace skyvane::platform {

namespace {

constexpr const char* HelpContextProperty = "helpContext";
constexpr int RowHeight = 21;

} // namespace

class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(Form* form) : form_(form) {}
    void Detach() { form_ = nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (form_) {
            form_->Deliver([this] { form_->FormClose(); });
            if (form_->mainWindow_ && form_->platform_.Quit)
                form_->platform_.Quit();
        }
        event->accept(); // a secondary window is only hidden
    }
    void showEvent(QShowEvent* event) override
    {
        QMainWindow::showEvent(event);
        if (form_ && !event->spontaneous())
            form_->Deliver([this] { form_->FormShow(); });
    }
    bool event(QEvent* event) override
    {
        if (form_ && event->type() == QEvent::WindowActivate)
            form_->platform_.WindowActivated(*form_);
        if (form_ && event->type() == QEvent::WindowDeactivate)
            form_->platform_.WindowDeactivated(*form_, QApplication::activeWindow());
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
    window_->setAttribute(Qt::WA_QuitOnClose, mainWindow);
    client_ = new QWidget(window_.get());
    client_->setObjectName(name + "Client");
    client_->setFixedSize(clientSize);
    window_->setCentralWidget(client_);
    window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window_.get());
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window_.get(),
                     [this] { Deliver([this] { HelpRequest(); }); });
}

Form::~Form()
{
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
        for (QWidget* w = window_->nextInFocusChain(); w && w != window_.get();
             w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QToolButton*>(w) &&
                w->isEnabled() && w->isVisibleTo(window_.get())) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    window_->show();
    if (framePlace_)
        FramePlaceAfterShowing();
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

void Form::StepAsideFrom(const Form& other)
{
    const QScreen* screen = window_->screen();
    if (!screen || !window_->isVisible())
        return;
    // Until the window manager has framed a window its frame is its client area; the title bar
    // it will get is counted in.
    constexpr int TitleBar = 30;
    auto frame = [](const QWidget& w) {
        const QRect f = w.frameGeometry();
        return f == w.geometry() ? f.adjusted(0, -TitleBar, 0, 0) : f;
    };
    const auto place =
        PlaceBeside(frame(*window_), frame(*other.window_), screen->availableGeometry());
    if (!place)
        return;
    if (framePlace_)
        framePlace_ = place; // the frame is still on its way to its first place
    window_->move(*place);
}

void Form::CentreOnScreen()
{
    const QScreen* screen = window_->screen();
    if (!screen)
        return;
    window_->adjustSize();
    const QSize frame = window_->frameGeometry().size();
    window_->move(screen->availableGeometry().center() - QPoint(frame.width(), frame.height()) / 2);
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
    HelpPopups = icons.Help;
}

void Form::PlaceFrameAt(QPoint topLeft)
{
    framePlace_ = topLeft;
    window_->move(topLeft);
}

// Before the first showing nobody knows the frame: the window system puts the client area at the
// point and the title bar above it, beyond the screen's edge. The window manager frames the
// window a moment after it is shown; as soon as the frame is known, the frame goes to the point.
// Without a window manager (or offscreen) there is no frame and nothing to do.
void Form::FramePlaceAfterShowing()
{
    auto* watch = new QTimer(window_.get());
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, window_.get(), [this, watch, tries = 0]() mutable {
        const QRect frame = window_->frameGeometry();
        const bool framed = frame != window_->geometry();
        if (framed && framePlace_ && frame.topLeft() != *framePlace_) {
            window_->move(*framePlace_);
            return; // and look again
        }
        if (framed || ++tries >= 50) {
            framePlace_.reset();
            watch->deleteLater();
            watch->stop();
        }
    });
    watch->start();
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
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window_.get())
        focus = client_;
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        const int context = w->property(HelpContextProperty).toInt();
        if (context == 0)
            continue;
        const QString file = HelpFileOverride.isEmpty() ? platform_.HelpFilePath : HelpFileOverride;
        std::optional<QPoint> popupAt;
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
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* Form::AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                           const Handler& handler)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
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
    QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                     [menu, target](const QPoint& at) { menu->popup(target->mapToGlobal(at)); });
    // From the keyboard too, at the middle of what it belongs to.
    for (const QKeyCombination keys : {Qt::SHIFT | Qt::Key_F10, QKeyCombination(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(QKeySequence(keys), window_.get());
        QObject::connect(shortcut, &QShortcut::activated, menu, [menu, target] {
            menu->popup(target->mapToGlobal(target->rect().center()));
        });
    }
    return menu;
}

} // namespace skyvane::platform
