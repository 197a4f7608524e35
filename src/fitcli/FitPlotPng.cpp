/*
 * Renders flow curves on an off-screen chart widget and saves the result as a picture file. Write
 * makes the Qt application on first use and keeps it for later calls. Each call builds a fresh
 * chart on log-log axes, adds the series as markers or lines, widens the ranges and saves in the
 * format taken from the path. A failed save ends in a FileError.
 */
#include "FitPlotPng.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QFile>
#include <memory>

#include "kernels/Error.h"

namespace vellmar {

namespace {

// Colours that stay apart on white, one per temperature.
QColor GroupColour(int group) {
    // The modulus below must equal this table's length; group 10 gets the colour of group 0 again,
    // and a group must not be negative.
    static const QColor colours[] = {
        QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),   QColor(255, 127, 14),
        QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(127, 127, 127),
        QColor(188, 189, 34),  QColor(23, 190, 207)};
    return colours[group % 10];
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// QApplication, and the unique_ptr member needs the complete type to delete it.
FlowCurvePngWriter::FlowCurvePngWriter() = default;
FlowCurvePngWriter::~FlowCurvePngWriter() = default;

void FlowCurvePngWriter::Write(const FlowCurvePlot& plot, const std::string& path) {
    if (!application_) {
        // Qt reads the platform while QApplication is constructed, so the variable must be set
        // before that; a value already in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    QCustomPlot canvas;
    canvas.resize(1200, 900);
    // The new row 0 pushes the axis rectangle down and leaves a place for the title above it.
    canvas.plotLayout()->insertRow(0);
    canvas.plotLayout()->addElement(
        0, 0,
        new QCPTextElement(&canvas, QString::fromStdString(plot.title),
                           QFont(QStringLiteral("sans"), 12, QFont::Bold)));
    const QSharedPointer<QCPAxisTickerLog> ticker(new QCPAxisTickerLog);
    for (QCPAxis* axis : {canvas.xAxis, canvas.yAxis}) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        axis->setTicker(ticker);
        axis->setNumberFormat(QStringLiteral("eb"));
        axis->setNumberPrecision(0);
    }
    canvas.xAxis->setLabel(QStringLiteral("shear rate [1/s]"));
    canvas.yAxis->setLabel(QStringLiteral("viscosity [gf·s/cm²]"));
    for (const PlotSeries& series : plot.series) {
        QCPGraph* graph = canvas.addGraph();
        graph->setName(QString::fromStdString(series.label));
        graph->setData(QVector<double>(series.shearRate.begin(), series.shearRate.end()),
                       QVector<double>(series.viscosity.begin(), series.viscosity.end()));
        const QColor colour = GroupColour(series.group);
        if (series.markers) {
            graph->setLineStyle(QCPGraph::lsNone);
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, 7));
        } else {
            graph->setPen(QPen(colour, 2));
        }
    }
    canvas.rescaleAxes();
    for (QCPAxis* axis : {canvas.xAxis, canvas.yAxis}) {
        // On a logarithmic axis this stretches the logarithms about the centre, so the limits stay
        // positive: a range of 1 to 100 becomes about 0.68 to 107.
        axis->scaleRange(1.1, axis->range().center());
    }
    canvas.legend->setVisible(true);
    canvas.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
    const QString file = QFile::decodeName(path.c_str());
    bool saved = false;
    switch (PictureFormatOf(path).value_or(PictureFormat::Png)) {
        case PictureFormat::Png:
            saved = canvas.savePng(file, 1200, 900);
            break;
        case PictureFormat::Jpeg:
            saved = canvas.saveJpg(file, 1200, 900);
            break;
        case PictureFormat::Bmp:
            saved = canvas.saveBmp(file, 1200, 900);
            break;
        case PictureFormat::Pdf:
            saved = canvas.savePdf(file, 1200, 900);
            break;
    }
    if (!saved) {
        throw FileError(path + ": cannot write the plot");
    }
}

}  // namespace vellmar
