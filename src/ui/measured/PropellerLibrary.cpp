/*
 * Lists the measured propellers found in a folder and hands the chosen one to the main window and
 * the Measured Data chart. FormCreate reads the folder from a stored setting, FormShow lists it,
 * and the Folder and Examples buttons change it and store it. ListFolder rescans into Propellers,
 * whose order is the list's row order, so a row index picks the propeller. Selecting a row
 * describes its files, and Use Propeller or a double-click passes its blade table, diameter and
 * blades on.
 */
#include "ui/measured/PropellerLibrary.h"

#include "core/Faults.h"
#include "ui/charts/MeasuredChart.h"
#include "ui/skyvane1.h"
#include "ui/skyvane3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace skyvane::ui {

namespace {

// An empty value means the examples, so Button2 stores an empty value, and the examples folder is
// worked out afresh from the program's place each time.
constexpr const char* FolderSetting = "LibraryFolder"; // empty: the examples
constexpr int HelpContext = 71;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Millimetres(int mm)
{
    // A size of zero or less shows a dash.
    return mm > 0 ? QString("%1 mm").arg(mm) : QString("\u2014");
}

QStringList Row(const LibraryPropeller& p)
{
    return {Text(p.Name),
            Millimetres(p.DiameterMm),
            Millimetres(p.PitchMm),
            QString::number(p.Blades),
            QString::number(p.Sweeps.size()),
            QString::number(p.Statics.size())};
}

} // namespace

QString ExamplePropellersFolder()
{
    // Relative to the executable's folder: for /opt/skyvane/bin this gives
    // /opt/skyvane/share/skyvane/propellers, since cleanPath removes the "..".
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/skyvane/propellers");
}

PropellerLibrary::PropellerLibrary(platform::Platform& platform, Model&, Windows& windows)
    : Form(platform, "PropellerLibrary", "Propeller Library", QSize(520, 330), false),
      windows_(windows)
{
    SetBorderIcons({.Minimize = true});
    PlaceFrameAt(QPoint(540, 6)); // right of the main window
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);
    QWidget* c = client();
    SetHelpContext(c, HelpContext);

    AddLabel(c, "Folder", 8, 8, 44);
    Edit1 = Make<platform::Edit>(c, "Edit1");
    Edit1->SetBounds(52, 8, 284, 21);
    Edit1->SetReadOnly(true);
    Button1 = Make<platform::Button>(c, "Button1", "Folder\u2026");
    Button1->SetBounds(342, 6, 82, 25);
    Button1->SetHint("Choose a folder of measured propellers: the UIUC database's, or your own");
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = Make<platform::Button>(c, "Button2", "Examples");
    Button2->SetBounds(430, 6, 82, 25);
    Button2->SetHint("The measured propellers the program comes with");
    Button2->OnClick = [this] { Button2Click(); };

    ListView1 = Make<platform::ListView>(
        c, "ListView1", QStringList{"Propeller", "Diameter", "Pitch", "Blades", "Sweeps", "Static"},
        std::vector<int>{168, 70, 70, 56, 56, 56});
    ListView1->SetBounds(8, 38, 504, 206);
    ListView1->OnSelect = [this] { ListView1Select(); };
    ListView1->OnDblClick = [this] { ListView1DblClick(); };

    Label1 = AddLabel(c, "", 8, 248, 504, 34, "Label1");
    Label1->SetWordWrap(true);
    Label1->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button3 = Make<platform::Button>(c, "Button3", "Use Propeller");
    Button3->SetBounds(8, 292, 120, 28);
    // Stays disabled until a row is selected; ListFolder disables it again whenever the rows are
    // replaced.
    Button3->SetEnabled(false);
    Button3->OnClick = [this] { Button3Click(); };
    Label2 = AddLabel(c,
                      "Sets the diameter and blades, opens the measured blade and draws it, and "
                      "offers the measured files in the Measured Data chart.",
                      136, 290, 376, 32, "Label2");
    Label2->SetWordWrap(true);
}

void PropellerLibrary::FormCreate()
{
    // A missing setting and an empty one both lead to the examples.
    const QString chosen = platform().Setting(FolderSetting).value_or(QString());
    Folder = chosen.isEmpty() ? ExamplePropellersFolder() : chosen;
    Edit1->SetText(Folder);
}

void PropellerLibrary::FormShow()
{
    // Rescans on every show, so files added in the meantime appear.
    ListFolder(Folder);
}

void PropellerLibrary::ListFolder(const QString& folder)
{
    Folder = folder;
    Edit1->SetText(folder);
    Edit1->SetHint(folder);
    // Cleared first, so a Fault from the scan leaves an empty list rather than the previous
    // folder's propellers.
    Propellers.clear();
    QString said;
    try {
        Propellers = ScanPropellerFolder(folder.toStdString());
        said =
            Propellers.empty()
                ? QString("No measured propeller here: a propeller is listed by its blade "
                          "table, NAME_geom.txt, with the sweeps and static tests named after it.")
                : QString("%1 measured propellers. Choose one to see its files.")
                      .arg(Propellers.size());
    } catch (const Fault& fault) {
        // The scan's message is shown with a pointer to Examples, and the list stays empty.
        said = Text(fault.what()) + ". Examples lists the propellers the program comes with.";
    }
    std::vector<QStringList> rows;
    for (const LibraryPropeller& p : Propellers)
        rows.push_back(Row(p));
    // Rows are built in Propellers' order, which SayWhatIsChosen and Button3Click rely on when
    // they use the selected index.
    ListView1->SetRows(rows);
    Label1->SetCaption(said);
    Button3->SetEnabled(false);
}

void PropellerLibrary::Button1Click()
{
    const auto folder = platform().ChooseFolder(window(), "Folder of Measured Propellers", Folder);
    // A cancelled choice leaves both the folder and the setting as they were.
    if (!folder)
        return;
    platform().SetSetting(FolderSetting, *folder);
    ListFolder(*folder);
}

void PropellerLibrary::Button2Click()
{
    platform().SetSetting(FolderSetting, "");
    ListFolder(ExamplePropellersFolder());
}

void PropellerLibrary::ListView1Select()
{
    SayWhatIsChosen();
}

void PropellerLibrary::SayWhatIsChosen()
{
    // A negative index means no row is selected.
    const int chosen = ListView1->Selected();
    Button3->SetEnabled(chosen >= 0);
    if (chosen < 0)
        return;
    const LibraryPropeller& p = Propellers[static_cast<std::size_t>(chosen)];
    QStringList speeds;
    for (const MeasuredSweepFile& sweep : p.Sweeps)
        speeds << QString::number(sweep.Rpm);
    QString files =
        speeds.isEmpty() ? QString("no sweep") : QString("sweeps at %1 RPM").arg(speeds.join(", "));
    files += p.Statics.empty() ? QString(", no static tests") : QString(", static tests");
    Label1->SetCaption(QString("%1: blade %2; %3.")
                           .arg(Text(p.Name), QFileInfo(Text(p.Geometry)).fileName(), files));
    // The caption shows only the file name; the hint holds the full path.
    Label1->SetHint(Text(p.Geometry));
}

void PropellerLibrary::ListView1DblClick()
{
    Button3Click();
}

void PropellerLibrary::Button3Click()
{
    const int chosen = ListView1->Selected();
    if (chosen < 0)
        return;
    const LibraryPropeller p = Propellers[static_cast<std::size_t>(chosen)];
    windows_.Main->UseLibraryPropeller(Text(p.Geometry), p.DiameterMm, p.Blades);
    MeasuredChart* measured = windows_.Measured;
    measured->Offer(p);
    // The chart is placed beside the blade window only when it is hidden; when it is already
    // visible it stays where it is.
    if (!measured->Visible())
        measured->ShowBeside(*windows_.Blade);
    measured->Show();
}

} // namespace skyvane::ui
