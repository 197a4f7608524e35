#pragma once
// The plots of a sweep's table: every output against the first axis, one curve per value
// of the other axes, in a grid, for the window or for a PNG picture or a PDF page.

#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/SweepTableFile.h"

class QCustomPlot;
class QCPPainter;

namespace vellmar {

class SweepPlots : public QWidget {
  public:
    //! The size of the pictures SavePng makes [px].
    static QSize ExportSize() { return {1600, 1200}; }

    SweepPlots(const SweepTableData& table, const QString& name, QWidget* parent = nullptr);

    //! The plots, one per output that is not an error estimate, in the table's order.
    const std::vector<QCustomPlot*>& Plots() const { return plots_; }
    //! Whether plot `plot` draws the estimate of its output as error bars.
    bool HasErrorBars(std::size_t plot) const { return errorBars_.at(plot); }

    bool SavePng(const QString& path);
    bool SavePdf(const QString& path);

  private:
    void Paint(QCPPainter& painter, QSize size);

    QString title_;
    std::vector<QCustomPlot*> plots_;
    std::vector<bool> errorBars_;
};

}  // namespace vellmar
