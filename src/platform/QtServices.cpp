#include "platform/QtServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace skyvane::platform {

namespace {

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSpec& wanted, bool save)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(wanted.Filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(wanted.DefaultExt);
    if (!wanted.FileName.isEmpty())
        dialog.selectFile(wanted.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (save && !QFileInfo::exists(path) &&
        QMessageBox::question(
            parent, QFileInfo(path).fileName(),
            QStringLiteral("%1\nThis file does not exist.\nCreate the file?").arg(path)) !=
            QMessageBox::Yes)
        return std::nullopt;
    return path;
}

} // namespace

QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters;
}

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

void QtServices::Message(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

std::optional<QString> QtServices::OpenFile(QWidget* parent, const FileDialogSpec& dialog)
{
    return RunFileDialog(parent, dialog, false);
}

std::optional<QString> QtServices::SaveFile(QWidget* parent, const FileDialogSpec& dialog)
{
    return RunFileDialog(parent, dialog, true);
}

std::optional<QString> QtServices::SavePicture(QWidget* parent, const FileDialogSpec& dialog)
{
    return RunFileDialog(parent, dialog, true);
}

bool QtServices::Print(QWidget* parent,
                       const std::function<void(QPainter&, const QRect& page)>& render)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QPainter painter(&printer);
    render(painter, painter.viewport());
    return true;
}

void QtServices::HelpTopic(const QString& helpFile, const QString& keyword)
{
    if (!viewer_)
        viewer_ = std::make_unique<HelpViewer>();
    QString error;
    if (!viewer_->ShowKeyword(helpFile, keyword, &error))
        QMessageBox::information(nullptr, "Skyvane Help", error);
}

void QtServices::HelpContext(const QString& helpFile, int context, std::optional<QPoint> popupAt)
{
    if (!viewer_)
        viewer_ = std::make_unique<HelpViewer>();
    QString error;
    const bool shown = popupAt ? viewer_->PopupContext(helpFile, context, *popupAt, &error)
                               : viewer_->ShowContext(helpFile, context, &error);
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
