#pragma once
// Reading a sweep's table back (as vellmar-run --sweep writes it) for plotting: its axis
// and output columns, and the curves of one output against the first axis, one curve per
// value of the other axes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernels/Error.h"

namespace vellmar {

//! A table that does not read; the message names the file and the line.
class SweepTableError : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

struct SweepTableData {
    std::vector<std::string> axes;     //!< the axis columns' headers, "flow_rate [cm3/s]"
    std::vector<std::string> outputs;  //!< the output columns' headers, in order
    //! Per row: the axes' values, then the outputs' (none where the row has none).
    std::vector<std::vector<double>> axisValues;
    std::vector<std::vector<std::optional<double>>> outputValues;
};

//! Whether `text` begins with the header of a sweep's table: its columns end in
//! ",status,message" and the first is not an output.
bool IsSweepTableText(std::string_view text);

//! The table of `text`; `file` names it in messages ("FILE:LINE: what"). Throws
//! SweepTableError for a header that is no sweep table's, a row with the wrong number of
//! fields or a number that does not read.
SweepTableData ParseSweepTable(std::string_view text, const std::string& file);

//! The file `path` read whole (at most 64 MiB) and parsed; throws InputFileError or
//! SweepTableError.
SweepTableData ReadSweepTableFile(const std::string& path);

//! Whether the file `path` is a sweep's table: it can be read and its first line is a
//! sweep table's header.
bool IsSweepTableFile(const std::string& path);

//! One curve of a plot: the points (x from the first axis, y from an output) of the rows
//! that share the values of every other axis, in the rows' order, rows without the output
//! left out. `label` names those values ("280 degC", "280 degC, layers 20"); empty for a
//! table of one axis.
struct SweepCurve {
    std::string label;
    std::vector<double> x;
    std::vector<double> y;
};

//! The curves of output `output` (an index into `table.outputs`), in the order their
//! first row appears.
std::vector<SweepCurve> SweepCurves(const SweepTableData& table, std::size_t output);

}  // namespace vellmar
