#include "platform/ScriptedServices.h"

namespace skyvane::platform {

void ScriptedServices::Message(QWidget*, const QString& title, const QString& text)
{
    Messages.push_back({title, text});
}

std::optional<QString> ScriptedServices::Answer(const FileDialogSpec& dialog)
{
    FileDialogs.push_back(dialog);
    if (FileAnswers.empty())
        return std::nullopt;
    const bool cancelled = !FileAnswers.front().has_value();
    const QString path = cancelled ? QString() : *FileAnswers.front();
    FileAnswers.pop_front();
    if (cancelled)
        return std::nullopt;
    return path;
}

std::optional<QString> ScriptedServices::OpenFile(QWidget*, const FileDialogSpec& dialog)
{
    return Answer(dialog);
}

std::optional<QString> ScriptedServices::SaveFile(QWidget*, const FileDialogSpec& dialog)
{
    return Answer(dialog);
}

std::optional<QString> ScriptedServices::SavePicture(QWidget*, const FileDialogSpec& dialog)
{
    return Answer(dialog);
}

bool ScriptedServices::Print(QWidget*, const std::function<void(QPainter&, const QRect&)>& render)
{
    LastPrint = render;
    return true;
}

void ScriptedServices::HelpTopic(const QString& helpFile, const QString& keyword)
{
    HelpRequests.push_back({helpFile, keyword, 0, std::nullopt});
}

void ScriptedServices::HelpContext(const QString& helpFile, int context,
                                   std::optional<QPoint> popupAt)
{
    HelpRequests.push_back({helpFile, {}, context, popupAt});
}

void ScriptedServices::SetBusy(bool busy)
{
    Busy = busy;
    ++BusyChanges;
}

} // namespace skyvane::platform
