#pragma once
// The plots of the answer: the velocity and temperature profiles at chosen stations, the
// pressure drop, the bulk and largest melt temperature, the wall heat flux and the wall
// shear stress along the tube, and the residence-time distribution, in the answer's units.
// Pinned answers are drawn over the current one, each in a line style and marker of its
// own. Along a flow path the plots along z mark each joint of two sections with a vertical
// line and number the sections. The curves of the last answer stay until a new one arrives;
// a plot the user has zoomed or panned keeps its view until it is reset.

#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/AnswerCurves.h"
#include "studio/LiveSolver.h"

class QCustomPlot;
class QCPPainter;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace vellmar::studio {

class PinnedAnswers;

class PlotsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PlotsPanel(PinnedAnswers* pins, QWidget* parent = nullptr);

    void ShowAnswer(std::shared_ptr<const LiveAnswer> answer);
    void SetUnits(UnitSystem units);

    //! Shows the whole of every curve of every plot again after zooming or panning.
    void ResetView();

    QCustomPlot* PlotWidget(AnswerPlot plot) const { return plots_[Index(plot)]; }
    //! The curves drawn in `plot`, in the units shown: the current answer's, then each
    //! pinned answer's, named after it when answers are pinned.
    const CurvePlot& Shown(AnswerPlot plot) const { return shown_[Index(plot)]; }
    //! Where `plot` marks the joints of the current answer's flow path, in the units shown
    //! (none for one tube, or a plot across the radius or of residence times).
    const std::vector<double>& Joints(AnswerPlot plot) const { return joints_[Index(plot)]; }
    //! The positions of the profiles, as fractions z/L of each answer's tube.
    const std::vector<double>& Stations() const { return stations_; }

    //! The curves of `plot` as text: CSV (`delimiter` ','), or tab-separated with the
    //! locale's decimal separator for pasting (`delimiter` '\t').
    QString PlotText(AnswerPlot plot, char delimiter) const;
    //! Puts the tab-separated text of `plot` on the clipboard.
    void CopyText(AnswerPlot plot) const;
    //! Writes the CSV of `plot` to `path`; false, with the reason in `error`, when it fails.
    bool SaveCsv(AnswerPlot plot, const QString& path, QString* error = nullptr) const;
    //! Every plot in one picture (two columns), `size` pixels. False when it cannot be saved.
    bool SavePng(const QString& path, QSize size = QSize(1600, 2000));
    //! Every plot on one page of the locale's paper, as vectors.
    bool SavePdf(const QString& path);

    static constexpr int PlotCount = AnswerPlotCount;

  signals:
    //! The plots were drawn anew (a new answer, a pin, other units or stations).
    void Drawn();

  protected:
    //! Lays the plots out in two columns where they fit side by side, else in one.
    void resizeEvent(QResizeEvent* event) override;
    //! A plot that changes width lays its legend out anew.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static std::size_t Index(AnswerPlot plot) { return static_cast<std::size_t>(plot); }
    void StationsEdited();
    void Rebuild();
    //! Draws shown_[p] and finds the ranges that show all of it.
    void DrawPlot(std::size_t p);
    //! Marks the joints and numbers the sections of the current answer's path in plot p.
    void MarkJoints(std::size_t p);
    void Paint(QCPPainter& painter, QSize size);
    void AskSaveCsv(AnswerPlot plot);
    void AskSavePicture(bool pdf);

    PinnedAnswers* pins_ = nullptr;
    std::shared_ptr<const LiveAnswer> answer_;
    UnitSystem units_ = UnitSystem::Cgs;
    std::vector<double> stations_ = {0.0, 0.5, 1.0};
    QLineEdit* stationsEdit_ = nullptr;
    QLabel* stationsMessage_ = nullptr;
    QLabel* note_ = nullptr;
    QGridLayout* grid_ = nullptr;
    int columns_ = 2;
    std::array<QCustomPlot*, PlotCount> plots_{};
    std::array<CurvePlot, PlotCount> shown_{};
    std::array<std::vector<double>, PlotCount> joints_{};
    //! The ranges that show every curve, per plot: x and y.
    std::array<std::array<std::pair<double, double>, 2>, PlotCount> home_{};
    //! Whether the user has zoomed or panned a plot since it was last reset.
    std::array<bool, PlotCount> moved_{};
    bool settingRanges_ = false;
};

//! Lays out the legend below `plot`'s axes in as many columns (at most three) as its widest
//! entry leaves room for across the plot, so that no entry is cut however narrow the plot
//! is, and makes the plot taller by the legend's added rows, so that the axes keep their
//! height. `height` is the plot's least height with a one-row legend [px].
void FitLegend(QCustomPlot* plot, int height);

//! The fractions z/L in `text`, separated by semicolons or blanks ("0; 0.5; 1"), each in
//! [0, 1]; a comma is a decimal separator unless a blank follows it. Nothing, with the
//! reason in `error`, for any other text.
std::optional<std::vector<double>> ParseStations(const QString& text, QString* error);

}  // namespace vellmar::studio
