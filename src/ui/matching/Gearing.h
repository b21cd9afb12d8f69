#pragma once
// The gearing window: the gear train between motor and propeller, and what it is connected to.
// It owns GearRatio. Connected to the propeller it shows the free motor-side shaft, connected to
// the motor the free propeller-side shaft; connected to both it solves the operating point and
// pushes the solved speeds into the main and motor windows' R.P.M. boxes.

#include "Model.h"
#include "matching/Linker.h"
#include "platform/Form.h"
#include "ui/Windows.h"

#include <QString>

#include <functional>
#include <optional>

namespace skyvane::ui {

class TForm5 : public platform::Form {
  public:
    // The operating point solver (tests put another one here to give the chain of solves a case
    // that never settles).
    using Solver = std::function<void(Model& m, double AirSpeed, OperatingPoint& out)>;

    TForm5(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();
    void FormDeactivate() override;

    // The ratio from the turn counts, and the outputs of the connection that is down.
    void Connected();
    // Solves the operating point at the main window's air speed; on success writes both R.P.M.
    // boxes. `speed` and `torque` are the texts Connected then shows.
    void EngageBoth(QString& speed, QString& torque);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void UpDown1Click();
    void UpDown2Click();
    void Edit1Exit();
    void Edit2Exit();

    platform::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    platform::GroupBox* GroupBox1;
    platform::Panel* Panel1;
    platform::SpeedButtonGroup ConnectionGroup{.Buttons = {}, .AllowAllUp = true};
    platform::SpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3;
    platform::Edit *Edit1, *Edit2, *Edit3, *Edit4;
    platform::UpDown *UpDown1, *UpDown2;

    Solver Solve;

    // What the outputs show while nothing is connected.
    static constexpr const char* UnconnectedText = "   - - - - - - - -";

    // How deep the solves of one chain of feedback may nest: a chain that settles goes a handful
    // of solves deep; one whose solved speed alternates would nest until the stack runs out.
    static constexpr int ChainDepthLimit = 32;

    // How long the solves of one chain may take in all [s], so that "Both" answers within a
    // second: a search still running then gives up with a message (SearchStopped), abandoning the
    // chain.
    double ChainTimeLimit = 1;

  private:
    void BuildConnectionGroup();
    void BuildTurnCounts();
    void BuildOutputBox();

    Model& model_;
    Windows& windows_;
    QWidget* controls_; // all the controls, centred in the window

    // The chain of feedback that one "Both" solve starts: how deep its solves nest now, how many
    // have run, and whether the depth limit has cut it.
    int chainDepth_ = 0;
    int chainSolves_ = 0;
    bool chainCut_ = false;
    std::optional<WorkBudget> chainBudget_; // the chain's time, from its first solve
};

} // namespace skyvane::ui
