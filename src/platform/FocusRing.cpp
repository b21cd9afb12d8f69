#include "platform/FocusRing.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace skyvane::platform {

namespace {

constexpr const char* FramedProperty = "focusFramed";
constexpr const char* FollowerName = "FocusFollower";

// Over the controls beside the focused one, not under them: an edit's arrows must not hide its
// frame.
class AboveStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Qt's focus frame keeps to the control as it moves, is hidden with it and goes where it goes; it
// is drawn here as a band in the highlight colour.
class Ring : public QFocusFrame {
  public:
    Ring()
    {
        style_.setParent(this);
        setStyle(&style_);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("FocusRing");
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    }

  private:
    AboveStyle style_;
};

class Follower : public QObject {
  public:
    Follower() : QObject(qApp)
    {
        setObjectName(FollowerName);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { Follow(now); });
    }

  private:
    void Follow(QWidget* now)
    {
        const bool framed =
            now && now->window() != now && now->window()->property(FramedProperty).toBool();
        if (!framed) {
            if (ring_)
                ring_->setWidget(nullptr);
            return;
        }
        if (!ring_)
            ring_ = new Ring; // lives with the control's parent from here on
        ring_->setWidget(now);
    }

    QPointer<Ring> ring_;
};

} // namespace

void MarkFocusFramed(QWidget* window)
{
    window->setProperty(FramedProperty, true);
}

void FollowFocus()
{
    if (!qApp->findChild<QObject*>(FollowerName, Qt::FindDirectChildrenOnly))
        new Follower;
}

} // namespace skyvane::platform
