/*
 * Compares measured propeller data with predictions for the main window's propeller. Each file is
 * read, parsed and compared, then kept in Files, all of one kind and at most MostFiles. Every
 * change redraws the chart in full through Draw: the axes come from all files' points, then each
 * file's predicted lines and measured marks in its colour, then the mean errors. The Propeller
 * menu offers the library propeller's measured files as check items, and CheckOffered keeps their
 * ticks equal to what Files holds. Showing the window compares every file again against the
 * propeller as it is now.
 */
#include "ui/charts/MeasuredChart.h"

#include "core/Aerofoil.h"
#include "core/NumberText.h"
#include "core/PropellerLibrary.h"
#include "core/ScopeExit.h"
#include "core/ThinBladeSection.h"
#include "files/TextFile.h"
#include "ui/charts/ChartOutput.h"
#include "ui/skyvane1.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace skyvane::ui {

namespace {

// Each description is followed by its pattern, separated by '|'.
const QString MeasuredFilter = "Measured data ( *.txt )|*.txt|All files ( *.* )|*.*";
const QString SweepKey = "\u25A0 CT    \u25A1 CP    \u00D7 efficiency (right, %)    measured: "
                         "marks,  predicted: lines";
const QString StaticKey = "\u25A0 CT    \u25A1 CP    measured: marks,  predicted: lines";

// With 2, a square or cross spans 5 pixels.
constexpr int Mark = 2; // a mark reaches this many pixels each way from its point

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The value a point shows across: J of a sweep, the speed of a static test.
double Across(const ComparedPoint& point, MeasuredKind kind)
{
    return kind == MeasuredKind::Sweep ? point.AdvanceRatio : point.Rpm;
}

void Square(platform::Canvas& plot, int x, int y, bool filled)
{
    if (filled) {
        // The brush takes the pen's colour only for this fill and goes back to white after it.
        plot.BrushColor = plot.PenColor;
        plot.FillRect(QRect(x - Mark, y - Mark, 2 * Mark + 1, 2 * Mark + 1));
        plot.BrushColor = Qt::white;
        return;
    }
    // The outline ends one pixel past its start because a line leaves out its last pixel; this way
    // the starting corner is drawn.
    plot.Polyline({{x - Mark, y - Mark},
                   {x + Mark, y - Mark},
                   {x + Mark, y + Mark},
                   {x - Mark, y + Mark},
                   {x - Mark, y - Mark - 1}});
}

void Cross(platform::Canvas& plot, int x, int y)
{
    plot.MoveTo(x - Mark, y - Mark);
    // The ends reach one pixel further for the same reason: from (8, 8) to (13, 13) draws through
    // (12, 12) for a point at (10, 10).
    plot.LineTo(x + Mark + 1, y + Mark + 1);
    plot.MoveTo(x + Mark, y - Mark);
    plot.LineTo(x - Mark - 1, y + Mark + 1);
}

} // namespace

MeasuredChart::MeasuredChart(platform::Platform& platform, Model& model, Windows& windows)
    : ChartForm(platform, "MeasuredData", "Measured Data", 70, 380), model_(model),
      windows_(windows)
{
    Label1 = AddLegend("Label1", SweepKey, Qt::black, 8, 568);
    Label2 = AddAxisTitle("Label2", "Advance ratio J", 48);
    // Label3 sits under the plot and names what the predictions are for.
    Label3 = AddLabel(Panel1->widget(), "", 136, 388, 425, 16, "Label3");
    Label3->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);

    File1 = AddMenu("File1", "File");
    OpenMeasured1 = AddMenuItem(File1, "OpenMeasured1", "Open Measured File\u2026",
                                [this] { OpenMeasured1Click(); });
    Clear1 = AddMenuItem(File1, "Clear1", "Clear", [this] { Clear1Click(); });
    AddSeparator(File1);
    // Print and save are the pop-up menu's, as on the other charts, and the File menu's too.
    PrintGraph1 = AddCommand("PrintGraph1", "Print Graph", [this] { PrintGraph1Click(); });
    SaveGraph1 = AddCommand("SaveGraph1", "Save Graph", [this] { SaveGraph1Click(); });
    // The same two actions appear in both the pop-up menu and the File menu.
    File1->addAction(PrintGraph1);
    File1->addAction(SaveGraph1);
    Propeller1 = AddMenu("Propeller1", "Propeller");
    CentreOnScreen();
}

void MeasuredChart::FormCreate()
{
    Offer(LibraryPropeller{});
}

void MeasuredChart::FormShow()
{
    FollowPropeller();
}

QColor MeasuredChart::FileColour(int index)
{
    static const QColor Colours[MostFiles] = {Navy,          Red,           Green,
                                              {128, 0, 128}, {224, 112, 0}, {0, 128, 128}};
    // Colours follow a file's place in Files, so removing one file recolours the files after it;
    // the index wraps at MostFiles.
    return Colours[index % MostFiles];
}

// ---- Files

Comparison MeasuredChart::Compare(const MeasuredData& data, double rpm) const
{
    // A copy: the comparison sets the speeds of each point, which are not the main window's.
    PropellerState p = model_.Propeller;
    return CompareWithMeasured(p, data, rpm);
}

void MeasuredChart::AddFile(const QString& path, std::optional<int> rpm)
{
    // A path already shown is ignored, and the file is not read again.
    for (const File& shown : Files)
        if (shown.Path == path)
            return;
    const std::string name = path.toStdString();
    File file;
    file.Path = path;
    // Read and parse faults propagate from here, before anything has changed.
    file.Data = ParseMeasuredData(ReadTextFile(name), name);
    if (file.Data.Kind == MeasuredKind::Sweep) {
        // A sweep's speed comes from the caller first, then from the file name, then from the
        // user. The question starts from the main window's UpDown7 value, between 1 and 1000000.
        // Cancelling adds nothing.
        if (!rpm)
            rpm = RpmFromFileName(name);
        if (!rpm)
            rpm = platform().AskWhole(
                window(),
                QString("At what speed (RPM) was the sweep %1 measured?").arg(FileName(path)),
                windows_.Main->UpDown7->Position(), 1, 1000000);
        if (!rpm)
            return;
        file.Rpm = *rpm;
    }
    // The comparison comes before any change to Files, so a fault in it leaves the chart as it
    // was.
    file.Compared = Compare(file.Data, file.Rpm);
    const bool otherKind = !Files.empty() && Files.front().Data.Kind != file.Data.Kind;
    // Clearing comes before the limit check, so switching kind always succeeds. For example, a
    // sweep opened over six static files replaces all six.
    if (otherKind)
        Files.clear(); // a sweep and static tests share no axes
    // At the limit the new file is dropped and Files stays as it was.
    if (static_cast<int>(Files.size()) >= MostFiles) {
        platform().Message(QString("The chart shows %1 files at most: take one off first (Clear, "
                                   "or the Propeller menu).")
                               .arg(MostFiles));
        return;
    }
    Files.push_back(std::move(file));
    CheckOffered();
    Draw();
}

void MeasuredChart::RemoveFile(const QString& path)
{
    // Removing a path not shown only redraws.
    std::erase_if(Files, [&path](const File& file) { return file.Path == path; });
    CheckOffered();
    Draw();
}

void MeasuredChart::FollowPropeller()
{
    // All or nothing: a fault leaves the chart as it was drawn.
    std::vector<Comparison> compared;
    for (const File& file : Files)
        compared.push_back(Compare(file.Data, file.Rpm));
    // Results are moved in only after every comparison has succeeded.
    for (std::size_t i = 0; i < Files.size(); ++i)
        Files[i].Compared = std::move(compared[i]);
    Draw();
}

void MeasuredChart::OpenMeasured1Click()
{
    // The dialog starts where the last file was opened, or in the folder Offer chose.
    const auto path = platform().OpenFile(window(), {MeasuredFilter, "txt", OpenFileName});
    if (!path)
        return;
    OpenFileName = *path;
    AddFile(*path);
}

void MeasuredChart::Clear1Click()
{
    Files.clear();
    CheckOffered();
    Draw();
}

void MeasuredChart::PrintGraph1Click()
{
    PrintClientArea(*this);
}

void MeasuredChart::SaveGraph1Click()
{
    SaveClientArea(*this, "MeasuredGraph1");
}

// ---- The library's propeller

void MeasuredChart::Offer(const LibraryPropeller& propeller)
{
    // A new propeller drops every file shown, including files opened by hand.
    Propeller1->clear();
    Offered.clear();
    OfferedFiles.clear();
    Files.clear();
    const QString name = Text(propeller.Name);
    auto offer = [this](const QString& caption, const std::string& path, int rpm) {
        // The index is captured so each item's click reaches its own OfferedFiles entry; Offered
        // and OfferedFiles grow together and stay parallel.
        const int index = static_cast<int>(Offered.size());
        Offered.push_back(AddCheckMenuItem(Propeller1, QString("Offered%1").arg(index + 1), caption,
                                           [this, index] { OfferedClick(index); }));
        OfferedFiles.push_back({Text(path), rpm});
    };
    for (const MeasuredSweepFile& sweep : propeller.Sweeps)
        offer(QString("%1: sweep at %2 RPM").arg(name).arg(sweep.Rpm), sweep.Path, sweep.Rpm);
    // Static tests carry speed 0, which OfferedClick passes as no speed; AddFile asks for a speed
    // only for sweeps.
    for (const std::string& tests : propeller.Statics)
        offer(QString("%1: static tests (%2)").arg(name, FileName(Text(tests))), tests, 0);
    if (Offered.empty())
        Propeller1
            ->addAction(propeller.Name.empty() ? "No propeller: choose one in the Propeller Library"
                                               : QString("%1 has no measured files").arg(name))
            ->setEnabled(false);
    else if (!propeller.Geometry.empty())
        OpenFileName = QFileInfo(Text(propeller.Geometry)).absolutePath();
    Draw();
}

void MeasuredChart::OfferedClick(int offered)
{
    const OfferedFile& file = OfferedFiles[static_cast<std::size_t>(offered)];
    // The marks say what the chart shows, whatever the outcome (a file refused stays unchecked).
    const ScopeExit marks([this] { CheckOffered(); });
    if (Offered[static_cast<std::size_t>(offered)]->isChecked())
        AddFile(file.Path, file.Rpm ? std::optional<int>(file.Rpm) : std::nullopt);
    else
        RemoveFile(file.Path);
}

void MeasuredChart::CheckOffered()
{
    for (std::size_t i = 0; i < Offered.size(); ++i) {
        const QString& path = OfferedFiles[i].Path;
        Offered[i]->setChecked(std::any_of(
            Files.begin(), Files.end(), [&path](const File& file) { return file.Path == path; }));
    }
}

// ---- Drawing

void MeasuredChart::Draw()
{
    TakePlotSize();
    ClearNote();
    // With no files the chart shows the sweep axes and captions.
    const MeasuredKind kind = Files.empty() ? MeasuredKind::Sweep : Files.front().Data.Kind;
    DrawAxes(kind);
    DescribePropeller();
    if (Files.empty()) {
        ShowNote("No measured data yet. File > Open Measured File\u2026 adds a sweep (J CT CP "
                 "eta) or static tests (RPM CT CP); the Propeller menu offers those of the "
                 "propeller chosen in the library.");
        return;
    }
    for (std::size_t i = 0; i < Files.size(); ++i)
        DrawFile(Files[i], FileColour(static_cast<int>(i)));
    // The errors go on Image2's canvas, next to the axes rather than on the plot.
    WriteErrors(Image2->Canvas());
}

void MeasuredChart::DrawAxes(MeasuredKind kind)
{
    const bool sweep = kind == MeasuredKind::Sweep;
    double across = 0, coefficient = 0;
    for (const File& file : Files) {
        for (const MeasuredPoint& m : file.Data.Points) {
            // Maxima start at 0, so with no files both axes are scaled from 0.
            across = std::max(across, sweep ? m.AdvanceRatio : m.Rpm);
            coefficient = std::max({coefficient, m.ThrustCoeff, m.PowerCoeff});
        }
    }
    AcrossAxis = ScaledAxis(across);
    CoefficientAxis = ScaledAxis(coefficient);
    // Efficiency has an axis, 0 to 100, only for a sweep with files. Static tests get an empty
    // axis, and DrawFile skips a curve whose scale is unset.
    EfficiencyAxis = sweep && !Files.empty() ? ScaledAxis(100) : ChartAxis{};
    PixelsAcross = PixelsPerUnit(W, AcrossAxis);
    PixelsPerCoefficient = PixelsPerUnit(H, CoefficientAxis);
    PixelsPerEfficiency = PixelsPerUnit(H, EfficiencyAxis);

    platform::Canvas& axes = StartAxes();
    DrawBottomTicks(axes, AcrossAxis, PixelsAcross, H);
    GridRows grid;
    DrawUprightTicks(axes, CoefficientAxis, PixelsPerCoefficient, W, H, {4, 0, LabelsLeftLimit},
                     &grid);
    DrawUprightTicks(axes, EfficiencyAxis, PixelsPerEfficiency, W, H,
                     {W + PlotLeft + 4, W + PlotLeft + 4, ErrorsLeft - 4}, &grid);
    Label1->SetCaption(sweep ? SweepKey : StaticKey);
    Label2->SetCaption(sweep ? "Advance ratio J" : "R.P.M.");
}

void MeasuredChart::DrawFile(const File& file, const QColor& colour)
{
    // Without both of these scales no point has a place.
    if (!PixelsAcross || !PixelsPerCoefficient)
        return;
    const MeasuredKind kind = file.Data.Kind;
    std::vector<ComparedPoint> points = file.Compared.Points;
    // A stable sort over a copy keeps points with equal values in file order, so lines run left to
    // right.
    std::stable_sort(points.begin(), points.end(), [kind](const auto& a, const auto& b) {
        return Across(a, kind) < Across(b, kind);
    });
    const double across = *PixelsAcross;
    auto x = [&](const ComparedPoint& point) { return WholePixels(Across(point, kind) * across); };

    struct Curve {
        Scale scale;
        double ComparedPoint::*measured;
        double ComparedPoint::*predicted;
        // Efficiency is multiplied by 100 to reach per cent: 0.72 becomes 72.
        double factor; // to the scale's unit
        int mark;      // 0 filled square, 1 hollow square, 2 cross
    };
    const Curve curves[] = {
        {PixelsPerCoefficient, &ComparedPoint::ThrustCoeffMeasured, &ComparedPoint::ThrustCoeff, 1,
         0},
        {PixelsPerCoefficient, &ComparedPoint::PowerCoeffMeasured, &ComparedPoint::PowerCoeff, 1,
         1},
        {PixelsPerEfficiency, &ComparedPoint::EfficiencyMeasured, &ComparedPoint::Efficiency, 100,
         2},
    };
    platform::Canvas& plot = Image1->Canvas();
    plot.PenWidth = 1;
    plot.PenColor = colour;
    for (const Curve& curve : curves) {
        if (!curve.scale)
            continue;
        const double scale = *curve.scale;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int px = x(points[i]);
            // Predicted values are joined into one line per curve, with each point drawn as its
            // own mark.
            const int py = Row(H, points[i].*curve.predicted * curve.factor, scale);
            if (i == 0)
                plot.MoveTo(px, py);
            else
                plot.LineTo(px, py);
        }
        if (!points.empty()) // the line's last pixel, which LineTo leaves out
            plot.SetPixel(plot.PenPos().x(), plot.PenPos().y(), colour);
        // Marks are drawn after the line, on top of it.
        for (const ComparedPoint& point : points) {
            const int px = x(point);
            const int py = Row(H, point.*curve.measured * curve.factor, scale);
            if (curve.mark == 2)
                Cross(plot, px, py);
            else
                Square(plot, px, py, curve.mark == 0);
        }
    }
}

// compare's mean errors, a block for each file in its colour: CT and CP in per cent to one
// decimal, the efficiency in points to two.
void MeasuredChart::WriteErrors(platform::Canvas& axes)
{
    int y = ErrorsTop;
    axes.FontColor = Qt::black;
    axes.TextOut(ErrorsLeft, y, "Mean error");
    for (std::size_t i = 0; i < Files.size(); ++i) {
        const File& file = Files[i];
        const ComparisonSummary& s = file.Compared.Summary;
        const bool sweep = file.Data.Kind == MeasuredKind::Sweep;
        axes.FontColor = FileColour(static_cast<int>(i));
        QStringList lines = {sweep ? QString("%1 RPM").arg(file.Rpm) : QString("Static tests")};
        // When no point was used, the text reports no point with CT above 0.02 instead of errors.
        if (s.PointsUsed == 0) {
            lines << "no CT > 0.02";
        } else {
            lines << "CT " + Text(FormatFixed(s.ThrustErrorPct, 1)) + " %"
                  << "CP " + Text(FormatFixed(s.PowerErrorPct, 1)) + " %";
            if (sweep)
                lines << "\u03B7 " + Text(FormatFixed(s.EfficiencyErrorPts, 2)) + " pts";
        }
        y += ErrorsLine / 2;
        for (const QString& line : lines)
            axes.TextOut(ErrorsLeft, y += ErrorsLine, line, axes.Width() - ErrorsLeft);
    }
    axes.FontColor = Qt::black;
}

// What the predictions are for, under the plot.
void MeasuredChart::DescribePropeller()
{
    // With no files the label and its hint are emptied.
    if (Files.empty()) {
        Label3->SetCaption("");
        Label3->SetHint("");
        return;
    }
    const PropellerState& p = model_.Propeller;
    // With geometry rows, the source file's name is shown; without them, the blade style number.
    const bool blade = !p.Geometry.Rows.empty();
    const QString shape =
        blade ? FileName(Text(p.Geometry.Source)) : QString("blade style %1").arg(p.BladeStyle);
    // Diameter in metres becomes whole millimetres, rounded half to even: 0.2545 m gives 254.5,
    // then 254.
    const QString text = QString("Predicted: %1 mm, %2 blades, %3, section %4, %5")
                             .arg(static_cast<int>(RoundHalfEven(p.Diameter * 1000)))
                             .arg(p.BladeCount)
                             .arg(shape)
                             .arg(p.Section)
                             .arg(p.Theory == PropellerTheory::Momentum ? "momentum" : "classic");
    QLabel* label = Label3->widget();
    // The text is shortened in the middle to fit the label, and the hint holds it in full.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width()));
    Label3->SetHint(text);
}

} // namespace skyvane::ui
