#include "platform/QtServices.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include <memory>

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

// The open dialog takes a typed name as it stands when that file exists, and only otherwise with
// the default extension; a name that is neither is refused with the program's own message. (Qt's
// dialog would add the extension to every name without a dot, and refuse in a box of its own.)
class OpenDialog : public QFileDialog {
  public:
    OpenDialog(QWidget* parent, const FileDialogSpec& wanted)
        : QFileDialog(parent), extension_(wanted.DefaultExt), title_(wanted.PromptTitle)
    {
        setAcceptMode(AcceptOpen);
        setFileMode(AnyFile); // the name is checked here, whether typed or chosen
    }

  protected:
    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (typed.isEmpty())
            return;
        QString path = typed.first();
        const QFileInfo asTyped(path);
        if (asTyped.isDir()) {
            QFileDialog::accept(); // into the folder
            return;
        }
        if (!asTyped.exists() && !asTyped.fileName().contains('.') && !extension_.isEmpty())
            path += '.' + extension_;
        if (!QFileInfo(path).isFile()) {
            QMessageBox box(QMessageBox::Warning, title_,
                            QStringLiteral("%1\nFile not found.\nPlease verify the correct file "
                                           "name was given.")
                                .arg(QFileInfo(path).fileName()),
                            QMessageBox::Ok, this);
            OnTop(&box);
            box.exec();
            return;
        }
        selectFile(path);
        QFileDialog::accept();
    }

  private:
    QString extension_, title_;
};

// The filter descriptions as written: Qt's dialog runs their blanks together, but its list of
// file types can show them as they stand (the filters themselves are chosen by their place).
void ShowDescriptionsAsWritten(QFileDialog& dialog, const QString& filter)
{
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    const QStringList parts = filter.split('|');
    if (!types || types->count() != static_cast<int>(parts.size() / 2))
        return; // not Qt's own dialog
    for (int i = 0; i < types->count(); ++i)
        types->setItemText(i, parts[2 * i]);
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSpec& wanted, bool save)
{
    std::unique_ptr<QFileDialog> made =
        save ? std::make_unique<QFileDialog>(parent) : std::make_unique<OpenDialog>(parent, wanted);
    QFileDialog& dialog = *made;
    OnTop(&dialog);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The replace prompt is ours, titled like every message of the program.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(wanted.DefaultExt);
    }
    // Qt's own dialog, also where the desktop has one of its own: only Qt's shows the
    // descriptions as written and leaves the default extension to the program.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = NameFilters(wanted.Filter);
    dialog.setOption(QFileDialog::HideNameFilterDetails); // descriptions without the patterns
    dialog.setNameFilters(filters);
    if (wanted.FilterIndex >= 1 && wanted.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[wanted.FilterIndex - 1]);
    ShowDescriptionsAsWritten(dialog, wanted.Filter);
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
