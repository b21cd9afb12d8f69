#pragma once
// The endurance window: the speed controller's throttle, and the battery's capacity, usable share
// and largest continuous discharge; from them the battery current, its load in C and the flight
// time at the operating point of motor and propeller at the main window's air speed, and, over the
// linked chart's last sweep at this throttle, the longest flight and the longest range. It owns
// the throttle and the pack of the Model and keeps them in the settings store. A new throttle is
// taken by every calculation of the drive: the motor window follows (and the gearing window
// through it), and an open linked chart is drawn afresh at it.

#include "matching/Linker.h"
#include "ui/EventLatch.h"
#include "ui/drive/DriveWindow.h"

#include <optional>

class QAction;

namespace skyvane::ui {

class EnduranceWindow : public DriveForm {
  public:
    EnduranceWindow(platform::Platform& platform, Model& model, Windows& windows);

    // The remembered throttle and pack, into the Model and the boxes; the linked chart reports
    // its sweeps from here on.
    void FormCreate();
    void FormShow() override;
    void FormActivate() override;

    // Solves the operating point at the main window's air speed and shows the battery's figures
    // at it.
    void EnduranceRecalculate();
    // The battery's figures at the last operating point.
    void ShowPackLoad();
    // The longest flight and range of the linked chart's last sweep, when it was swept at the
    // present throttle; dashes otherwise.
    void ShowLongestFlights();
    // The linked chart has swept.
    void ChartSwept();

    void TrackBar1Change();
    void Edit1Change();
    void Edit1Exit();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit2Exit();
    void Edit3Exit();
    void Edit4Exit();
    void Help2Click();

    platform::Label* Label1; // what the operating point is, or why there is none
    platform::Label* Label2; // which sweep the longest flights come from
    platform::TrackBar* TrackBar1;
    platform::GroupBox *GroupBox1, *GroupBox2, *GroupBox3;
    // Throttle; capacity, usable share, largest discharge; battery current, load, flight time;
    // longest flight (km/h, min, km) and longest range (km/h, min, km).
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11, *Edit12, *Edit13;
    platform::UpDown *UpDown2, *UpDown3, *UpDown4;
    QAction* Help2;

    // The ranges a box's number is held to.
    static constexpr double CapacityMin = 10, CapacityMax = 32000; // [mAh]
    static constexpr double UsableMin = 1, UsableMax = 100;        // [%]
    static constexpr double MaxCMin = 1, MaxCMax = 999;            // [C]

  private:
    void BuildThrottle();
    void BuildPack();
    void BuildOperatingPoint();
    void BuildSweep();

    // The throttle in per cent, taken by the Model and remembered; while this window is shown
    // the drive follows it, and an open linked chart too unless the throttle is being typed.
    void TakeThrottle(double percent, bool typing = false);
    // An open linked chart swept afresh, when its last sweep was at another throttle.
    void SweepChartAtThrottle();
    // A pack box's number, held to its range, when the box holds one.
    void PackEntry(const platform::Edit& box, double& field, double low, double high,
                   const QString& setting);
    // What the captions of the motor window and the linked chart add when the throttle is not
    // full.
    QString ThrottleCaption(double throttle) const;

    Model& model_;
    // The throttle as it was entered, in per cent (the Model holds it as a share).
    double throttlePercent_ = 100;
    // The last operating point solved here, while it is one the model can fly at.
    std::optional<OperatingPoint> flight_;
    // The throttle of the linked chart's last sweep.
    std::optional<double> sweptThrottle_;
    QString motorCaption_, chartCaption_;
    EventLatch eventLatch_;
};

} // namespace skyvane::ui
