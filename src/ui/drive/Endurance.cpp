// The endurance window's handlers: the throttle and the pack, the operating point and the
// battery's figures at it, and the longest flights of the linked chart's sweep.

#include "ui/drive/Endurance.h"

#include "core/NumberText.h"
#include "core/ResultText.h"
#include "drive/Endurance.h"
#include "matching/SweepFlights.h"
#include "ui/charts/ElecMotor3.h"
#include "ui/drive/ElecMotor1.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace skyvane::ui {

namespace {

// The settings store's keys: what the person set last time, in the units of the boxes.
const QString ThrottleSetting = "Throttle";
const QString CapacitySetting = "BatteryCapacity";
const QString UsableSetting = "BatteryUsable";
const QString MaxCSetting = "BatteryMaxDischarge";

const QString None = "-";

QString Text(double value)
{
    return QString::fromStdString(FormatGeneral(value));
}

} // namespace

// ---- Creation, showing, activation

void EnduranceWindow::FormCreate()
{
    // Made after the motor window and the linked chart, whose captions are still their own.
    motorCaption_ = windows_.Motor->Caption();
    chartCaption_ = windows_.LinkedChart->Caption();
    windows_.LinkedChart->Swept = [this] { ChartSwept(); };
    // A remembered value that is no number, or lies outside its box's range, is not taken.
    const auto remembered = [this](const QString& key, double low, double high, double start) {
        const std::optional<QString> text = platform().Setting(key);
        if (!text || ValidationCode(text->toStdString()) != 0)
            return start;
        const double value = ParseNumber(text->toStdString());
        return value >= low && value <= high ? value : start;
    };
    const BatteryPack start = StartBatteryPack();
    // The boxes' handlers take each value into the Model; this window is hidden, so nothing else
    // follows yet.
    Edit1->SetNumber(remembered(ThrottleSetting, 0, 100, 100));
    Edit2->SetNumber(remembered(CapacitySetting, CapacityMin, CapacityMax, start.CapacityMah));
    Edit3->SetNumber(remembered(UsableSetting, UsableMin, UsableMax, start.UsablePercent));
    Edit4->SetNumber(remembered(MaxCSetting, MaxCMin, MaxCMax, start.MaxDischargeC));
}

void EnduranceWindow::FormShow()
{
    eventLatch_.Run([this] {
        EnduranceRecalculate();
        ShowLongestFlights();
    });
}

void EnduranceWindow::FormActivate()
{
    FormShow();
}

// ---- The throttle

void EnduranceWindow::TakeThrottle(double percent, bool typing)
{
    throttlePercent_ = percent;
    model_.Throttle = percent / 100;
    platform().SetSetting(ThrottleSetting, Text(percent));
    TrackBar1->SetPosition(PositionOf(RoundHalfEven(percent)));
    windows_.Motor->SetCaption(motorCaption_ + ThrottleCaption(model_.Throttle));
    if (!windows_.LinkedChart->Visible())
        windows_.LinkedChart->SetCaption(chartCaption_ + ThrottleCaption(model_.Throttle));
    if (!Visible())
        return;
    // The motor window follows as it does for a new battery voltage, and the gearing window
    // through it.
    windows_.Motor->ThrottleChanged();
    EnduranceRecalculate();
    // A sweep takes in no keys but Escape: one started by each keystroke would lose the next
    // digits typed during it (100 would be taken as 10), so a typed throttle is swept once the
    // box is left or Return is pressed.
    if (typing)
        ShowLongestFlights();
    else
        SweepChartAtThrottle();
}

void EnduranceWindow::SweepChartAtThrottle()
{
    TForm9* chart = windows_.LinkedChart;
    if (!Visible() || !chart->Visible() || sweptThrottle_ == model_.Throttle) {
        ShowLongestFlights();
        return;
    }
    chart->FirstTime = true; // afresh: curves of another throttle are not drawn over
    chart->LinkSys();        // which reports its sweep here
}

QString EnduranceWindow::ThrottleCaption(double throttle) const
{
    return throttle == FullThrottle ? QString()
                                    : QString(" at %1 % throttle").arg(Text(throttle * 100));
}

void EnduranceWindow::TrackBar1Change()
{
    Edit1->SetNumber(TrackBar1->Position()); // whose handler takes it
}

// A number is taken within 0..100 as it is typed; leaving the box shows the throttle in force.
void EnduranceWindow::Edit1Change()
{
    if (TextCode(*Edit1) != 0)
        return;
    TakeThrottle(std::clamp(Number(*Edit1), 0.0, 100.0), Edit1->widget()->hasFocus());
}

void EnduranceWindow::Edit1Exit()
{
    Edit1->SetNumber(throttlePercent_);
    SweepChartAtThrottle();
}

// ---- The pack

void EnduranceWindow::PackEntry(const platform::Edit& box, double& field, double low, double high,
                                const QString& setting)
{
    if (TextCode(box) != 0)
        return;
    field = std::clamp(Number(box), low, high);
    platform().SetSetting(setting, Text(field));
    ShowPackLoad();
    ShowLongestFlights();
}

void EnduranceWindow::Edit2Change()
{
    PackEntry(*Edit2, model_.Pack.CapacityMah, CapacityMin, CapacityMax, CapacitySetting);
}

void EnduranceWindow::Edit3Change()
{
    PackEntry(*Edit3, model_.Pack.UsablePercent, UsableMin, UsableMax, UsableSetting);
}

void EnduranceWindow::Edit4Change()
{
    PackEntry(*Edit4, model_.Pack.MaxDischargeC, MaxCMin, MaxCMax, MaxCSetting);
}

void EnduranceWindow::Edit2Exit()
{
    Edit2->SetNumber(model_.Pack.CapacityMah);
}

void EnduranceWindow::Edit3Exit()
{
    Edit3->SetNumber(model_.Pack.UsablePercent);
}

void EnduranceWindow::Edit4Exit()
{
    Edit4->SetNumber(model_.Pack.MaxDischargeC);
}

// ---- The figures

void EnduranceWindow::EnduranceRecalculate()
{
    flight_.reset();
    const QString at =
        QString("At %1 km/h").arg(Text(RoundHalfEven(model_.Propeller.AirSpeed * 3.6)));
    if (RpmAtCurrent(m_, c_, Throttle(), m_.NoLoadCurrent) <= 0) {
        Label1->SetCaption("At this throttle the motor does not turn");
        ShowPackLoad();
        return;
    }
    OperatingPoint point;
    {
        const platform::BusyCursor busy(platform());
        SolveOperatingPoint(model_, model_.Propeller.AirSpeed, point);
    }
    switch (point.Code) {
    case SolveCode::Racing:
        Label1->SetCaption(at + " the motor races: no operating point");
        break;
    case SolveCode::Stalling:
        Label1->SetCaption(at + " the motor stalls: no operating point");
        break;
    default:
        if (!IsFlight(point)) {
            Label1->SetCaption(at + " the propeller gives no thrust");
            break;
        }
        flight_ = point;
        Label1->SetCaption(
            QString("%1: motor %2 RPM, thrust %3 N")
                .arg(at, Text(Trunc(point.MotorRpm)), Text(CutToDecimals(point.Thrust, 2))));
    }
    ShowPackLoad();
}

void EnduranceWindow::ShowPackLoad()
{
    Edit6->SetFontColor(Qt::black);
    Edit6->SetHint({});
    if (!flight_) {
        for (platform::Edit* box : {Edit5, Edit6, Edit7})
            box->SetText(None);
        return;
    }
    const double current = BatteryCurrent(Throttle(), flight_->Current);
    const PackLoad load = LoadOnPack(model_.Pack, current);
    Edit5->SetNumber(RoundToDecimals(current, 2));
    Edit6->SetNumber(RoundToDecimals(load.LoadC, 2));
    if (load.AboveLimit) {
        Edit6->SetFontColor(Qt::red);
        Edit6->SetHint(QString("Above the battery's largest continuous discharge of %1 C")
                           .arg(Text(model_.Pack.MaxDischargeC)));
    }
    if (std::isfinite(load.FlightMinutes))
        Edit7->SetNumber(RoundToDecimals(load.FlightMinutes, 1));
    else
        Edit7->SetText(None);
}

void EnduranceWindow::ChartSwept()
{
    sweptThrottle_ = model_.Throttle;
    windows_.LinkedChart->SetCaption(chartCaption_ + ThrottleCaption(model_.Throttle));
    ShowLongestFlights();
}

void EnduranceWindow::ShowLongestFlights()
{
    const bool atThisThrottle = sweptThrottle_ && *sweptThrottle_ == model_.Throttle;
    LongestFlights best;
    if (atThisThrottle)
        best = LongestOf(model_.Pack, FlightSamples(windows_.LinkedChart->Samples, Throttle()));
    const struct {
        const Flight& flight;
        platform::Edit *kmh, *minutes, *km;
    } rows[] = {{best.Endurance, Edit8, Edit9, Edit10}, {best.Range, Edit11, Edit12, Edit13}};
    for (const auto& row : rows) {
        if (best.Found) {
            row.kmh->SetNumber(row.flight.Kmh);
            row.minutes->SetNumber(RoundToDecimals(row.flight.Minutes, 1));
            row.km->SetNumber(RoundToDecimals(row.flight.Km, 2));
        } else {
            for (platform::Edit* box : {row.kmh, row.minutes, row.km})
                box->SetText(None);
        }
    }
    if (!atThisThrottle)
        Label2->SetCaption(
            "Motor window, Options > Prop - Motor: the linked sweep at this throttle");
    else if (!best.Found)
        Label2->SetCaption("The last linked sweep found no speed to fly at");
    else if (windows_.LinkedChart->Samples.Cancelled)
        // A cut sweep's longest flights are only those of the speeds it reached.
        Label2->SetCaption(QString("Up to %1 km/h only: the last linked sweep was cancelled")
                               .arg(windows_.LinkedChart->Samples.Count));
    else
        Label2->SetCaption(
            QString("Over the last linked sweep, at %1 % throttle").arg(Text(throttlePercent_)));
}

void EnduranceWindow::Help2Click()
{
    platform().HelpTopic("endurance");
}

} // namespace skyvane::ui
