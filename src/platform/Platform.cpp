#include "platform/Platform.h"

#include "core/Faults.h"

#include <QApplication>

#include <exception>

namespace skyvane::platform {

Platform::Platform(Services& services) : services_(services) {}

void Platform::Dispatch(const Handler& handler)
{
    if (!handler)
        return;
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    if (depth_ > 0) {
        Depth nested(depth_);
        handler();
        return;
    }
    // Outermost: nothing may escape into Qt's event loop.
    QString message;
    {
        Depth outermost(depth_);
        try {
            handler();
        } catch (const Fault& fault) {
            message = QString::fromStdString(fault.what());
        } catch (const std::exception& e) {
            message = QString::fromStdString(e.what());
        }
    }
    if (!message.isEmpty())
        services_.Message(QApplication::activeWindow(), Title, message);
}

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
