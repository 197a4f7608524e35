#pragma once
// The four plots of a result file, side by side: the temperature and the velocity along
// the tube at the five radial positions the station table reports, the pressure drop along
// the tube, and the exit profiles of temperature and velocity across the radius. Pointing
// at a curve (or clicking it) marks the nearest data point and tells its values.

#include <QImage>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "gui/DesignSummary.h"
#include "report/ResultReader.h"

class QCPAxis;
class QCPGraph;
class QCPItemTracer;
class QCPPainter;
class QCustomPlot;

class QLabel;
class QVBoxLayout;

namespace vellmar {

class DesignPlots;

//! What became of a run summary offered for a result.
struct SummaryLoad {
    enum class Outcome {
        Absent,      //!< there was none to read
        Attached,    //!< read and shown with its result
        LeftOut,     //!< read, but it is the summary of another run
        Unreadable,  //!< not read: no file, no JSON, no summary
    };
    Outcome outcome = Outcome::Absent;
    //! Why it was left out or could not be read, naming the file; "" otherwise.
    QString message;
};

class ResultPlots : public QWidget {
    Q_OBJECT
  public:
    enum Plot {
        TemperaturePlot,  //!< temperature against z, one curve per reported node
        VelocityPlot,     //!< velocity against z, one curve per reported node
        PressurePlot,     //!< pressure drop against z
        ExitPlot,         //!< temperature (left axis) and velocity (right axis) against r/R
    };
    static constexpr int PlotCount = 4;

    //! The size of the pictures that SavePng makes [px].
    static QSize ExportSize() { return {1600, 1200}; }
    //! The width at which the plots are laid out for a picture [px]: a wider picture is the
    //! same layout enlarged, its text and lines with it, so that it reads at 100 %.
    static constexpr int ExportLayoutWidth = 1000;

    explicit ResultPlots(QWidget* parent = nullptr);

    //! Draws the plots of `result` alone; `name` is the file's name for the headline.
    void SetResult(const ResultData& result, const QString& name);
    //! Draws `result` over the results shown already, so that runs can be compared: the
    //! colours keep their meaning, each file has its own line style and marker, and the
    //! legend names each file once.
    void AddResult(const ResultData& result, const QString& name);
    int ResultCount() const { return static_cast<int>(results_.size()); }
    //! Whether more than one result is shown.
    bool Overlaid() const;

    //! Shows the design numbers and plots of result `index` from its run's summary.
    void SetSummary(int index, const DesignSummary& summary);
    //! Reads the summary at `path` for result `index` and shows it, when it is the summary
    //! of that result's run (see SummaryMismatch): a summary of other inputs or stations
    //! is left out, and the note above the plots says why.
    SummaryLoad LoadSummary(int index, const QString& path);
    //! The same for the summary lying beside the result file at `resultPath` (same name,
    //! extension .json), when there is one.
    SummaryLoad LoadSummaryBeside(int index, const QString& resultPath);
    //! Why the summary offered for result `index` was left out, or "".
    QString SummaryNote(int index) const;
    //! The notes of every result, one line each, as shown above the plots.
    QString SummaryNotes() const;
    //! The design panel and plots: nullptr until a summary has been shown.
    DesignPlots* Design() const { return design_; }
    //! Whether design plots are shown.
    bool HasDesign() const;
    //! The decimal separator of the numbers shown (headline, tick labels, legends and the
    //! values of a point); the user's locale's, a full stop unless set.
    void SetDecimalSeparator(char separator);
    char DecimalSeparator() const { return separator_; }
    //! `value` as the plots write it: the shortest text that reads back as the value, with
    //! the decimal separator.
    QString Number(double value) const;

    //! Shows the whole of every curve again after zooming or panning, the design plots'
    //! too (also a double-click on a plot).
    void ResetView();
    //! The result shown `index`-th (an empty one where there is none).
    const ResultData& Result(int index = 0) const;
    QString ResultName(int index = 0) const;

    QCustomPlot* PlotWidget(Plot plot) const { return plots_[plot]; }
    //! Per result, the file's name, the main inputs and the exit mean temperature, one line
    //! each.
    QString Headline() const { return headline_; }

    //! The headline above the four plots in a 2 × 2 grid, as one picture of `size` pixels;
    //! the layout is that of a picture ExportLayoutWidth pixels wide, enlarged to `size`.
    QImage Render(QSize size);
    //! The size of a saved picture: ExportSize, twice as high when design plots are shown
    //! (they go below the result plots).
    QSize PictureSize() const;
    //! Render as a PNG file of `size` (PictureSize when not valid). False when the file
    //! cannot be written.
    bool SavePng(const QString& path, QSize size = QSize());
    //! The same layout as a vector PDF, `page` in landscape with margins of 10 mm, the
    //! plots scaled to fill it; the design plots, when shown, on a second page. False when
    //! the file cannot be written.
    bool SavePdf(const QString& path, const QPageSize& page = LocalePaperSize());
    //! The paper of the user's locale (LC_PAPER): A4 unless the locale says otherwise.
    static QPageSize LocalePaperSize();

    //! Marks the data point of `plot` nearest to `position` (in the plot's pixels) when one
    //! lies within a few pixels, and returns what it shows ("" and no mark otherwise).
    QString ShowPointNear(Plot plot, QPointF position);
    //! What the marked point shows, or "" when no point is marked.
    QString PointText() const { return pointText_; }

  signals:
    //! A point was marked (`text` says what it shows) or the mark was taken away ("").
    void PointShown(const QString& text);

  private:
    struct PlottedResult {
        ResultData Data;
        QString Name;
        //! Axial position of each station [cm], station 1 first; empty when the tables do
        //! not agree with the summary's counts and are not drawn.
        std::vector<double> Positions;
        std::optional<DesignSummary> Summary;
        //! Why a summary offered for it was left out; "" when none was.
        QString SummaryNote;
    };
    //! What a graph of a plot draws: column `column` of result `result` (-1 for a legend
    //! key without points).
    struct Curve {
        int result;
        int column;
    };

    void Rebuild();
    void BuildAlongTube(Plot plot, int result, std::vector<double>& values);
    void BuildExitPlot(int result, std::vector<double>& temps, std::vector<double>& velocities);
    QCPGraph* AddResultCurve(Plot plot, QCPAxis* valueAxis, int result, int column,
                             const QString& name, const QColor& colour, const QVector<double>& keys,
                             const QVector<double>& values);
    void AddLegendKeys();
    QString Describe(Plot plot, int graph, int point) const;
    //! Draws the headline and the four plots into `painter`'s device of `size` pixels.
    void Paint(QCPPainter& painter, QSize size);

    std::array<QCustomPlot*, PlotCount> plots_{};
    std::array<QCPItemTracer*, PlotCount> tracers_{};
    QLabel* headlineLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    DesignPlots* design_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<PlottedResult> results_;
    std::array<std::vector<Curve>, PlotCount> curves_;
    QString headline_;
    QString pointText_;
    char separator_ = '.';
    //! The ranges that show every curve, per plot: x, y and the right-hand y axis.
    std::array<std::array<std::pair<double, double>, 3>, PlotCount> home_{};
};

}  // namespace vellmar
