#include "platform/QtServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

namespace skyvane::platform {

namespace {

// Dialogs come above every window of the program, the About window (which stays on top)
// included, so that no message is ever hidden behind one.
void OnTop(QWidget* dialog)
{
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

bool Ask(QWidget* parent, const QString& title, const QString& question)
{
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    OnTop(&box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSpec& wanted, bool save)
{
    QFileDialog dialog(parent);
    OnTop(&dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The replace prompt is ours, titled like every message of the program.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(wanted.Filter);
    dialog.setOption(QFileDialog::HideNameFilterDetails); // descriptions shown as they stand
    dialog.setNameFilters(filters);
    if (wanted.FilterIndex >= 1 && wanted.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[wanted.FilterIndex - 1]);
    dialog.setDefaultSuffix(wanted.DefaultExt);
    if (!wanted.FileName.isEmpty())
        dialog.selectFile(wanted.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (!save)
        return path;
    if (QFileInfo::exists(path)) {
        if (!Ask(parent, wanted.PromptTitle,
                 QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path)))
            return std::nullopt;
    } else if (wanted.AskToCreate &&
               !Ask(parent, wanted.PromptTitle,
                    QStringLiteral("%1\nThis file does not exist.\nCreate the file?").arg(path))) {
        return std::nullopt;
    }
    return path;
}

} // namespace

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

void QtServices::Message(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    OnTop(&box);
    box.exec();
}

bool QtServices::Confirm(QWidget* parent, const QString& title, const QString& question)
{
    return Ask(parent, title, question);
}

std::optional<QString> QtServices::OpenFile(QWidget* parent, const FileDialogSpec& dialog)
{
    return RunFileDialog(parent, dialog, false);
}

std::optional<QString> QtServices::SaveFile(QWidget* parent, const FileDialogSpec& dialog)
{
    return RunFileDialog(parent, dialog, true);
}

bool QtServices::Print(QWidget* parent, const PrintRender& render)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    OnTop(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter(&printer);
    render(painter, painter.viewport());
    return true;
}

HelpViewer& QtServices::Viewer()
{
    if (!viewer_)
        viewer_ = std::make_unique<HelpViewer>();
    return *viewer_;
}

void QtServices::HelpTopic(const QString& helpFile, const QString& keyword)
{
    QString error;
    if (!Viewer().ShowKeyword(helpFile, keyword, &error))
        QMessageBox::information(nullptr, "Skyvane Help", error);
}

void QtServices::HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt)
{
    QString error;
    const bool shown = popupAt ? Viewer().PopupContext(helpFile, context, *popupAt, &error)
                               : Viewer().ShowContext(helpFile, context, &error);
    if (!shown)
        QMessageBox::information(nullptr, "Skyvane Help", error);
}

void QtServices::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace skyvane::platform

namespace skyvane::platform {

// The desktop's own store (on Linux ~/.config/Skyvane/Skyvane.conf).
std::optional<QString> QtServices::Setting(const QString& key)
{
    const QSettings settings("Skyvane", "Skyvane");
    if (!settings.contains(key))
        return std::nullopt;
    return settings.value(key).toString();
}

void QtServices::SetSetting(const QString& key, const QString& value)
{
    QSettings("Skyvane", "Skyvane").setValue(key, value);
}

} // namespace skyvane::platform
