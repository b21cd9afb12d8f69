#pragma once
// The About window.

#include "platform/Form.h"

namespace skyvane::ui {

class TForm4 : public platform::Form {
  public:
    explicit TForm4(platform::Platform& platform);
};

} // namespace skyvane::ui
