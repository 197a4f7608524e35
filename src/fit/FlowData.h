#pragma once
// Viscometer data: viscosity against shear rate at a few temperatures, from a CSV file.
//
//     # comments anywhere after '#'
//     temperature [degC],shear rate [1/s],viscosity [Pa.s]
//     230,1.0,1043.2
//     ...
//
// The header names the three columns, in any order, each with its unit in brackets:
// temperature in degC or K; shear rate in 1/s; viscosity in Pa.s, mPa.s, P (poise) or
// gf.s/cm2. Rows may come in any order. Values are converted once on reading into ℃, 1/s
// and gf·s/cm². Values are separated by commas and written with a decimal point; a file
// separated by semicolons or tabs is refused with a message saying so, since its numbers
// may carry decimal commas that no reading could tell from separators. A UTF-8 byte-order
// mark at the start is skipped. Temperatures lie above absolute zero and at most 1000 ℃.
//
// A fourth column "uncertainty" may give each viscosity's standard uncertainty, relative
// ("uncertainty [%]" or "[-]") or absolute, in a viscosity unit ("uncertainty [Pa.s]"); a
// fit then weighs each point by it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernels/Error.h"

namespace vellmar {

struct FlowPoint {
    double temperature = 0.0;  //!< [℃]
    double shearRate = 0.0;    //!< [1/s]
    double viscosity = 0.0;    //!< [gf·s/cm²]
    int line = 0;              //!< line of the data file; 0 for a sampled point
    //! The standard uncertainty of ln η [-] (the viscosity's relative uncertainty); 0 where
    //! the data give none.
    double logUncertainty = 0.0;
};

//! Data that cannot be read or cannot determine a fit. The message starts with the file
//! and, for a bad row, its line: "FILE:LINE: what".
class DataError : public VellmarError {
  public:
    using VellmarError::VellmarError;
};

//! The most a data file may hold: a viscometer table holds hundreds, at most some
//! thousands, of rows of some 30 bytes, so this leaves ample room and still refuses a
//! device or a wrong file long before it fills the memory.
inline constexpr std::size_t kMaxFlowDataBytes = std::size_t{4} << 20;  // 4 MiB

//! The points of a data file; DataError naming the line of the first bad row, or "PATH:
//! reason" for a file that is not a regular file of at most kMaxFlowDataBytes or cannot be
//! read.
std::vector<FlowPoint> ReadFlowData(const std::string& path);
std::vector<FlowPoint> ParseFlowData(std::string_view text, const std::string& file);

//! One column of data held in memory rather than in a file: its heading as a data file's
//! header writes it ("viscosity [Pa.s]") and its values in that unit.
struct FlowColumn {
    std::string heading;
    std::span<const double> values;
};

//! The points of three columns held in memory. The headings are read as a data file's
//! header (the same names, units and messages) and every value is checked as a row's; a
//! message starts with `what` and, for a bad value, names its row counted from 1:
//! "WHAT, row 4: viscosity -1 Pa.s is not positive". Point i carries line i + 1.
std::vector<FlowPoint> FlowPointsFromColumns(std::span<const FlowColumn> columns,
                                             const std::string& what);

}  // namespace vellmar
