#include "ui/skyvane1.h"

#include "core/Aerofoil.h"
#include "core/NumberText.h"
#include "core/Planform.h"
#include "core/ResultText.h"
#include "files/DataFiles.h"
#include "ui/Pictures.h"
#include "ui/skyvane4.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cstdint>

namespace skyvane::ui {

namespace {

constexpr int EditHeight = 21;
constexpr int ArrowWidth = 16;
constexpr const char* WaterText = "WATER";
constexpr const char* AirHintStart = "Double Click for water density @ 1000  Kg/m3";
constexpr const char* AirHintAgain = "Double Click water density @ 1000 Kg/m3";
constexpr const char* WaterHint = "Double Click for air";
constexpr const char* ThrustNewtons = "N       ";
constexpr const char* ThrustKilograms = "Kg      ";

const QString OpenFilter =
    "Skyvane data    ( *.pd )|*.pd|All files                         ( *. *  )|*.*";
const QString SaveFilter =
    "Skyvane data         ( *.pd )|*.pd|All Files                            ( *. *   )|*.*";

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int width = 90)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, EditHeight);
    return label;
}

QString Number(std::int64_t value)
{
    return QString::fromStdString(FormatWhole(value));
}

} // namespace

TForm1::TForm1(platform::Platform& platform, Model& model, Windows& windows)
    : Form(platform, "Form1", "Skyvane", QSize(520, 273), true), model_(model), p_(model.Propeller),
      windows_(windows)
{
    HelpPopups = true;
    window()->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                             Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    window()->move(2, 6);
    QFont font = client()->font();
    font.setPixelSize(11);
    client()->setFont(font);

    PageControl1 = new QTabWidget(client());
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(0, 0, 297, 273);
    // Tabs 58 pixels wide in all: 50 of text and 4 of padding each side.
    PageControl1->setStyleSheet("QTabBar::tab { width: 50px; padding: 3px 4px; }");
    const char* tabs[] = {"Device", "Blade", "Pitch", "Foil", "Air"};
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    for (int i = 0; i < 5; ++i) {
        *sheets[i] = new QWidget;
        (*sheets[i])->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(*sheets[i], tabs[i]);
    }
    SetHelpContext(TabSheet1, 1);

    BuildDeviceTab();
    BuildBladeTab();
    BuildPitchTab();
    BuildFoilTab();
    BuildAirTab();
    BuildPanel();
    BuildMenu();
}

void TForm1::BuildDeviceTab()
{
    QWidget* t = TabSheet1;
    SpeedButton1 = Make<platform::SpeedButton>(t, "SpeedButton1", &DeviceGroup);
    SpeedButton2 = Make<platform::SpeedButton>(t, "SpeedButton2", &DeviceGroup);
    const struct {
        platform::SpeedButton* button;
        QPixmap picture;
        const char* label;
        int x;
    } devices[] = {{SpeedButton1, PropellerPicture({60, 60}), "Propeller", 40},
                   {SpeedButton2, DuctedFanPicture({60, 60}), "Ducted Fan", 170}};
    for (const auto& d : devices) {
        d.button->widget()->setIcon(d.picture);
        d.button->widget()->setIconSize({60, 60});
        d.button->widget()->setGeometry(d.x, 24, 72, 72);
        auto* label = Caption(t, d.label, d.x, 100, 72);
        label->setAlignment(Qt::AlignCenter);
    }
    SpeedButton1->SetDown(true);
    SpeedButton1->OnClick = [this] { SpeedButton1Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };

    Caption(t, "Number of Blades", 40, 160, 110);
    Edit1 = Make<platform::Edit>(t, "Edit1");
    Edit1->SetReadOnly(true);
    Edit1->widget()->setGeometry(160, 160, 36, EditHeight);
    SetHelpContext(Edit1->widget(), 3);
    UpDown1 = Make<platform::UpDown>(t, "UpDown1", 1, 10, 1, 2, Edit1);
    UpDown1->widget()->setGeometry(196, 160, ArrowWidth, EditHeight);
    UpDown1->OnClick = [this] { UpDown1Click(); };
}

void TForm1::BuildBladeTab()
{
    QWidget* t = TabSheet2;
    struct SpinRow {
        platform::Edit** edit;
        platform::UpDown** upDown;
        const char* editName;
        const char* upDownName;
        const char* label;
        int min, max, position, y, help;
    };
    const SpinRow rows[] = {
        {&Edit2, &UpDown2, "Edit2", "UpDown2", "Diameter", 10, 10000, 250, 10, 4},
        {&Edit3, &UpDown3, "Edit3", "UpDown3", "Width", 5, 3000, 23, 38, 5},
        {&Edit16, &UpDown8, "Edit16", "UpDown8", "Spinner", 0, 10000, 0, 66, 0},
    };
    for (const SpinRow& r : rows) {
        Caption(t, r.label, 12, r.y, 60);
        *r.edit = Make<platform::Edit>(t, r.editName);
        (*r.edit)->widget()->setGeometry(110, r.y, 52, EditHeight);
        *r.upDown = Make<platform::UpDown>(t, r.upDownName, r.min, r.max, 1, r.position, *r.edit);
        (*r.upDown)->widget()->setGeometry(94, r.y, ArrowWidth, EditHeight);
        Caption(t, "mm.", 166, r.y, 30);
        if (r.help)
            SetHelpContext((*r.edit)->widget(), r.help);
    }
    Edit16->SetReadOnly(true);
    auto* spinner = new QLabel(t);
    spinner->setObjectName("SpinnerPicture");
    spinner->setPixmap(SpinnerPicture({24, 16}));
    spinner->setGeometry(66, 69, 24, 16);

    Edit2->OnChange = [this] { Edit2Change(); };
    Edit3->OnChange = [this] { Edit3Change(); };
    Edit2->OnExit = [this] { Edit2Exit(); };
    Edit3->OnExit = [this] { Edit3Exit(); };
    UpDown2->OnClick = [this] { UpDown2Click(); };
    UpDown3->OnClick = [this] { UpDown3Click(); };
    Edit16->OnChange = [this] { Edit16Change(); };
    UpDown8->OnClick = [this] { UpDown8Click(); };

    CheckBox1 = Make<platform::CheckBox>(t, "CheckBox1", "Cut Spinner", true);
    CheckBox1->widget()->setGeometry(196, 66, 96, EditHeight);
    CheckBox1->OnClick = [this] { CheckBox1Click(); };

    auto* group = new QGroupBox("Blade Style", t);
    GroupBox2 = group;
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(8, 96, 278, 146);
    SetHelpContext(GroupBox2, 6);
    platform::SpeedButton** styles[] = {&SpeedButton3, &SpeedButton4, &SpeedButton5, &SpeedButton6,
                                        &SpeedButton7};
    void (TForm1::*clicks[])() = {&TForm1::SpeedButton3Click, &TForm1::SpeedButton4Click,
                                  &TForm1::SpeedButton5Click, &TForm1::SpeedButton6Click,
                                  &TForm1::SpeedButton7Click};
    for (int i = 0; i < BladeStyleCount; ++i) {
        auto* button = Make<platform::SpeedButton>(GroupBox2, QString("SpeedButton%1").arg(i + 3),
                                                   &StyleGroup);
        *styles[i] = button;
        button->widget()->setIcon(PlanformPicture(i + 1, {30, 110}));
        button->widget()->setIconSize({30, 110});
        button->widget()->setGeometry(10 + i * 53, 20, 50, 118);
        button->SetHint(QString("Blade style %1: double click to draw the blade").arg(i + 1));
        button->OnClick = [this, click = clicks[i]] { (this->*click)(); };
        button->OnDblClick = [this] { DrawBlade(); };
    }
    SpeedButton5->SetDown(true);
}

void TForm1::BuildPitchTab()
{
    QWidget* t = TabSheet3;
    Caption(t, "Pitch @ 75%", 12, 14, 80);
    Edit4 = Make<platform::Edit>(t, "Edit4");
    Edit4->widget()->setGeometry(110, 14, 52, EditHeight);
    UpDown4 = Make<platform::UpDown>(t, "UpDown4", 10, 10000, 1, 150, Edit4);
    UpDown4->widget()->setGeometry(94, 14, ArrowWidth, EditHeight);
    Caption(t, "mm.", 166, 14, 30);
    SetHelpContext(Edit4->widget(), 7);
    Edit4->OnChange = [this] { Edit4Change(); };
    Edit4->OnExit = [this] { Edit4Exit(); };

    const struct {
        platform::TrackBar** bar;
        platform::Edit** edit;
        const char* barName;
        const char* editName;
        const char* label;
        const char* hint;
        int y;
    } rows[] = {{&TrackBar1, &Edit5, "TrackBar1", "Edit5", "Pitch @ Tip", "100%", 60},
                {&TrackBar2, &Edit6, "TrackBar2", "Edit6", "Pitch @ Root", "0 %", 140}};
    for (const auto& r : rows) {
        Caption(t, r.label, 12, r.y, 90);
        *r.bar = Make<platform::TrackBar>(t, r.barName, 0, 150, 10, 100);
        (*r.bar)->widget()->setGeometry(8, r.y + 24, 200, 34);
        (*r.bar)->widget()->setToolTip(r.hint);
        *r.edit = Make<platform::Edit>(t, r.editName);
        (*r.edit)->SetReadOnly(true);
        (*r.edit)->widget()->setText("150");
        (*r.edit)->widget()->setGeometry(214, r.y + 28, 44, EditHeight);
        SetHelpContext((*r.edit)->widget(), 7);
        Caption(t, "mm.", 262, r.y + 28, 30);
    }
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    TrackBar2->OnChange = [this] { TrackBar2Change(); };
}

void TForm1::BuildFoilTab()
{
    QWidget* t = TabSheet4;
    Edit17 = Make<platform::Edit>(t, "Edit17");
    Edit17->widget()->setText("N.A.C.A 4412");
    Edit17->widget()->setGeometry(14, 12, 261, EditHeight);
    Edit18 = Make<platform::Edit>(t, "Edit18");
    Edit18->widget()->setGeometry(14, 44, 30, EditHeight);
    UpDown9 = Make<platform::UpDown>(t, "UpDown9", 1, SectionCount, 1, 1, Edit18);
    UpDown9->widget()->setGeometry(44, 44, ArrowWidth, EditHeight);
    UpDown9->OnClick = [this] { UpDown9Click(); };
    Button1 = Make<platform::Button>(t, "Button1", "Characteristics");
    Button1->widget()->setGeometry(150, 42, 110, 25);
    Button1->OnClick = [this] { Button1Click(); };

    CheckBox2 = Make<platform::CheckBox>(t, "CheckBox2", "Automatic Calculation", false);
    CheckBox2->widget()->setGeometry(14, 82, 160, EditHeight);
    CheckBox2->OnClick = [this] { CheckBox2Click(); };

    Caption(t, "blade root", 8, 122, 62);
    TrackBar3 = Make<platform::TrackBar>(t, "TrackBar3", 5, 100, 24, 75);
    TrackBar3->widget()->setGeometry(70, 116, 150, 34);
    Caption(t, "blade tip", 226, 122, 62);
    TrackBar3->OnChange = [this] { TrackBar3Change(); };
    TrackBar3->OnExit = [this] { TrackBar3Exit(); };

    Caption(t, "Reynolds No.", 14, 170, 80);
    Edit15 = Make<platform::Edit>(t, "Edit15");
    Edit15->SetReadOnly(true);
    Edit15->widget()->setGeometry(100, 170, 90, EditHeight);
    QPalette face = Edit15->widget()->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Edit15->widget()->setPalette(face);
    SetHelpContext(Edit15->widget(), 9);
    Edit15->OnChange = [this] { Edit15Change(); };
}

void TForm1::BuildAirTab()
{
    QWidget* t = TabSheet5;
    Caption(t, "Altitude", 12, 20, 60)->setToolTip("metres above Sea Level");
    Edit7 = Make<platform::Edit>(t, "Edit7");
    Edit7->widget()->setGeometry(110, 20, 52, EditHeight);
    UpDown5 = Make<platform::UpDown>(t, "UpDown5", 0, 10000, 50, 50, Edit7);
    UpDown5->widget()->setGeometry(94, 20, ArrowWidth, EditHeight);
    Caption(t, "m.", 166, 20, 24);
    SetHelpContext(Edit7->widget(), 10);
    Edit7->OnChange = [this] { Edit7Change(); };
    Edit7->OnExit = [this] { Edit7Exit(); };

    Caption(t, "Air Density", 12, 60, 70)->setToolTip("Kilogrammes per cubic metre");
    Edit8 = Make<platform::Edit>(t, "Edit8");
    Edit8->SetReadOnly(true);
    Edit8->widget()->setGeometry(94, 60, 150, EditHeight);
    Edit8->widget()->setToolTip(AirHintStart);
    Caption(t, "Kg/m3", 248, 60, 40)->setToolTip("Kilogrammes per cubic metre");
    SetHelpContext(Edit8->widget(), 11);
    Edit8->OnDblClick = [this] { Edit8DblClick(); };
}

void TForm1::BuildPanel()
{
    Panel1 = new QWidget(client());
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(299, 1, 220, 272);
    QWidget* t = Panel1;

    Caption(t, "Air Speed", 10, 10, 64)->setToolTip("Kilometres per hour");
    Edit9 = Make<platform::Edit>(t, "Edit9");
    QFont bold = Edit9->widget()->font();
    bold.setBold(true);
    Edit9->widget()->setFont(bold);
    Edit9->widget()->setGeometry(96, 10, 56, EditHeight);
    UpDown6 = Make<platform::UpDown>(t, "UpDown6", 0, 999, 1, 5, Edit9);
    UpDown6->widget()->setGeometry(80, 10, ArrowWidth, EditHeight);
    Caption(t, "K.p.h.", 156, 10, 40)->setToolTip("Kilometres per hour");
    SetHelpContext(Edit9->widget(), 12);

    Caption(t, "R.P.M.", 10, 40, 64)->setToolTip("revolutions per minute");
    Edit10 = Make<platform::Edit>(t, "Edit10");
    Edit10->widget()->setGeometry(96, 40, 56, EditHeight);
    UpDown7 = Make<platform::UpDown>(t, "UpDown7", 1, 30000, 10, 10000, Edit10);
    UpDown7->widget()->setGeometry(80, 40, ArrowWidth, EditHeight);
    SetHelpContext(Edit10->widget(), 13);

    Edit9->OnChange = [this] { Edit9Change(); };
    Edit10->OnChange = [this] { Edit10Change(); };
    Edit9->OnExit = [this] { Edit9Exit(); };
    Edit10->OnExit = [this] { Edit10Exit(); };
    UpDown6->OnClick = [this] { UpDown6Click(); };
    UpDown7->OnClick = [this] { UpDown7Click(); };

    Gauge1 = new platform::PieGauge(t, "Gauge1", 200, 340);
    Gauge1->setGeometry(170, 70, 36, 36);
    Gauge1->setToolTip("Tip speed > Mach 0.7 @ Sea Level");
    Gauge1->hide();

    QFont results = Panel1->font();
    results.setPixelSize(13);
    const struct {
        platform::Edit** edit;
        const char* name;
        const char* label;
        int y, width;
    } rows[] = {{&Edit11, "Edit11", "Thrust", 118, 73},
                {&Edit12, "Edit12", "Torque", 152, 73},
                {&Edit13, "Edit13", "Power", 186, 73},
                {&Edit14, "Edit14", "Efficiency", 220, 33}};
    for (const auto& r : rows) {
        Caption(t, r.label, 10, r.y, 70)->setFont(results);
        *r.edit = Make<platform::Edit>(t, r.name);
        (*r.edit)->SetReadOnly(true);
        (*r.edit)->widget()->setFont(results);
        (*r.edit)->widget()->setGeometry(84, r.y, r.width + 12, EditHeight + 2);
        SetHelpContext((*r.edit)->widget(), 14);
    }
    QFont boldResult = results;
    boldResult.setBold(true);
    Edit11->widget()->setFont(boldResult);
    Edit14->widget()->setFrame(false);
    QPalette face = Edit14->widget()->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    Edit14->widget()->setPalette(face);

    ThrustUnitGroup.AllowAllUp = true;
    PowerUnitGroup.AllowAllUp = true;
    SpeedButton13 = Make<platform::SpeedButton>(t, "SpeedButton13", &ThrustUnitGroup);
    SpeedButton13->SetCaption(ThrustNewtons);
    SpeedButton13->SetHint("Newtons");
    SpeedButton13->widget()->setGeometry(172, 118, 46, EditHeight + 2);
    SpeedButton13->OnClick = [this] { SpeedButton13Click(); };
    SpeedButton12 = Make<platform::SpeedButton>(t, "SpeedButton12", &PowerUnitGroup);
    SpeedButton12->SetCaption("Watts");
    SpeedButton12->widget()->setGeometry(172, 186, 46, EditHeight + 2);
    SpeedButton12->OnClick = [this] { SpeedButton12Click(); };
    for (auto* unit : {SpeedButton13, SpeedButton12}) {
        unit->widget()->setAutoRaise(true);
        unit->widget()->setFont(results);
    }
    Label23 = Caption(t, "Nm", 176, 152, 30);
    Label23->setObjectName("Label23");
    Label23->setToolTip("Newtons @ 1 metre");
    Label23->setFont(results);
    Label23->setToolTipDuration(-1);
    Label29 = Caption(t, "%", 134, 220, 20);
    Label29->setObjectName("Label29");
    Label29->setFont(results);
}

void TForm1::BuildMenu()
{
    QMenu* file = AddMenu("File1", "File");
    Open1 = AddMenuItem(file, "Open1", "Open", [this] { Open1Click(); });
    Save1 = AddMenuItem(file, "Save1", "Save", [this] { Save1Click(); });
    AddSeparator(file, "N1");
    Exit1 = AddMenuItem(file, "Exit1", "Exit", [this] { Exit1Click(); });
    QMenu* options = AddMenu("Options1", "Options");
    Gearing = AddMenuItem(options, "Gearing", "Gearing", [this] { GearingClick(); });
    Electrics = AddMenuItem(options, "Electrics", "Electrics", [this] { ElectricsClick(); });
    AddSeparator(options, "N2");
    Blade1 = AddMenuItem(options, "Blade1", "Blade", [this] { DrawBlade(); });
    Aerofoil1 = AddMenuItem(options, "Aerofoil1", "Aerofoil", [this] { Aerofoil1Click(); });
    QMenu* help = AddMenu("Help1", "Help");
    Help2 = AddMenuItem(help, "Help2", "Help", [this] { Help2Click(); });
    AddSeparator(help, "N3");
    About1 = AddMenuItem(help, "About1", "About", [this] { About1Click(); });
    // Their windows come later.
    for (QAction* later : {Gearing, Electrics, Blade1, Aerofoil1})
        later->setEnabled(false);
    Button1->widget()->setEnabled(false);
}

// ---- Start-up and recalculation

void TForm1::FormCreate()
{
    p_.Section = 1;
    AirDensity();
    ChordDistribution();
}

void TForm1::FormActivate()
{
    ProcessData();
}

DeviceKind TForm1::Device() const
{
    return SpeedButton1->Down() ? DeviceKind::Propeller : DeviceKind::DuctedFan;
}

int TForm1::PressedStyle() const
{
    const platform::SpeedButton* styles[] = {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                                             SpeedButton7};
    for (int i = 0; i < BladeStyleCount; ++i)
        if (styles[i]->Down())
            return i + 1;
    return 1;
}

void TForm1::ReadInputs()
{
    PropellerInputs in;
    in.DiameterMm = UpDown2->Position();
    in.WidthMm = UpDown3->Position();
    in.Kmh = UpDown6->Position();
    in.Rpm = UpDown7->Position();
    in.PitchMm = UpDown4->Position();
    in.RootPct = TrackBar2->Position();
    in.TipPct = TrackBar1->Position();
    in.BladeCount = UpDown1->Position();
    in.Device = Device();
    in.BladeStyle = PressedStyle();
    in.CutSpinner = CheckBox1->Checked();
    in.AutoReynolds = CheckBox2->Checked();
    skyvane::ReadInputs(p_, in);
}

void TForm1::AirDensity()
{
    Edit8->SetText(QString::fromStdString(skyvane::AirDensity(p_, UpDown5->Position())));
}

void TForm1::ChordDistribution()
{
    p_.BladeStyle = PressedStyle();
    p_.CutSpinner = CheckBox1->Checked();
    skyvane::ChordDistribution(p_);
}

void TForm1::ProcessData()
{
    ReadInputs();
    Integrate(p_);
    DisplayResults();
    StationReynolds(75);
}

void TForm1::StationReynolds(int station)
{
    const StationReading reading = skyvane::StationReynolds(p_, station);
    Edit15->SetText(Number(reading.Reynolds)); // a new number runs the second pass
    Gauge1->setVisible(reading.GaugeVisible);
    if (reading.GaugeVisible)
        Gauge1->SetProgress(reading.GaugeProgress);
}

void TForm1::DisplayResults()
{
    Edit11->SetText(QString::fromStdString(ThrustText(p_.Thrust, SpeedButton13->Down())));
    Edit12->SetText(QString::fromStdString(TorqueText(p_.Torque)));
    Edit13->SetText(QString::fromStdString(PowerText(p_.Power, SpeedButton12->Down())));
    Edit14->SetText(QString::fromStdString(EfficiencyText(p_.Efficiency)));
}

void TForm1::Edit15Change()
{
    ReadInputs();
    Integrate(p_);
    DisplayResults();
}

// ---- Device tab

void TForm1::FollowDevice()
{
    const bool propeller = Device() == DeviceKind::Propeller;
    for (auto* style : {SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
        style->SetEnabled(propeller);
    if (!propeller)
        SpeedButton3->SetDown(true);
}

void TForm1::SpeedButton1Click()
{
    FollowDevice();
    ProcessData();
}

void TForm1::SpeedButton2Click()
{
    // A ducted fan has constant-chord blades: compute with the planform the buttons show.
    FollowDevice();
    ChordDistribution();
    ProcessData();
}

void TForm1::UpDown1Click()
{
    ProcessData();
}

// ---- Blade tab

void TForm1::Edit2Change()
{
    ProcessData();
}
void TForm1::Edit3Change()
{
    ProcessData();
}
void TForm1::UpDown2Click()
{
    ProcessData();
}
void TForm1::UpDown3Click()
{
    ProcessData();
}
void TForm1::Edit2Exit()
{
    Edit2->SetText(Number(UpDown2->Position()));
}
void TForm1::Edit3Exit()
{
    Edit3->SetText(Number(UpDown3->Position()));
}

void TForm1::SpinnerSteps(bool fromClick)
{
    const int diameter = UpDown2->Position();
    if (UpDown8->Position() >= diameter)
        UpDown8->SetPosition(LimitSpinner(UpDown8->Position(), diameter));
    const int spinner = UpDown8->Position();
    (void)fromClick; // the blade window's spinner track bar follows here once it exists
    p_.SpinnerStations = SpinnerStationsFor(spinner, diameter);
    if (!CheckBox1->Checked())
        ChordDistribution();
    ProcessData();
}

void TForm1::Edit16Change()
{
    SpinnerSteps(false);
}
void TForm1::UpDown8Click()
{
    SpinnerSteps(true);
}

void TForm1::CheckBox1Click()
{
    // What the planform shows is what is computed: the cut takes effect at once.
    ChordDistribution();
    ProcessData();
}

void TForm1::StyleChosen()
{
    ChordDistribution();
    ProcessData();
}

void TForm1::SpeedButton3Click()
{
    StyleChosen();
}
void TForm1::SpeedButton4Click()
{
    StyleChosen();
}
void TForm1::SpeedButton5Click()
{
    StyleChosen();
}
void TForm1::SpeedButton6Click()
{
    StyleChosen();
}
void TForm1::SpeedButton7Click()
{
    StyleChosen();
}

// ---- Pitch tab

// A pitch box's text: the 75 % pitch times the percentage, in whole millimetres, cut.
QString TForm1::PitchText(int percent)
{
    return Number(std::int64_t{UpDown4->Position()} * percent / 100);
}

void TForm1::Edit4Change()
{
    Edit5->SetText(PitchText(TrackBar1->Position()));
    Edit6->SetText(PitchText(TrackBar2->Position()));
    ProcessData();
}

void TForm1::Edit4Exit()
{
    Edit4->SetText(Number(UpDown4->Position()));
}

void TForm1::TrackBar1Change()
{
    Edit5->SetText(PitchText(TrackBar1->Position()));
    ProcessData();
}

void TForm1::TrackBar2Change()
{
    Edit6->SetText(PitchText(TrackBar2->Position()));
    ProcessData();
}

// ---- Foil tab

void TForm1::UpDown9Click()
{
    p_.Section = UpDown9->Position();
    Edit17->SetText(QString::fromStdString(SectionName(p_.Section)));
    ProcessData();
}

void TForm1::Button1Click() {}

void TForm1::CheckBox2Click()
{
    ProcessData();
}

void TForm1::TrackBar3Change()
{
    StationReynolds(TrackBar3->Position());
}

void TForm1::TrackBar3Exit()
{
    TrackBar3->SetPosition(75);
}

// ---- Air tab

void TForm1::Edit7Change()
{
    AirDensity();
    ProcessData();
}

void TForm1::Edit7Exit()
{
    Edit7->SetText(Number(UpDown5->Position()));
}

void TForm1::Edit8DblClick()
{
    if (p_.Density < WaterDensityThreshold) {
        p_.Density = 1000;
        Edit8->SetText(WaterText);
        Edit8->widget()->setToolTip(WaterHint);
    } else {
        Edit8->widget()->setToolTip(AirHintAgain);
        AirDensity();
    }
    ProcessData();
}

// ---- Right-hand panel

void TForm1::Edit9Change()
{
    ProcessData();
}
void TForm1::Edit10Change()
{
    ProcessData();
}
void TForm1::UpDown6Click()
{
    ProcessData();
}
void TForm1::UpDown7Click()
{
    ProcessData();
}
void TForm1::Edit9Exit()
{
    Edit9->SetText(Number(UpDown6->Position()));
}
void TForm1::Edit10Exit()
{
    Edit10->SetText(Number(UpDown7->Position()));
}

void TForm1::SpeedButton13Click()
{
    const bool kilograms = SpeedButton13->Down();
    SpeedButton13->SetCaption(kilograms ? ThrustKilograms : ThrustNewtons);
    if (p_.Thrust < ThrustLimit)
        Edit11->SetText(QString::fromStdString(ThrustText(p_.Thrust, kilograms)));
    SpeedButton13->SetHint(kilograms ? "Newtons / 9.8" : "Newtons");
}

void TForm1::SpeedButton12Click()
{
    const bool horsepower = SpeedButton12->Down();
    SpeedButton12->SetCaption(horsepower ? "BHP" : "Watts");
    if (p_.Power < PowerLimit)
        Edit13->SetText(QString::fromStdString(PowerText(p_.Power, horsepower)));
}

// ---- Menu

void TForm1::Exit1Click()
{
    Close();
}
void TForm1::GearingClick() {}
void TForm1::ElectricsClick() {}
void TForm1::DrawBlade() {}
void TForm1::Aerofoil1Click() {}

void TForm1::Help2Click()
{
    platform().services().HelpTopic(platform().HelpFilePath, "contents");
}

void TForm1::About1Click()
{
    if (windows_.Form4)
        windows_.Form4->Show();
}

void TForm1::Save1Click()
{
    PropellerRecord r;
    r.Device = SpeedButton1->Down() ? 1 : 0;
    r.Blades = UpDown1->Position();
    r.DiameterMm = UpDown2->Position();
    r.WidthMm = UpDown3->Position();
    r.Style = PressedStyle();
    r.PitchMm = UpDown4->Position();
    r.TipPct = TrackBar1->Position();
    r.RootPct = TrackBar2->Position();
    r.Section = p_.Section;
    r.AltitudeM = UpDown5->Position();
    r.Kmh = UpDown6->Position();
    r.Rpm = UpDown7->Position();
    const auto path = platform().services().SaveFile(window(), {SaveFilter, "pd", SaveFileName});
    if (!path)
        return;
    SaveFileName = *path;
    WritePropellerFile(path->toStdString(), r);
    OpenFileName = *path;
}

void TForm1::Open1Click()
{
    const auto path = platform().services().OpenFile(window(), {OpenFilter, "pd", OpenFileName});
    if (!path)
        return;
    OpenFileName = *path;
    const PropellerRecord r = ReadPropellerFile(path->toStdString()); // all or nothing
    SaveFileName = *path;

    // Control by control, in the file's order; the spin controls keep their ranges, so a
    // damaged file cannot put a diameter of 0 into the calculation.
    auto spin = [](std::int32_t record) {
        return static_cast<int>(static_cast<std::int16_t>(record));
    };
    (r.Device == 1 ? SpeedButton1 : SpeedButton2)->SetDown(true);
    UpDown1->SetPosition(spin(r.Blades));
    UpDown2->SetPosition(spin(r.DiameterMm));
    UpDown3->SetPosition(spin(r.WidthMm));
    platform::SpeedButton* styles[] = {SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6,
                                       SpeedButton7};
    if (r.Style >= 1 && r.Style <= BladeStyleCount)
        styles[r.Style - 1]->SetDown(true);
    UpDown4->SetPosition(spin(r.PitchMm));
    TrackBar1->SetPosition(r.TipPct);
    Edit5->SetText(PitchText(TrackBar1->Position()));
    TrackBar2->SetPosition(r.RootPct);
    Edit6->SetText(PitchText(TrackBar2->Position()));
    p_.Section = ValidSection(r.Section);
    UpDown9->SetPosition(p_.Section);
    UpDown5->SetPosition(spin(r.AltitudeM));
    UpDown6->SetPosition(spin(r.Kmh));
    UpDown7->SetPosition(spin(r.Rpm));

    // Show and compute the propeller that was loaded: the device's styles, its planform, its
    // section's name, and its results.
    FollowDevice();
    Edit17->SetText(QString::fromStdString(SectionName(p_.Section)));
    ChordDistribution();
    ProcessData();
}

} // namespace skyvane::ui
