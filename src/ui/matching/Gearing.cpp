// The gearing window's handlers: the connection, the coupled solve and the chain of feedback it
// starts through the two R.P.M. boxes.

#include "ui/matching/Gearing.h"

#include "core/NumberText.h"
#include "core/ScopeExit.h"
#include "matching/Linker.h"
#include "ui/drive/ElecMotor1.h"
#include "ui/skyvane1.h"

namespace skyvane::ui {

namespace {

const QString Unconnected = TForm5::UnconnectedText;
const QString Disconnect = "Disconnect";
const QString Engaged = "  Engaged";
const QString NotSettled = "  Not settled";

QString Whole(double value)
{
    return QString::fromStdString(FormatGeneral(Trunc(value)));
}

QString General(double value)
{
    return QString::fromStdString(FormatGeneral(value));
}

} // namespace

void TForm5::FormCreate()
{
    model_.GearRatio = 1.0;
}

// The coupling holds only while this window is the active one; a message box taking the focus
// lets it go too.
void TForm5::FormDeactivate()
{
    if (!SpeedButton2->Down())
        return;
    SpeedButton2->SetDown(false);
    Edit3->SetText(Unconnected);
    Edit4->SetText(Unconnected);
    Label8->SetVisible(true);
}

void TForm5::Connected()
{
    Label8->SetVisible(true);
    model_.GearRatio = static_cast<double>(UpDown1->Position()) / UpDown2->Position();
    const double ratio = model_.GearRatio;
    QString speed = Unconnected;
    QString torque = Unconnected;
    if (SpeedButton1->Down()) {
        // The free motor-side shaft of the propeller's gear train.
        speed = Whole(model_.Propeller.RevsPerSec * 60 / ratio);
        torque = General(model_.Propeller.Torque * ratio);
    }
    if (SpeedButton2->Down())
        EngageBoth(speed, torque);
    if (SpeedButton3->Down()) {
        // The free propeller-side shaft of the motor's gear train.
        speed = Whole(model_.Motor.OperatingRpm * ratio);
        torque = General(model_.Motor.OperatingTorque / ratio);
    }
    Edit3->SetText(speed);
    Edit4->SetText(torque);
}

// Each write into an R.P.M. box recalculates that window, which calls Connected again: the solves
// nest until one gives the speeds already shown. A solve that would nest deeper than
// ChainDepthLimit cuts the whole chain instead: it stops where it stands, with the last solve's
// speeds in both boxes, and no solve runs again until the chain has unwound. A cut chain found no
// operating point, only speeds that motor and propeller do not agree on, and the outputs say so.
void TForm5::EngageBoth(QString& speed, QString& torque)
{
    speed = Disconnect;
    torque = Disconnect;
    if (chainDepth_ == 0) {
        chainSolves_ = 0;
        chainCut_ = false;
        chainBudget_.emplace();
        chainBudget_->LimitTime(ChainTimeLimit);
    }
    if (chainCut_ || chainDepth_ == ChainDepthLimit) {
        chainCut_ = true;
        speed = NotSettled;
        torque = NotSettled;
        return;
    }
    // One level deeper while this solve and its writes run, left however they end.
    ++chainDepth_;
    const ScopeExit level([this] { --chainDepth_; });
    const int solve = ++chainSolves_;
    const platform::BusyCursor busy(platform());
    OperatingPoint point;
    Solve(model_, model_.Propeller.AirSpeed, point);
    if (point.Code == SolveCode::Stalling)
        platform().Message(" Motor Stalling - No Solution Found !");
    if (point.Code == SolveCode::Racing)
        platform().Message(" Motor Racing - No Solution Found !");
    if (point.Code != SolveCode::Matched)
        return;
    windows_.Main->Edit10->SetNumber(Trunc(point.PropRevsPerSec * 60));
    // Once the chain is cut, an earlier solve's motor speed would stand where the last one's
    // belongs.
    if (!chainCut_ || solve == chainSolves_)
        windows_.Motor->Edit9->SetNumber(Trunc(point.MotorRpm));
    speed = chainCut_ ? NotSettled : Engaged;
    torque = speed;
    Label8->SetVisible(chainCut_);
}

void TForm5::SpeedButton1Click()
{
    Connected();
}

// "Both" and "Motor" need the motor window.
void TForm5::SpeedButton2Click()
{
    if (!windows_.Motor->Visible())
        SpeedButton2->SetDown(false);
    Connected();
}

void TForm5::SpeedButton3Click()
{
    if (!windows_.Motor->Visible())
        SpeedButton3->SetDown(false);
    Connected();
}

void TForm5::UpDown1Click()
{
    Connected();
}

void TForm5::UpDown2Click()
{
    Connected();
}

void TForm5::Edit1Exit()
{
    Edit1->SetNumber(UpDown1->Position());
}

void TForm5::Edit2Exit()
{
    Edit2->SetNumber(UpDown2->Position());
}

} // namespace skyvane::ui
