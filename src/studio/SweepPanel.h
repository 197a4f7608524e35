#pragma once
// A sweep of the case: one or two inputs, each over a range or a list of values in the
// axis grammar of vellmar-run's --sweep, run on every core in the background with a count
// of the cases done and a Stop button; the table of the rows and a plot of one output
// against the first axis, one curve per value of the second; the table saved as CSV, the
// same bytes as vellmar-run writes for the same case and axes.

#include <QString>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <vector>

#include "app/SweepTable.h"
#include "units/Quantity.h"

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vellmar::studio {

class BackgroundTask;
class CasePanel;

class SweepPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SweepPanel(CasePanel* panel, QWidget* parent = nullptr);

    //! Shows the table and the plot in `units` (the headline's); CSV is written in them too.
    void SetUnits(UnitSystem units);

    //! Reads the axes and starts the sweep; an axis that does not read is shown at once.
    void Run();
    //! Writes the table of the last finished sweep to `path` as CSV; on a fault `error` says
    //! why and nothing is changed on the disk.
    bool ExportCsv(const QString& path, QString* error);
    //! The table's CSV text in the panel's units; empty before a sweep has finished.
    std::string CsvText() const;

    BackgroundTask* Task() const { return task_; }
    //! Cases finished by the newest sweep so far, and its number of cases.
    std::size_t Finished() const { return finished_.load(); }
    std::size_t Total() const { return total_; }

  signals:
    //! A sweep finished and its table and plot are shown.
    void Shown();

  private:
    struct AxisRow {
        QCheckBox* use = nullptr;  //!< the second axis only
        QComboBox* input = nullptr;
        QLineEdit* values = nullptr;
        QComboBox* unit = nullptr;
    };

    void InputPicked(AxisRow& row);
    void ShowTable();
    void ShowPlot();
    void ExportClicked();
    void SetBusy();

    CasePanel* panel_;
    UnitSystem units_ = UnitSystem::Cgs;
    std::array<AxisRow, 2> axisRows_;
    QPushButton* run_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* export_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* plotOutput_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    BackgroundTask* task_ = nullptr;
    std::atomic<std::size_t> finished_{0};
    std::size_t total_ = 0;
    //! The last finished sweep.
    std::vector<SweepAxis> axes_;
    std::vector<SweepRow> rows_;
    bool accurate_ = false;
    bool shown_ = false;
};

}  // namespace vellmar::studio
