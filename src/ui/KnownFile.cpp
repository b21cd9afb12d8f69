/*
 * Remembers a path with its stamp; a later save to that path asks the person first only when the
 * file's stamp read now differs from the remembered one.
 */
#include "ui/KnownFile.h"

namespace skyvane::ui {

void KnownFile::Remember(const QString& path)
{
    path_ = path;
    stamp_ = StampOf(path.toStdString());
}

bool KnownFile::MayReplace(platform::Platform& platform, const QString& path) const
{
    // Another path, or no stamp got when remembering, leaves nothing to compare, so saving goes
    // on.
    if (path != path_ || !stamp_)
        return true;
    const std::optional<FileStamp> now = StampOf(path.toStdString());
    // No stamp now counts as the file being gone, so nothing would be overwritten.
    if (!now || *now == *stamp_)
        return true;
    return platform.Confirm(QStringLiteral("%1 has changed on disk since it was opened or saved "
                                           "here.\nDo you want to replace it?")
                                .arg(path));
}

} // namespace skyvane::ui
