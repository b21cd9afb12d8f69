#pragma once
// The measured-data chart: a propeller's wind-tunnel measurements beside the program's figures for
// the propeller the main window describes, as `skyvane-cli compare` sets them side by side. A
// sweep (J CT CP eta at one speed) shows CT and CP on the left scale and the efficiency on the
// right one against the advance ratio J; static tests (RPM CT CP) show CT and CP against the
// speed. Measured points are marks, the predictions at the same points lines joining them, each
// file in a colour of its own (files of one kind share the chart), and the mean errors beside the
// plot are compare's. The scales are the measured data's, so the predictions move over fixed
// axes as the propeller is changed in the main window; what leaves the plot is clipped.

#include "Model.h"
#include "core/Comparison.h"
#include "core/MeasuredData.h"
#include "ui/Windows.h"
#include "ui/charts/ChartForm.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace skyvane {
struct LibraryPropeller;
}

namespace skyvane::ui {

class MeasuredChart : public ChartForm {
  public:
    MeasuredChart(platform::Platform& platform, Model& model, Windows& windows);

    void FormCreate();
    // Drawn afresh for the propeller as it is now, which may have changed while it was hidden.
    void FormShow() override;

    // The file dialog, then the file chosen added.
    void OpenMeasured1Click();
    void Clear1Click();
    void PrintGraph1Click();
    void SaveGraph1Click();
    // An offered file of the library's propeller: shown when checked, taken off when not.
    void OfferedClick(int offered);

    // Reads a measured file, all or nothing (a fault names the file and line and changes
    // nothing), compares the propeller with it and draws it. A sweep's speed is `rpm`, else the
    // one its name ends with, else asked for (nothing is added when the question is cancelled).
    // A file of the other kind than those shown starts the chart afresh; one shown already is
    // left as it is.
    void AddFile(const QString& path, std::optional<int> rpm = std::nullopt);
    void RemoveFile(const QString& path);
    // The library's propeller: its measured files offered in the Propeller menu, the chart
    // cleared of another propeller's.
    void Offer(const LibraryPropeller& propeller);
    // The predictions again for the main window's propeller, and the chart redrawn.
    void FollowPropeller();
    void Draw();

    static constexpr int MostFiles = 6;
    // The colours of the files, in the order they were added.
    static QColor FileColour(int index);

    struct File {
        QString Path;
        MeasuredData Data;
        double Rpm = 0;      // a sweep's speed [rev/min]; 0 for static tests
        Comparison Compared; // for the propeller as last drawn
    };
    std::vector<File> Files;

    // The scales of the last drawing: across (J, or RPM for static tests), the coefficients on
    // the left, the efficiency on the right (sweeps only).
    ChartAxis AcrossAxis, CoefficientAxis, EfficiencyAxis;
    Scale PixelsAcross, PixelsPerCoefficient, PixelsPerEfficiency;
    // Where the mean errors are written on the axes layer, a line each.
    static constexpr int ErrorsLeft = 458, ErrorsTop = 8, ErrorsLine = 14;

    platform::Label *Label1, *Label2, *Label3; // the key, the bottom axis's title, the propeller
    QMenu *File1, *Propeller1;
    QAction *OpenMeasured1, *Clear1, *PrintGraph1, *SaveGraph1;
    std::vector<QAction*> Offered;
    struct OfferedFile {
        QString Path;
        int Rpm = 0; // 0 for static tests
    };
    std::vector<OfferedFile> OfferedFiles;
    QString OpenFileName; // where the file dialog starts

  private:
    Comparison Compare(const MeasuredData& data, double rpm) const;
    void DrawAxes(MeasuredKind kind);
    void DrawFile(const File& file, const QColor& colour);
    void WriteErrors(platform::Canvas& axes);
    void DescribePropeller();
    void CheckOffered();

    Model& model_;
    Windows& windows_;
};

} // namespace skyvane::ui
