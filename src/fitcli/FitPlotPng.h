#pragma once
// Drawing a fit's flow curves into a picture (PNG, JPEG, BMP or PDF) with QCustomPlot, on Qt's
// offscreen platform unless QT_QPA_PLATFORM names another.

#include <memory>
#include <string>

class QApplication;

#include "fit/FlowCurvePlot.h"

namespace vellmar {

//! Owns the Qt application object that drawing needs, made at the first picture only, so
//! that the report and the material file never depend on Qt starting. It must outlive
//! every picture and be gone before the program exits.
class FlowCurvePngWriter {
  public:
    FlowCurvePngWriter();
    ~FlowCurvePngWriter();
    FlowCurvePngWriter(const FlowCurvePngWriter&) = delete;
    FlowCurvePngWriter& operator=(const FlowCurvePngWriter&) = delete;

    //! Writes `plot` as a 1200 x 900 picture to `path`, in the format its suffix names
    //! (PictureFormatOf; PNG for any other); FileError if it cannot be written.
    void Write(const FlowCurvePlot& plot, const std::string& path);

  private:
    int argc_ = 1;
    char name_[12] = "vellmar-fit";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

}  // namespace vellmar
