#include "platform/Controls.h"

#include "core/NumberText.h"
#include "platform/Form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace skyvane::platform {

namespace {

// Focus leaving a control for another control of the window; switching windows or opening a menu
// is no exit.
bool IsExit(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Spin positions are 16-bit.
int Clamp16(int value, int min, int max)
{
    return std::clamp(value, std::max(min, int(INT16_MIN)), std::min(max, int(INT16_MAX)));
}

} // namespace

EventHook::EventHook(QObject* watched, Filter filter) : QObject(watched), filter_(std::move(filter))
{
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event)
{
    return filter_(event);
}

void Control::Fire(const Handler& handler)
{
    form_.Dispatch(handler);
}

// ---- Edit

Edit::Edit(Form& form, QWidget* parent, const QString& name)
    : Control(form), widget_(new QLineEdit(parent))
{
    widget_->setObjectName(name);
    // Only the user's edits come through this signal; changes from code call the handler
    // themselves, synchronously.
    QObject::connect(widget_, &QLineEdit::textEdited, widget_, [this] { Fire(OnChange); });
    new EventHook(widget_, [this](QEvent* event) {
        if (IsExit(event))
            Fire(OnExit);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            Fire(OnDblClick);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (OnArrowKey && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                OnArrowKey(key == Qt::Key_Up);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    });
}

QString Edit::Text() const
{
    return widget_->text();
}

void Edit::SetText(const QString& text)
{
    if (widget_->text() == text)
        return;
    widget_->setText(text);
    if (!widget_->hasFocus())
        widget_->setCursorPosition(0); // show the start of a long number, as typed
    Fire(OnChange);
}

void Edit::SetReadOnly(bool readOnly)
{
    widget_->setReadOnly(readOnly);
}

// ---- UpDown

UpDown::UpDown(Form& form, QWidget* parent, const QString& name, int min, int max, int increment,
               int position, Edit* associate)
    : Control(form), widget_(new QWidget(parent)), up_(new QToolButton(widget_)),
      down_(new QToolButton(widget_)), associate_(associate), min_(min), max_(max),
      increment_(increment), position_(Clamp16(position, min, max))
{
    widget_->setObjectName(name);
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow, buttonName] :
         {std::tuple{up_, Qt::UpArrow, "up"}, std::tuple{down_, Qt::DownArrow, "down"}}) {
        button->setObjectName(buttonName);
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    QObject::connect(up_, &QToolButton::clicked, widget_,
                     [this] { Fire([this] { Click(true); }); });
    QObject::connect(down_, &QToolButton::clicked, widget_,
                     [this] { Fire([this] { Click(false); }); });
    if (associate_) {
        associate_->OnArrowKey = [this](bool up) { Fire([this, up] { Click(up); }); };
        // The edit shows the start position without running its handler: nothing exists yet
        // that it could recalculate.
        associate_->widget()->setText(QString::number(position_));
    }
}

int UpDown::Position()
{
    if (associate_) {
        const auto typed = ParseWhole(associate_->Text().toStdString());
        if (typed && *typed >= min_ && *typed <= max_)
            position_ = static_cast<int>(*typed);
    }
    return position_;
}

void UpDown::SetPosition(int position)
{
    position_ = Clamp16(position, min_, max_);
    if (associate_)
        associate_->SetText(QString::number(position_));
}

void UpDown::Click(bool up)
{
    const int from = Position();
    position_ = Clamp16(up ? from + increment_ : from - increment_, min_, max_);
    if (associate_)
        associate_->SetText(QString::number(position_));
    if (OnClick)
        OnClick();
}

// ---- TrackBar

TrackBar::TrackBar(Form& form, QWidget* parent, const QString& name, int min, int max,
                   int tickEvery, int position)
    : Control(form), widget_(new QSlider(Qt::Horizontal, parent))
{
    widget_->setObjectName(name);
    widget_->setRange(min, max);
    widget_->setValue(position);
    widget_->setTickPosition(QSlider::TicksBelow);
    widget_->setTickInterval(tickEvery);
    widget_->setPageStep(tickEvery);
    widget_->setFocusPolicy(Qt::StrongFocus);
    // Every value change that reaches this signal is the user's: code sets positions silently.
    QObject::connect(widget_, &QSlider::valueChanged, widget_, [this] { Fire(OnChange); });
    new EventHook(widget_, [this](QEvent* event) {
        if (IsExit(event))
            Fire(OnExit);
        return false;
    });
}

int TrackBar::Position() const
{
    return widget_->value();
}

void TrackBar::SetPosition(int position)
{
    const QSignalBlocker silent(widget_);
    widget_->setValue(position);
}

// ---- SpeedButton

SpeedButton::SpeedButton(Form& form, QWidget* parent, const QString& name, SpeedButtonGroup* group)
    : Control(form), widget_(new QToolButton(parent)), group_(group)
{
    widget_->setObjectName(name);
    widget_->setCheckable(true);
    widget_->setFocusPolicy(Qt::NoFocus);
    if (group_)
        group_->Buttons.push_back(this);
    QObject::connect(widget_, &QToolButton::clicked, widget_, [this] { UserClick(); });
    new EventHook(widget_, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonDblClick && widget_->isEnabled())
            Fire(OnDblClick);
        return false;
    });
}

void SpeedButton::SetDown(bool down)
{
    down_ = down;
    widget_->setChecked(down);
    if (down && group_)
        for (SpeedButton* other : group_->Buttons)
            if (other != this) {
                other->down_ = false;
                other->widget_->setChecked(false);
            }
}

void SpeedButton::UserClick()
{
    bool down = false; // a button of no group springs back
    if (group_)
        down = group_->AllowAllUp ? !down_ : true;
    SetDown(down);
    Fire(OnClick);
}

void SpeedButton::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
}

bool SpeedButton::Enabled() const
{
    return widget_->isEnabled();
}

void SpeedButton::SetCaption(const QString& caption)
{
    widget_->setText(caption);
}

void SpeedButton::SetHint(const QString& hint)
{
    widget_->setToolTip(hint);
}

// ---- CheckBox, Button

CheckBox::CheckBox(Form& form, QWidget* parent, const QString& name, const QString& caption,
                   bool checked)
    : Control(form), widget_(new QCheckBox(caption, parent))
{
    widget_->setObjectName(name);
    widget_->setChecked(checked);
    QObject::connect(widget_, &QCheckBox::clicked, widget_, [this] { Fire(OnClick); });
}

bool CheckBox::Checked() const
{
    return widget_->isChecked();
}

void CheckBox::SetChecked(bool checked)
{
    widget_->setChecked(checked);
}

Button::Button(Form& form, QWidget* parent, const QString& name, const QString& caption)
    : Control(form), widget_(new QPushButton(caption, parent))
{
    widget_->setObjectName(name);
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] { Fire(OnClick); });
}

// ---- PieGauge

PieGauge::PieGauge(QWidget* parent, const QString& name, int min, int max)
    : QWidget(parent), min_(min), max_(max), progress_(min)
{
    setObjectName(name);
}

void PieGauge::SetProgress(int progress)
{
    progress_ = std::clamp(progress, min_, max_);
    update();
}

void PieGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawEllipse(box);
    const double share = max_ > min_ ? double(progress_ - min_) / (max_ - min_) : 0;
    painter.setBrush(ForeColor);
    // From twelve o'clock, clockwise (Qt counts sixteenths of a degree, anticlockwise).
    painter.drawPie(box, 90 * 16, -static_cast<int>(share * 360 * 16));
}

// ---- Image

namespace {

class ImageWidget : public QWidget {
  public:
    ImageWidget(QWidget* parent, const QImage& canvas) : QWidget(parent), canvas_(canvas) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_);
    }

  private:
    const QImage& canvas_;
};

} // namespace

Image::Image(Form& form, QWidget* parent, const QString& name, QSize size)
    : Control(form), canvas_(size, QImage::Format_ARGB32_Premultiplied),
      widget_(new ImageWidget(parent, canvas_))
{
    widget_->setObjectName(name);
    widget_->resize(size);
    Clear();
    new EventHook(widget_, [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonRelease)
            Fire(OnClick);
        if (event->type() == QEvent::MouseButtonDblClick)
            Fire(OnDblClick);
        return false;
    });
}

void Image::Clear()
{
    canvas_.fill(Qt::transparent);
    widget_->update();
}

void Image::Repaint()
{
    widget_->update();
}

} // namespace skyvane::platform
