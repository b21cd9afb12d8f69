#pragma once
// Our help viewer, standing in for the system's. A help file is plain text in topics:
//
//   == keyword | context numbers, comma separated (or -) | Title
//   body in simple HTML; <a href="topic:keyword">links</a> lead to other topics
//
// Topics are found by keyword ("contents") or by context number (the F1 numbers of the
// controls). The built-in file is a Qt resource; the SKYVANE_HELP environment variable names
// another one.

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QTextBrowser;

namespace skyvane::platform {

struct HelpTopic {
    QString Keyword;
    std::vector<int> Contexts;
    QString Title;
    QString Body;
};

class HelpFile {
  public:
    // Nothing, with the reason in `error`, when the file cannot be read or holds no topic.
    static std::optional<HelpFile> Load(const QString& path, QString* error);
    static HelpFile Parse(const QString& text);

    const HelpTopic* ByKeyword(const QString& keyword) const;
    const HelpTopic* ByContext(int context) const;
    const std::vector<HelpTopic>& Topics() const { return topics_; }
    static QString Html(const HelpTopic& topic);

  private:
    std::vector<HelpTopic> topics_;
};

// The built-in help file, unless SKYVANE_HELP names another.
QString DefaultHelpFilePath();

// The viewer's window: one topic at a time, links between topics, Contents button.
class HelpViewer : public QWidget {
  public:
    HelpViewer();
    // False, with the viewer's own message in `error`, when the file or the topic is missing.
    bool ShowKeyword(const QString& path, const QString& keyword, QString* error);
    bool ShowContext(const QString& path, int context, QString* error);
    // The topic's text in a small window at a screen point, closed by the next click.
    bool PopupContext(const QString& path, int context, QPoint at, QString* error);
    const HelpTopic* Current() const { return current_ ? &*current_ : nullptr; }

  private:
    bool Open(const QString& path, QString* error);
    // The topic of a keyword, or of a context number when the keyword is empty.
    const HelpTopic* Find(const QString& path, const QString& keyword, int context, QString* error);
    void Display(const HelpTopic& topic);
    bool ShowInWindow(const HelpTopic* topic);
    std::optional<HelpFile> file_;
    QString path_;
    std::optional<HelpTopic> current_;
    QTextBrowser* browser_;
};

} // namespace skyvane::platform
