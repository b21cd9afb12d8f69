/*
 * Lets a long command notice a cancel without letting other user input run in the middle of it.
 * Cancelled() limits itself to one look per platform poll interval, and each look is an Admit: a
 * Gate filters every event of the application while the platform takes in the input that came
 * meanwhile. The gate and the button's click connection are the only things that set cancelled_.
 * The gate also records any dropped window activation, so that the destructor can post one once
 * the command has ended.
 */
#include "platform/CancelWatch.h"

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace skyvane::platform {

namespace {

// Key events of every kind, including shortcuts, so that no key reaches a widget or a shortcut
// while the command runs.
bool IsKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
           type == QEvent::ShortcutOverride || type == QEvent::Shortcut;
}

// Every mouse, wheel, tablet, touch and context-menu event, including those on window frames.
bool IsPointer(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::ContextMenu:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool IsActivation(QEvent::Type type)
{
    return type == QEvent::WindowActivate || type == QEvent::WindowDeactivate ||
           type == QEvent::ActivationChange;
}

} // namespace

// Decides, for every event delivered while the watch takes in input, whether it runs.
class CancelWatch::Gate : public QObject {
  public:
    // The filter sits on the whole application for as long as the gate lives, so every window's
    // events pass through it.
    explicit Gate(CancelWatch& watch) : watch_(watch) { qApp->installEventFilter(this); }
    ~Gate() override { qApp->removeEventFilter(this); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Every key event is swallowed; only an Escape press also cancels, in whichever of the
        // program's windows it arrives.
        if (IsKey(type)) {
            if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                watch_.cancelled_ = true;
            return true;
        }
        // Pointer events pass only when they are on their way to a visible, enabled cancel button.
        if (IsPointer(type))
            return !ToButton(receiver);
        if (IsActivation(type)) {
            // Remembered so that the destructor can announce the window that became active while
            // the command ran.
            watch_.activationDropped_ = true;
            return true;
        }
        // Only a close that comes from the window system is dropped; a close made by code still
        // runs.
        if (type == QEvent::Close && event->spontaneous())
            return true;
        return false;
    }

  private:
    // A pointer event goes to the window first, which hands it to the widget under the pointer.
    bool ToButton(QObject* receiver) const
    {
        QPushButton* button = watch_.button_;
        // With no usable button, every pointer event is dropped.
        if (!button || !button->isVisible() || !button->isEnabled())
            return false;
        if (receiver == button)
            return true;
        // Events that reach the button's top-level window, or its native window, pass so that they
        // can be handed on. When that window passes one on to some other widget, the filter sees
        // it again with that widget as receiver and drops it.
        const QWidget* top = button->window();
        return receiver == top->windowHandle() || receiver == top;
    }

    CancelWatch& watch_;
};

CancelWatch::CancelWatch(Platform& platform, Button* cancelButton)
    : platform_(platform), clicks_(std::make_unique<QObject>())
{
    if (cancelButton) {
        button_ = cancelButton->widget();
        // clicks_ is the context of the connection, so the connection goes when the watch goes and
        // the lambda never runs on a destroyed watch.
        QObject::connect(button_, &QPushButton::clicked, clicks_.get(),
                         [this] { cancelled_ = true; });
    }
    // The timer starts here, so the first look at input waits a full interval.
    sinceLook_.start();
}

CancelWatch::~CancelWatch()
{
    // Nothing was dropped, so the window system's own announcements already stand.
    if (!activationDropped_)
        return;
    // Announced when the event loop next runs, as the window system would have.
    if (QWidget* active = QApplication::activeWindow())
        QApplication::postEvent(active, new QEvent(QEvent::WindowActivate));
}

bool CancelWatch::Cancelled()
{
    // Once cancelled, no more input is taken in. The timer restarts after Admit, so the next
    // interval is counted from the end of this look.
    if (!cancelled_ && sinceLook_.elapsed() >= platform_.services().InputPollInterval()) {
        Admit();
        sinceLook_.restart();
    }
    return cancelled_;
}

void CancelWatch::Admit()
{
    // The gate lives only for the duration of TakeInput; its destructor removes the filter as this
    // function returns, even if TakeInput throws.
    const Gate gate(*this);
    // What runs meanwhile (a repaint, a timer) is an event of its own, like a dialog's events.
    platform_.TakeInput();
}

} // namespace skyvane::platform
