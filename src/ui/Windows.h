#pragma once
// The program's windows, for the windows that open or drive one another. A window that does not
// exist yet is null; the commands that would show it are disabled.

namespace skyvane::ui {

class TForm1;
class TForm4;

struct Windows {
    TForm1* Form1 = nullptr; // main window
    TForm4* Form4 = nullptr; // About
};

} // namespace skyvane::ui
