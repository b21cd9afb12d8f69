#include "platform/Platform.h"

#include "core/Faults.h"
#include "core/ScopeExit.h"
#include "platform/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <exception>
#include <utility>

namespace skyvane::platform {

namespace {

constexpr const char* OutsideProperty = "skyvaneOutside";

// One level deeper for as long as the returned guard lives.
auto Deeper(int& depth)
{
    ++depth;
    return ScopeExit([&depth] { --depth; });
}

} // namespace

Platform::Platform(Services& services) : services_(services) {}

void Platform::Dispatch(const Handler& handler)
{
    if (!handler)
        return;
    if (depth_ > 0) {
        const auto nested = Deeper(depth_);
        handler();
        return;
    }
    // Outermost: nothing may escape into Qt's event loop.
    QString message;
    {
        const auto outermost = Deeper(depth_);
        try {
            handler();
            RaiseHeld();
        } catch (const std::exception& e) {
            message = QString::fromStdString(e.what());
        }
        // A fault held from inside Qt came first; what followed it is of no more interest.
        if (held_) {
            try {
                std::rethrow_exception(std::exchange(held_, nullptr));
            } catch (const std::exception& e) {
                message = QString::fromStdString(e.what());
            }
        }
    }
    if (!message.isEmpty())
        Message(message);
}

void Platform::Deliver(const Handler& handler)
{
    if (depth_ == 0) {
        Dispatch(handler);
        return;
    }
    try {
        Dispatch(handler);
    } catch (...) {
        if (!held_)
            held_ = std::current_exception();
    }
}

void Platform::RaiseHeld()
{
    if (held_)
        std::rethrow_exception(std::exchange(held_, nullptr));
}

// The handler that opened the dialog is suspended until the dialog returns; whatever runs in
// between is a user event of its own.
template <class R> R Platform::FreshLevel(const std::function<R()>& dialog)
{
    const int suspended = depth_;
    depth_ = 0;
    const std::exception_ptr heldBefore = std::exchange(held_, nullptr);
    const ScopeExit restore([this, suspended, heldBefore] {
        depth_ = suspended;
        held_ = heldBefore;
    });
    return dialog();
}

// Just after a file dialog closes, the window system has not yet given the focus back: a box still
// belongs over the window the person was working in, not in the middle of the screen.
QWidget* Platform::BoxOwner() const
{
    QWidget* over = QApplication::activeWindow();
    if (!over && lastActive_)
        over = lastActive_->window();
    return over;
}

void Platform::Message(const QString& text)
{
    QWidget* over = BoxOwner();
    FreshLevel<void>([&] { services_.Message(over, Title, text); });
}

bool Platform::Confirm(const QString& question)
{
    QWidget* over = BoxOwner();
    return FreshLevel<bool>([&] { return services_.Confirm(over, Title, question); });
}

std::optional<QString> Platform::OpenFile(QWidget* parent, const FileDialogSpec& dialog)
{
    FileDialogSpec shown = dialog;
    shown.PromptTitle = Title;
    return FreshLevel<std::optional<QString>>([&] { return services_.OpenFile(parent, shown); });
}

std::optional<QString> Platform::SaveFile(QWidget* parent, const FileDialogSpec& dialog)
{
    FileDialogSpec shown = dialog;
    shown.PromptTitle = Title;
    shown.AskToCreate = true;
    return FreshLevel<std::optional<QString>>([&] { return services_.SaveFile(parent, shown); });
}

std::optional<QString> Platform::SavePicture(QWidget* parent, const FileDialogSpec& dialog)
{
    FileDialogSpec shown = dialog;
    shown.PromptTitle = Title;
    shown.AskToCreate = false;
    return FreshLevel<std::optional<QString>>([&] { return services_.SaveFile(parent, shown); });
}

bool Platform::Print(QWidget* parent, const PrintRender& render)
{
    return FreshLevel<bool>([&] { return services_.Print(parent, render); });
}

void Platform::HelpTopic(const QString& keyword, const QString& helpFile)
{
    FreshLevel<void>(
        [&] { services_.HelpTopic(helpFile.isEmpty() ? HelpFilePath : helpFile, keyword); });
}

void Platform::HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt)
{
    FreshLevel<void>([&] { services_.HelpContext(helpFile, context, popupAt); });
}

void Platform::WaitUntilOnScreen(QWidget* window)
{
    window = window->window();
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || !handle || handle->isExposed())
        return;
    FreshLevel<void>([handle] {
        QElapsedTimer waited;
        waited.start();
        while (!handle->isExposed() && waited.elapsed() < 1000) {
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!handle->isExposed())
                QThread::msleep(2);
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // its first painting
    });
}

// ---- The active window

void Platform::RunDeactivate(Form& form)
{
    active_ = nullptr;
    form.Deliver([&form] { form.FormDeactivate(); });
}

void Platform::WindowActivated(Form& form)
{
    if (active_ == &form)
        return; // the program got the focus back: its active window did not change
    // Qt announces the new window before it lets the old one go; the windows expect the old one's
    // deactivation first (the gearing window releases its coupling there before anything else
    // can solve with it).
    if (active_)
        RunDeactivate(*active_);
    active_ = lastActive_ = &form;
    form.Deliver([&form] { form.FormActivate(); });
}

void Platform::WindowDeactivated(Form& form, QWidget* successor)
{
    if (active_ != &form)
        return; // already let go when its successor was activated
    if (!successor || IsOutside(successor))
        return; // another application has the focus; the program's active window stays
    RunDeactivate(form);
}

void Platform::Forget(Form& form)
{
    if (active_ == &form)
        active_ = nullptr;
    if (lastActive_ == &form)
        lastActive_ = nullptr;
}

void Platform::MarkOutside(QWidget* window)
{
    window->setProperty(OutsideProperty, true);
}

bool Platform::IsOutside(const QWidget* window)
{
    return window && window->window()->property(OutsideProperty).toBool();
}

// ---- Cursor

BusyCursor::BusyCursor(Platform& platform) : platform_(platform)
{
    if (platform_.busy_++ == 0)
        platform_.services().SetBusy(true);
}

BusyCursor::~BusyCursor()
{
    if (--platform_.busy_ == 0)
        platform_.services().SetBusy(false);
}

} // namespace skyvane::platform
