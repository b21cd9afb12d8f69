#pragma once
// The file a window last opened or saved, as it was then. Saving over it after another program
// rewrote or replaced it asks first, so that nobody's work is overwritten unseen.

#include "files/SafeSave.h"
#include "platform/Platform.h"

#include <QString>

#include <optional>

namespace skyvane::ui {

class KnownFile {
  public:
    // Before the file is read, and after it is saved.
    void Remember(const QString& path);
    // Whether saving to `path` may go on: it is not the file remembered, or it has not changed
    // since, or it is gone, or the person says to replace it.
    bool MayReplace(platform::Platform& platform, const QString& path) const;

  private:
    QString path_;
    std::optional<FileStamp> stamp_;
};

} // namespace skyvane::ui
