#pragma once
// The propeller library: the measured propellers of a folder laid out as the UIUC propeller
// database publishes them (core/PropellerLibrary.h), with their size, blade count and how many
// sweeps and static tests each has. At first it lists the examples the program comes with; a
// folder of the person's choice is remembered in the settings. Using a propeller sets the main
// window's diameter and blade count, puts its measured blade in use and draws it, and offers its
// measured files in the measured-data chart.

#include "Model.h"
#include "core/PropellerLibrary.h"
#include "platform/Form.h"
#include "ui/Windows.h"

#include <QString>

#include <vector>

namespace skyvane::ui {

// Where the examples the program comes with are: share/skyvane/propellers beside the folder of
// the program, where the package installs them and where the build puts a copy of data/propellers
// (build/share beside build/src and build/tests).
QString ExamplePropellersFolder();

class PropellerLibrary : public platform::Form {
  public:
    PropellerLibrary(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();
    // The folder is listed afresh at each showing: its files may have changed meanwhile.
    void FormShow() override;

    void Button1Click(); // Folder...
    void Button2Click(); // Examples
    void Button3Click(); // Use Propeller
    void ListView1Select();
    void ListView1DblClick();

    // Lists a folder; one that cannot be read lists nothing and says so in the window.
    void ListFolder(const QString& folder);
    QString Folder;
    std::vector<LibraryPropeller> Propellers;

    platform::Edit* Edit1; // the folder
    platform::Button *Button1, *Button2, *Button3;
    platform::ListView* ListView1;
    platform::Label *Label1, *Label2; // what the list or the chosen propeller holds; what Use does

  private:
    void SayWhatIsChosen();
    Windows& windows_;
};

} // namespace skyvane::ui
