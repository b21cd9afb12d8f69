#pragma once
// The program's windows by role, for the windows that open or drive one another. The
// application creates them in this order; a window's creation handler may use only the windows
// above it. A window that does not exist yet is null, and the commands that would show it are
// disabled.
//
// | role        | class   | file         | caption                               |
// |-------------|---------|--------------|---------------------------------------|
// | Main        | TForm1  | skyvane1     | Skyvane                               |
// | Motor       | TForm6  | ElecMotor1   | Electric Motor                        |
// | Aerofoil    | TForm2  | skyvane2     | Aerofoil Data                         |
// | Blade       | TForm3  | skyvane3     | Selected Blade                        |
// | About       | TForm4  | skyvane4     | About Skyvane                         |
// | Gearing     | TForm5  | Gearing      | Gearing                               |
// | Battery     | TForm7  | Battery      | Battery & Resistances                 |
// | MotorChart  | TForm8  | ElecMotor2   | Electric Motor Characteristics        |
// | LinkedChart | TForm9  | ElecMotor3   | Linked System Characteristics         |
// | Calibration | TForm10 | Calibrate    | Resistance Calibration Measurements   |
//
// Windows beyond the specified ten, after them:
//
// | role        | class            | file                      | caption               |
// |-------------|------------------|---------------------------|-----------------------|
// | Measured    | MeasuredChart    | charts/MeasuredChart      | Measured Data         |
// | Library     | PropellerLibrary | measured/PropellerLibrary | Propeller Library     |
// | Endurance   | EnduranceWindow  | drive/Endurance           | Endurance             |

namespace skyvane::ui {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class MeasuredChart;
class PropellerLibrary;
class EnduranceWindow;

struct Windows {
    TForm1* Main = nullptr;
    TForm6* Motor = nullptr;
    TForm2* Aerofoil = nullptr;
    TForm3* Blade = nullptr;
    TForm4* About = nullptr;
    TForm5* Gearing = nullptr;
    TForm7* Battery = nullptr;
    TForm8* MotorChart = nullptr;
    TForm9* LinkedChart = nullptr;
    TForm10* Calibration = nullptr;
    // Measured propellers.
    MeasuredChart* Measured = nullptr;
    PropellerLibrary* Library = nullptr;
    // The throttle and the battery's charge.
    EnduranceWindow* Endurance = nullptr;
};

} // namespace skyvane::ui
