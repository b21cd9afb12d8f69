/*
 * Reads a plain-text help file into topics and shows one topic at a time, either in the viewer's
 * own window or in a pop-up at a screen point. Parse starts a topic at each line beginning "== ",
 * splits it on '|' into keyword, context numbers and title, and adds the lines after it to that
 * topic's body. Each Find loads the file again through Open, which replaces the viewer's file and
 * path only when loading succeeds. The Contents button and topic links then work against that last
 * loaded file.
 */
#include "platform/Help.h"

#include "platform/Platform.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace skyvane::platform {

std::optional<HelpFile> HelpFile::Load(const QString& path, QString* error)
{
    QFile file(path);
    // On failure `error` is written to, so callers must pass a valid pointer.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("Cannot find the help file %1.").arg(path);
        return std::nullopt;
    }
    HelpFile help = Parse(QString::fromUtf8(file.readAll()));
    if (help.topics_.empty()) {
        *error = QStringLiteral("The help file %1 holds no topics.").arg(path);
        return std::nullopt;
    }
    return help;
}

HelpFile HelpFile::Parse(const QString& text)
{
    HelpFile help;
    // Text mode turns "\r\n" into "\n", so a split on '\n' leaves no stray '\r'. For example, "==
    // gears | 12, x, 0 | Gears" gives keyword "gears", contexts {12} and title "Gears", because
    // "x" fails toInt and 0 is not above zero; "-" likewise gives no context.
    for (const QString& line : text.split('\n')) {
        if (line.startsWith(QStringLiteral("== "))) {
            const QStringList parts = line.mid(3).split('|');
            HelpTopic topic;
            topic.Keyword = parts.value(0).trimmed();
            for (const QString& number : parts.value(1).split(',')) {
                bool ok = false;
                const int context = number.trimmed().toInt(&ok);
                if (ok && context > 0)
                    topic.Contexts.push_back(context);
            }
            topic.Title = parts.value(2).trimmed();
            help.topics_.push_back(topic);
        } else if (!help.topics_.empty()) {
            help.topics_.back().Body += line + '\n';
        }
    }
    return help;
}

const HelpTopic* HelpFile::ByKeyword(const QString& keyword) const
{
    // The first case-insensitive match wins, so a later topic with the same keyword cannot be
    // reached.
    for (const HelpTopic& topic : topics_)
        if (topic.Keyword.compare(keyword, Qt::CaseInsensitive) == 0)
            return &topic;
    return nullptr;
}

const HelpTopic* HelpFile::ByContext(int context) const
{
    for (const HelpTopic& topic : topics_)
        for (int c : topic.Contexts)
            if (c == context)
                return &topic;
    return nullptr;
}

QString HelpFile::Html(const HelpTopic& topic)
{
    // Only the title is escaped; the body goes in as it stands, since the file writes it as HTML.
    return QStringLiteral("<h3>%1</h3>\n%2").arg(topic.Title.toHtmlEscaped(), topic.Body);
}

QString DefaultHelpFilePath()
{
    const QString configured = qEnvironmentVariable("SKYVANE_HELP");
    // An empty variable counts as unset.
    return configured.isEmpty() ? QStringLiteral(":/help/skyvane.help") : configured;
}

HelpViewer::HelpViewer() : browser_(new QTextBrowser(this))
{
    setObjectName("HelpViewer");
    // It stands outside the program's windows: going to it and back is no change of the
    // program's active window.
    Platform::MarkOutside(this);
    setWindowTitle("Skyvane Help");
    resize(480, 420);
    auto* layout = new QVBoxLayout(this);
    auto* contents = new QPushButton("Contents", this);
    contents->setObjectName("HelpContents");
    layout->addWidget(contents, 0, Qt::AlignLeft);
    layout->addWidget(browser_);
    browser_->setOpenLinks(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        QString ignored;
        // This reloads the path last opened. A missing file or topic is ignored, so the view
        // simply stays as it was.
        ShowKeyword(path_, "contents", &ignored);
    });
    // Only links between topics are followed; the viewer opens nothing outside its file.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // For "topic:gears", url.path() is "gears".
        if (url.scheme() == "topic" && file_)
            if (const HelpTopic* topic = file_->ByKeyword(url.path()))
                Display(*topic);
    });
}

bool HelpViewer::Open(const QString& path, QString* error)
{
    std::optional<HelpFile> loaded = HelpFile::Load(path, error);
    if (!loaded)
        return false;
    // A failed load returns before this point, so the previous file and path stay in use.
    file_ = std::move(loaded);
    path_ = path;
    return true;
}

void HelpViewer::Display(const HelpTopic& topic)
{
    current_ = topic;
    browser_->setHtml(HelpFile::Html(topic));
}

const HelpTopic* HelpViewer::Find(const QString& path, const QString& keyword, int context,
                                  QString* error)
{
    if (!Open(path, error))
        return nullptr;
    const HelpTopic* topic =
        keyword.isEmpty() ? file_->ByContext(context) : file_->ByKeyword(keyword);
    if (!topic)
        *error =
            keyword.isEmpty()
                ? QStringLiteral("Help topic %1 does not exist in the help file.").arg(context)
                : QStringLiteral("The topic \"%1\" does not exist in the help file.").arg(keyword);
    return topic;
}

bool HelpViewer::ShowInWindow(const HelpTopic* topic)
{
    if (!topic)
        return false;
    Display(*topic);
    show();
    raise();
    return true;
}

bool HelpViewer::ShowKeyword(const QString& path, const QString& keyword, QString* error)
{
    return ShowInWindow(Find(path, keyword, 0, error));
}

bool HelpViewer::ShowContext(const QString& path, int context, QString* error)
{
    return ShowInWindow(Find(path, {}, context, error));
}

bool HelpViewer::PopupContext(const QString& path, int context, QPoint at, QString* error)
{
    const HelpTopic* topic = Find(path, {}, context, error);
    if (!topic)
        return false;
    // The pop-up updates Current() but leaves the browser's contents alone.
    current_ = *topic;
    // Qt::Popup closes on the next click elsewhere, and WA_DeleteOnClose then frees it. Having no
    // parent, it is a top-level window, so `at` is a global screen point.
    auto* popup = new QFrame(nullptr, Qt::Popup);
    popup->setObjectName("HelpPopup");
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup);
    auto* label = new QLabel(HelpFile::Html(*topic), popup);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setFixedWidth(300);
    layout->addWidget(label);
    popup->move(at);
    popup->show();
    return true;
}

} // namespace skyvane::platform
