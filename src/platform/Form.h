#pragma once
// A window of the program: a fixed client area with an optional menu bar, and the hooks the
// windows implement (show, activate, deactivate, close). Closing the main window ends the program;
// closing any other only hides it. Controls made through the form live as long as the form, and no
// handler runs once the form is being destroyed.

#include "platform/Controls.h"
#include "platform/Platform.h"

#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace skyvane::platform {

class FormWindow;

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

    // Visible and in front; a window that is already visible comes to the front.
    void Show();
    void Hide();
    bool Visible() const;
    void Close();

    // Runs a handler of this form's controls (see Platform::Dispatch); nothing once the form is
    // being destroyed.
    void Dispatch(const Handler& handler);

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
    QMenu* AddMenu(const QString& name, const QString& caption);
    QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                         const Handler& handler);
    void AddSeparator(QMenu* menu, const QString& name);
    // A menu that a right click on `target` pops up.
    QMenu* AddPopupMenu(QWidget* target, const QString& name);

  private:
    friend class FormWindow;
    Platform& platform_;
    bool mainWindow_;
    bool alive_ = true;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<FormWindow> window_;
    QWidget* client_;
};

} // namespace skyvane::platform
