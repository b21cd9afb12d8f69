/*
 * Wraps Qt widgets as the program's controls. Each Control keeps its Form and its widget, and
 * hands the handlers of user actions to the form through Fire; changes made by code either run
 * their handler straight away (Edit) or are kept silent (TrackBar, ListView). EventHook puts a
 * filter function on a single widget, and the controls use it to catch focus exits, double-clicks
 * and keys. Private widgets draw what the stock ones lack: a read-only box that keeps a number's
 * start and exponent, bevelled panels, a pie gauge and a picture with white left out. Showing,
 * hiding, enabling and disabling end with the platform's RaiseHeld.
 */
#include "platform/Controls.h"

#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "platform/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace skyvane::platform {

namespace {

// Focus leaving a control for another control of the window; switching windows or opening a menu
// is no exit.
bool IsExit(QEvent* event)
{
    // Only FocusOut counts. Tab or a click on another control gives a reason other than the two
    // excluded ones, so it is an exit; leaving for another window or a popup is not.
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool IsLeftButton(QEvent* event)
{
    // Only valid on a mouse event; every caller checks the event type first.
    return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// Spin positions are 16-bit.
int Clamp16(int value, int min, int max)
{
    // Bounded both by the caller's range and by the 16-bit range: Clamp16(40000, 0, 50000) gives
    // 32767.
    return std::clamp(value, std::max(min, int(INT16_MIN)), std::min(max, int(INT16_MAX)));
}

// A button that is down shows sunken on a darker ground, so that the choice made stands out; Qt's
// own styles barely tell a checked tool button from a raised one.
constexpr const char* SpeedButtonStyle =
    "QToolButton { border: 1px solid #8c8c8c; border-radius: 2px; background: #eeeeee; }"
    "QToolButton:hover { background: #f6f6f6; }"
    "QToolButton:checked { border: 2px solid #3c3c3c; border-right-color: #ffffff;"
    " border-bottom-color: #ffffff; background: #b4bcc8; }"
    "QToolButton:disabled { background: #e2e2e2; }";
// Invisible until hovered; a checked flat button still shows sunken.
constexpr const char* FlatSpeedButtonStyle =
    "QToolButton { border: 1px solid transparent; background: transparent; }"
    "QToolButton:hover { border: 1px solid #8c8c8c; }"
    "QToolButton:checked { border: 1px solid #3c3c3c; border-right-color: #ffffff;"
    " border-bottom-color: #ffffff; background: #c8cdd4; }";

// ---- Widgets of our own

// Where a number in a box gives up digits for want of room.
const QString CutMark = QStringLiteral("\u2026");

// A line edit whose read-only form always shows the start of its text in whole characters: a
// number in a result box is never shown by its tail, nor cut through a digit. A number too long
// for its box keeps its exponent and gives up digits of its mantissa instead: 1.28437546E-6 cut
// to "1.28437546" would read a million times too large. Where digits are given up, an ellipsis
// stands in their place ("450569.5…", "1.284375…E-6"), so that nobody takes the digits shown
// for the whole number; the box's hint has all of it.
class EditBox : public QLineEdit {
  public:
    explicit EditBox(QWidget* parent) : QLineEdit(parent) {}

    QString Visible() const
    {
        const QFontMetrics metrics(font());
        // The width left for text inside the frame, so the check matches what paintEvent can show.
        const int room = TextRect().width();
        const QString whole = text();
        if (metrics.horizontalAdvance(whole) <= room)
            return whole;
        const auto isDigit = [](QChar c) { return c.isDigit(); };
        if (std::none_of(whole.cbegin(), whole.cend(), isDigit)) {
            // No number (the placeholder's dashes): as many whole characters as fit.
            QString start = whole;
            while (!start.isEmpty() && metrics.horizontalAdvance(start) > room)
                start.chop(1);
            return start;
        }
        // An E counts as an exponent only when it comes after a digit, so a leading E or a word is
        // never split there.
        const auto e = whole.lastIndexOf(QLatin1Char('E'));
        const bool exponent = e > 0 && whole.at(e - 1).isDigit();
        // For "1.28437546E-6" the tail is "…E-6", and digits are dropped from "1.28437546" until
        // mantissa and tail fit together.
        const QString tail = CutMark + (exponent ? whole.mid(e) : QString());
        QString mantissa = exponent ? whole.left(e) : whole;
        // Whole characters are removed from the end, one at a time, so a digit is never cut in
        // half.
        while (!mantissa.isEmpty() && metrics.horizontalAdvance(mantissa + tail) > room)
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1); // "1.…E-6" reads like a typing slip
        const bool digits = std::any_of(mantissa.cbegin(), mantissa.cend(), isDigit);
        // If the room is too small to keep even one digit, the box shows nothing.
        return digits ? mantissa + tail : QString(); // no figure at all rather than a wrong one
    }

  protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Entering a read-only box puts its cursor, or its selection, back at the start of the
        // text.
        if (isReadOnly())
            StartAtTheBeginning();
    }

    void paintEvent(QPaintEvent* event) override
    {
        // A box being typed into keeps Qt's own drawing, with its cursor and scrolling.
        if (!isReadOnly()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        const QRect room = TextRect();
        const QFontMetrics metrics(font());
        const QString shown = Visible();
        // Centred vertically, with the odd pixel going below: a room of 20 px and a line of 15 px
        // puts the text 3 px down.
        const QRect line(room.x(), room.y() + (room.height() - metrics.height() + 1) / 2,
                         metrics.horizontalAdvance(shown), metrics.height());
        QColor ink = palette().color(QPalette::Text);
        // The selection is shown as a highlight over the whole of the shown text, since a
        // read-only box only selects all of it.
        if (hasFocus() && hasSelectedText()) {
            painter.fillRect(line, palette().color(QPalette::Highlight));
            ink = palette().color(QPalette::HighlightedText);
        }
        painter.setPen(ink);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

  private:
    void StartAtTheBeginning()
    {
        const auto length = static_cast<int>(text().size());
        // Anchored at the end and extended back to the start, so everything stays selected and the
        // cursor sits at 0.
        if (hasSelectedText())
            setSelection(length, -length); // all of it, with the cursor at the start
        else
            setCursorPosition(0);
    }

    // The room for text inside the frame, as the line edit lays it out.
    QRect TextRect() const
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        constexpr int HorizontalMargin = 2;
        QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
        room = room.marginsRemoved(textMargins());
        return room.adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
    }
};

class PanelWidget : public QWidget {
  public:
    explicit PanelWidget(QWidget* parent) : QWidget(parent) {}
    Bevel Outer = Bevel::None, Inner = Bevel::None;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect edge = rect();
        // Outer is drawn at the widget's edge and Inner one pixel inside it; a None bevel draws
        // nothing and does not move the edge in.
        for (Bevel bevel : {Outer, Inner}) {
            if (bevel == Bevel::None)
                continue;
            const QColor shadow(128, 128, 128), light(255, 255, 255);
            // Lowered puts the shadow on the top and left and the light on the bottom and right;
            // Raised does the opposite.
            const QColor topLeft = bevel == Bevel::Lowered ? shadow : light;
            const QColor bottomRight = bevel == Bevel::Lowered ? light : shadow;
            painter.setPen(topLeft);
            painter.drawLine(edge.topLeft(), edge.topRight());
            painter.drawLine(edge.topLeft(), edge.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(edge.bottomLeft(), edge.bottomRight());
            painter.drawLine(edge.topRight(), edge.bottomRight());
            edge.adjust(1, 1, -1, -1);
        }
    }
};

class PieGaugeWidget : public QWidget {
  public:
    PieGaugeWidget(QWidget* parent, int min, int max, int progress)
        : QWidget(parent), Min(min), Max(max), Progress(std::clamp(progress, min, max))
    {
    }
    int Min, Max, Progress;
    QColor ForeColor = Qt::red;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawEllipse(box);
        // Min 0, Max 200 and Progress 50 give a share of 0.25 and a span of -1440 sixteenths, a
        // quarter turn clockwise. When Max is not above Min the gauge stays empty rather than
        // dividing by zero.
        const double share = Max > Min ? double(Progress - Min) / (Max - Min) : 0;
        painter.setBrush(ForeColor);
        // From twelve o'clock, clockwise (Qt counts sixteenths of a degree, anticlockwise).
        painter.drawPie(box, 90 * 16, -static_cast<int>(share * 360 * 16));
    }
};

// Shows its picture with white left out, so the parent shows through wherever nothing was drawn.
class ImageWidget : public QWidget {
  public:
    ImageWidget(QWidget* parent, const QImage& picture) : QWidget(parent), picture_(picture) {}
    void Changed()
    {
        stale_ = true;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        // The transparent copy is rebuilt only after Changed, not on every repaint.
        if (stale_) {
            // ARGB32 gives each pixel an alpha channel, which the loop below can clear.
            shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < shown_.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
                // A pixel whose red, green and blue are all 255 becomes 0, fully transparent,
                // whatever its alpha.
                for (int x = 0; x < shown_.width(); ++x)
                    if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                        line[x] = 0;
            }
            stale_ = false;
        }
        QPainter painter(this);
        painter.drawImage(0, 0, shown_);
    }

  private:
    const QImage& picture_;
    QImage shown_;
    bool stale_ = true;
};

} // namespace

QColor ButtonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// The hook is a child of the watched object, so Qt deletes it with the widget.
EventHook::EventHook(QObject* watched, Filter filter) : QObject(watched), filter_(std::move(filter))
{
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event)
{
    // Returning true swallows the event before the widget sees it.
    return filter_(event);
}

// ---- Control

Control::Control(Form& form, QWidget* widget, const QString& name) : form_(form), widget_(widget)
{
    // An empty name leaves the widget's object name as it was.
    if (!name.isEmpty())
        widget_->setObjectName(name);
}

void Control::Fire(const Handler& handler)
{
    // Every user-driven handler goes through the form's Deliver rather than being called here.
    form_.Deliver(handler);
}

void Control::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

void Control::Move(int left, int top)
{
    widget_->move(left, top);
}

void Control::SetHint(const QString& hint)
{
    widget_->setToolTip(hint);
}

void Control::SetFontSize(int pixels)
{
    QFont font = widget_->font();
    font.setPixelSize(pixels);
    widget_->setFont(font);
}

void Control::SetBold(bool bold)
{
    QFont font = widget_->font();
    font.setBold(bold);
    widget_->setFont(font);
}

void Control::SetFontColor(const QColor& colour)
{
    QPalette palette = widget_->palette();
    // All three text roles are set, so labels, edit boxes and buttons all take the colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    widget_->setPalette(palette);
}

void Control::SetColor(const QColor& colour)
{
    QPalette palette = widget_->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, colour);
    widget_->setPalette(palette);
    // Without auto-fill a plain widget would not paint its Window colour at all.
    widget_->setAutoFillBackground(true);
}

void Control::SetHelpContext(int context)
{
    Form::SetHelpContext(widget_, context);
}

void Control::SetCursor(Qt::CursorShape shape)
{
    widget_->setCursor(shape);
}

void Control::SetVisible(bool visible)
{
    // Hiding or disabling the control with the focus moves the focus, which may run an exit
    // handler.
    widget_->setVisible(visible);
    form_.platform().RaiseHeld();
}

bool Control::Visible() const
{
    return widget_->isVisible();
}

void Control::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled); // see SetVisible
    form_.platform().RaiseHeld();
}

bool Control::Enabled() const
{
    return widget_->isEnabled();
}

// ---- Edit

Edit::Edit(Form& form, QWidget* parent, const QString& name)
    : Control(form, new EditBox(parent), name), widget_(static_cast<QLineEdit*>(Control::widget()))
{
    // Only the user's edits come through this signal; changes from code call the handler
    // themselves, synchronously.
    QObject::connect(widget_, &QLineEdit::textEdited, widget_, [this] { RunChange(true); });
    new EventHook(widget_, [this](QEvent* event) {
        // An exit fires OnExit and the event then goes on to the widget, since the hook returns
        // false for it.
        if (IsExit(event))
            Fire(OnExit);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (IsLeftButton(event))
                Fire(OnDblClick);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Up and Down are taken from the box only when something has asked for them, as an
            // associated UpDown does.
            if (OnArrowKey && (key == Qt::Key_Up || key == Qt::Key_Down)) {
                OnArrowKey(key == Qt::Key_Up);
                return true;
            }
            // What a double-click does, the keyboard does with Return.
            if (OnDblClick && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                Fire(OnDblClick);
                return true;
            }
            break;
        }
        default:
            break;
        }
        // Everything else, including a double-click that fired OnDblClick, still reaches the line
        // edit.
        return false;
    });
}

QString Edit::Text() const
{
    return widget_->text();
}

void Edit::SetText(const QString& text)
{
    // Setting the same text again does nothing, so OnChange does not run for it.
    if (widget_->text() == text)
        return;
    widget_->setText(text);
    // A box being typed into keeps its cursor at the end; any other shows the start of a long
    // number.
    if (widget_->isReadOnly() || !widget_->hasFocus())
        widget_->setCursorPosition(0);
    // Done after the new text is in, so VisibleText measures the text that is now shown.
    HintWholeText();
    RunChange(false);
}

void Edit::RunChange(bool typed)
{
    // Each nested round is a handler that set this box's text again from within its own change; at
    // ChangeDepthLimit rounds deep, ChangeLoop is raised instead of recursing further.
    if (changing_ >= ChangeDepthLimit) {
        const QString window = widget_->window()->windowTitle();
        throw ChangeLoop(QStringLiteral("The box %1 of the window \"%2\" kept changing itself; the "
                                        "change was stopped after %3 rounds.")
                             .arg(widget_->objectName(), window)
                             .arg(ChangeDepthLimit)
                             .toStdString());
    }
    ++changing_;
    // The deleter decrements the depth however the handler ends, including by a throw, so one
    // fault does not leave the box counted as still changing.
    const std::unique_ptr<int, void (*)(int*)> leaving(&changing_, [](int* depth) { --*depth; });
    if (typed)
        Fire(OnChange);
    else
        form_.Dispatch(OnChange); // set by a handler: a fault goes straight back through it
}

void Edit::HintWholeText()
{
    const QString hint = widget_->toolTip();
    // The hint is managed only on read-only boxes, and is left alone when it is not the one set
    // here, so a hint given by code survives.
    if (!widget_->isReadOnly() || (!hint.isEmpty() && hint != wholeTextHint_))
        return; // typed into, or a hint of its own
    // "1.28437546E-6" shown as "1.284375…E-6" gets the whole text as its hint; a box that shows
    // everything gets no hint.
    wholeTextHint_ = VisibleText() == Text() ? QString() : Text();
    widget_->setToolTip(wholeTextHint_);
}

void Edit::SetNumber(double value)
{
    SetText(QString::fromStdString(FormatGeneral(value)));
}

void Edit::SetReadOnly(bool readOnly)
{
    widget_->setReadOnly(readOnly);
}

void Edit::SetFrame(bool frame)
{
    widget_->setFrame(frame);
}

QString Edit::VisibleText() const
{
    return static_cast<const EditBox*>(widget_)->Visible();
}

// ---- UpDown

UpDown::UpDown(Form& form, QWidget* parent, const QString& name, int min, int max, int increment,
               int position, Edit* associate)
    : Control(form, new QWidget(parent), name), up_(new QToolButton(widget())),
      down_(new QToolButton(widget())), associate_(associate), min_(min), max_(max),
      increment_(increment), position_(Clamp16(position, min, max))
{
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Two arrow buttons stacked, each taking half of the control's height.
    for (auto [button, arrow, buttonName] :
         {std::tuple{up_, Qt::UpArrow, "up"}, std::tuple{down_, Qt::DownArrow, "down"}}) {
        button->setObjectName(buttonName);
        button->setArrowType(arrow);
        // Auto-repeat keeps sending clicks while a button is held, so the value keeps stepping.
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the focus in the associated box.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    // Each click is handed to the form as a handler, like any other user action.
    QObject::connect(up_, &QToolButton::clicked, widget(),
                     [this] { Fire([this] { Click(true); }); });
    QObject::connect(down_, &QToolButton::clicked, widget(),
                     [this] { Fire([this] { Click(false); }); });
    if (associate_) {
        // Up and Down in the associated box step the value exactly as the arrows do.
        associate_->OnArrowKey = [this](bool up) { Fire([this, up] { Click(up); }); };
        // The edit shows the start position without running its handler: nothing exists yet
        // that it could recalculate.
        associate_->widget()->setText(QString::number(position_));
    }
}

int UpDown::Position()
{
    if (associate_) {
        // A number typed into the box becomes the position when it parses as a whole number within
        // min..max; anything else leaves the last position as it was.
        const auto typed = ParseWhole(associate_->Text().toStdString());
        if (typed && *typed >= min_ && *typed <= max_)
            position_ = static_cast<int>(*typed);
    }
    return position_;
}

void UpDown::SetPosition(int position)
{
    // Clamped to the range and the 16-bit limits. The edit's SetText then runs the box's OnChange,
    // unless the text is the same.
    position_ = Clamp16(position, min_, max_);
    if (associate_)
        associate_->SetText(QString::number(position_));
}

void UpDown::Click(bool up)
{
    // Stepping starts from what the box holds now: with an increment of 5, a typed 12 becomes 17,
    // and at max it stays at max.
    const int from = Position();
    position_ = Clamp16(up ? from + increment_ : from - increment_, min_, max_);
    if (associate_)
        associate_->SetText(QString::number(position_));
    // Called directly, since Click itself already runs as a handler handed to Fire.
    if (OnClick)
        OnClick();
}

// ---- TrackBar

TrackBar::TrackBar(Form& form, QWidget* parent, const QString& name, int min, int max,
                   int tickEvery, int position, Qt::Orientation orientation)
    : Control(form, new QSlider(orientation, parent), name),
      widget_(static_cast<QSlider*>(Control::widget()))
{
    widget_->setRange(min, max);
    widget_->setValue(position);
    widget_->setTickInterval(tickEvery);
    // A page step (a click on the track, Page Up or Page Down) moves one tick interval.
    widget_->setPageStep(tickEvery);
    widget_->setFocusPolicy(Qt::StrongFocus);
    if (orientation == Qt::Vertical) {
        // Minimum at the top; the keys and the wheel then move the thumb the way it is drawn.
        widget_->setInvertedAppearance(true);
        widget_->setInvertedControls(true);
        widget_->setTickPosition(QSlider::TicksLeft);
    } else {
        widget_->setTickPosition(QSlider::TicksBelow);
    }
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
    // The blocker stops valueChanged for the duration of the call, so OnChange never runs for a
    // position set by code.
    const QSignalBlocker silent(widget_);
    widget_->setValue(position);
}

// ---- SpeedButton

SpeedButton::SpeedButton(Form& form, QWidget* parent, const QString& name, SpeedButtonGroup* group)
    : Control(form, new QToolButton(parent), name),
      widget_(static_cast<QToolButton*>(Control::widget())), group_(group)
{
    // Checkable, so Qt can draw the down state through the :checked rules of the style sheet.
    widget_->setCheckable(true);
    // Reached by Tab and pressed with Space; a click still leaves the focus where it was, so the
    // box being typed into is not left by clicking a button.
    widget_->setFocusPolicy(Qt::TabFocus);
    widget_->setStyleSheet(SpeedButtonStyle);
    // The group's list is what SetDown walks to put the other buttons up.
    if (group_)
        group_->Buttons.push_back(this);
    QObject::connect(widget_, &QToolButton::clicked, widget_, [this] { UserClick(); });
    new EventHook(widget_, [this](QEvent* event) {
        // A disabled button does not fire OnDblClick.
        if (event->type() == QEvent::MouseButtonDblClick && IsLeftButton(event) &&
            widget_->isEnabled())
            Fire(OnDblClick);
        return false;
    });
}

void SpeedButton::Show(bool down)
{
    // down_ is the state the control tracks; Qt's checked flag only follows it, and Show runs no
    // handler.
    down_ = down;
    widget_->setChecked(down);
}

void SpeedButton::SetDown(bool down)
{
    if (!down && down_ && group_ && !group_->AllowAllUp)
        return; // the group keeps its one button down
    Show(down);
    // Putting a grouped button down shows every other button of its group up.
    if (down && group_)
        for (SpeedButton* other : group_->Buttons)
            if (other != this)
                other->Show(false);
}

void SpeedButton::UserClick()
{
    // By the time this runs, Qt has already flipped the checked state, and each branch puts it
    // back to the control's rule.
    if (!group_) {
        Show(false); // a button of no group springs back
    } else if (group_->AllowAllUp) {
        SetDown(!down_);
    } else {
        SetDown(true);
    }
    Fire(OnClick);
}

void SpeedButton::SetCaption(const QString& caption)
{
    widget_->setText(caption);
}

void SpeedButton::SetPicture(const QPixmap& picture)
{
    widget_->setIcon(picture);
    // The icon is shown at the picture's own size, without scaling.
    widget_->setIconSize(picture.size());
}

void SpeedButton::SetFlat(bool flat)
{
    widget_->setAutoRaise(flat);
    widget_->setStyleSheet(flat ? FlatSpeedButtonStyle : SpeedButtonStyle);
}

// ---- CheckBox, Button, Label, panels

CheckBox::CheckBox(Form& form, QWidget* parent, const QString& name, const QString& caption,
                   bool checked)
    : Control(form, new QCheckBox(caption, parent), name),
      widget_(static_cast<QCheckBox*>(Control::widget()))
{
    widget_->setChecked(checked);
    // clicked only comes from the user, so SetChecked runs no handler.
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
    : Control(form, new QPushButton(caption, parent), name),
      widget_(static_cast<QPushButton*>(Control::widget()))
{
    // Handed to the form like every other user action.
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] { Fire(OnClick); });
}

Label::Label(Form& form, QWidget* parent, const QString& name, const QString& caption)
    : Control(form, new QLabel(caption, parent), name),
      widget_(static_cast<QLabel*>(Control::widget()))
{
}

QString Label::Caption() const
{
    return widget_->text();
}

void Label::SetCaption(const QString& caption)
{
    widget_->setText(caption);
}

void Label::SetAlignment(Qt::Alignment alignment)
{
    widget_->setAlignment(alignment);
}

void Label::SetPicture(const QPixmap& picture)
{
    widget_->setPixmap(picture);
}

void Label::SetWordWrap(bool wrap)
{
    widget_->setWordWrap(wrap);
}

Panel::Panel(Form& form, QWidget* parent, const QString& name)
    : Control(form, new PanelWidget(parent), name)
{
}

void Panel::SetBevels(Bevel outer, Bevel inner)
{
    auto* panel = static_cast<PanelWidget*>(widget());
    panel->Outer = outer;
    panel->Inner = inner;
    panel->update();
}

GroupBox::GroupBox(Form& form, QWidget* parent, const QString& name, const QString& caption)
    : Control(form, new QGroupBox(caption, parent), name),
      widget_(static_cast<QGroupBox*>(Control::widget()))
{
}

PieGauge::PieGauge(Form& form, QWidget* parent, const QString& name, int min, int max, int progress)
    : Control(form, new PieGaugeWidget(parent, min, max, progress), name)
{
}

void PieGauge::SetProgress(int progress)
{
    auto* gauge = static_cast<PieGaugeWidget*>(widget());
    gauge->Progress = std::clamp(progress, gauge->Min, gauge->Max);
    gauge->update();
}

int PieGauge::Progress() const
{
    return static_cast<const PieGaugeWidget*>(widget())->Progress;
}

ListView::ListView(Form& form, QWidget* parent, const QString& name, const QStringList& columns,
                   const std::vector<int>& widths)
    : Control(form, new QTreeWidget(parent), name),
      widget_(static_cast<QTreeWidget*>(Control::widget()))
{
    widget_->setColumnCount(static_cast<int>(columns.size()));
    widget_->setHeaderLabels(columns);
    // Every column but the first holds figures, right-aligned under their titles.
    for (int column = 1; column < columns.size(); ++column)
        widget_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // There may be fewer widths than columns; the rest keep Qt's default width.
    for (std::size_t i = 0; i < widths.size(); ++i)
        widget_->setColumnWidth(static_cast<int>(i), widths[i]);
    widget_->setRootIsDecorated(false);
    widget_->setUniformRowHeights(true);
    widget_->setSelectionMode(QAbstractItemView::SingleSelection);
    widget_->setAllColumnsShowFocus(true);
    // fromCode_ is set only while SetRows or SetSelected run, so OnSelect fires only for a
    // selection the user made.
    QObject::connect(widget_, &QTreeWidget::itemSelectionChanged, widget_, [this] {
        if (!fromCode_)
            Fire(OnSelect);
    });
    // itemActivated fires on a double-click or on the platform's activation key.
    QObject::connect(widget_, &QTreeWidget::itemActivated, widget_,
                     [this](QTreeWidgetItem*, int) { Fire(OnDblClick); });
}

void ListView::SetRows(const std::vector<QStringList>& rows)
{
    fromCode_ = true;
    // The flag is cleared however the function ends, even if it throws.
    const ScopeExit done([this] { fromCode_ = false; });
    widget_->clear();
    QList<QTreeWidgetItem*> items;
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem(row);
        for (int column = 1; column < row.size(); ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    widget_->addTopLevelItems(items);
    // A refilled list starts with no current row and no selection.
    widget_->setCurrentItem(nullptr);
    widget_->clearSelection();
}

int ListView::RowCount() const
{
    return widget_->topLevelItemCount();
}

QString ListView::Cell(int row, int column) const
{
    const QTreeWidgetItem* item = widget_->topLevelItem(row);
    return item ? item->text(column) : QString();
}

int ListView::Selected() const
{
    const QList<QTreeWidgetItem*> chosen = widget_->selectedItems();
    // -1 when nothing is selected, otherwise the row index of the one selected item.
    return chosen.isEmpty() ? -1 : widget_->indexOfTopLevelItem(chosen.first());
}

void ListView::SetSelected(int row)
{
    fromCode_ = true;
    const ScopeExit done([this] { fromCode_ = false; });
    // A row outside the list gives no item, and the list is left with nothing selected.
    QTreeWidgetItem* item = widget_->topLevelItem(row);
    widget_->setCurrentItem(item);
    if (!item)
        widget_->clearSelection();
}

ProgressBar::ProgressBar(Form& form, QWidget* parent, const QString& name, int min, int max)
    : Control(form, new QProgressBar(parent), name),
      widget_(static_cast<QProgressBar*>(Control::widget()))
{
    widget_->setRange(min, max);
    widget_->setValue(min);
    widget_->setTextVisible(false);
}

void ProgressBar::SetPosition(int position)
{
    widget_->setValue(position);
    // repaint draws straight away rather than waiting for the event loop, so the bar moves during
    // a long command.
    widget_->repaint();
}

int ProgressBar::Position() const
{
    return widget_->value();
}

// ---- Image

Image::Image(Form& form, QWidget* parent, const QString& name, QSize size)
    : Control(form, new ImageWidget(parent, picture_), name), size_(size),
      canvas_(picture_, [this] { static_cast<ImageWidget*>(widget())->Changed(); })
{
    // The widget takes its size here; the picture itself is made only when it is first drawn on.
    widget()->resize(size);
    canvas_.Font = widget()->font();
    new EventHook(widget(), [this](QEvent* event) {
        // A click is a left release inside the widget, so pressing and then dragging off it does
        // not fire OnClick.
        if (event->type() == QEvent::MouseButtonRelease && IsLeftButton(event) &&
            widget()->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            Fire(OnClick);
        if (event->type() == QEvent::MouseButtonDblClick && IsLeftButton(event))
            Fire(OnDblClick);
        return false;
    });
}

void Image::Ready() const
{
    // A blank picture is made only when none exists yet: white RGB32 at the control's size.
    if (picture_.isNull()) {
        picture_ = QImage(size_, QImage::Format_RGB32);
        picture_.fill(Qt::white);
    }
}

void Image::Clear()
{
    // A picture that was never made stays unmade; the widget is still told, so it repaints.
    if (!picture_.isNull())
        picture_.fill(Qt::white);
    static_cast<ImageWidget*>(widget())->Changed();
}

void Image::SetPicture(const QPixmap& picture)
{
    Ready();
    QPainter painter(&picture_);
    // The pixmap is stretched over the whole picture.
    painter.drawPixmap(picture_.rect(), picture);
    painter.end();
    static_cast<ImageWidget*>(widget())->Changed();
}

void Image::Repaint()
{
    widget()->repaint();
}

ShownDuring::ShownDuring(Control& control) : control_(control)
{
    // Through SetVisible, so a focus change caused by showing is raised here as with any other
    // control.
    control_.SetVisible(true);
    // Raised above its siblings, so nothing covers it while it is shown.
    control_.widget()->raise();
    // Painted at once, since the command it is shown during may keep the event loop from running.
    control_.widget()->repaint();
}

ShownDuring::~ShownDuring()
{
    // Not through SetVisible: a fault of an exit handler stays held for the handler that called,
    // and is never raised from a destructor.
    control_.widget()->setVisible(false);
}

} // namespace skyvane::platform
