#pragma once
// The printable run report of an answer: the core's sections (app/RunReportText.h) laid
// out on pages of the locale's paper (Letter where the locale measures in inches, else A4),
// with the pictures of the studio's views after them, written as a PDF file.

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include "studio/LiveSolver.h"
#include "units/Quantity.h"

namespace vellmar::studio {

//! A view to be printed: its title and its picture.
using ReportFigure = QPair<QString, QImage>;

//! The report's HTML: a title naming `caseName`, then each section, then the figures
//! (referenced as "figure:N", to be added to the document as resources).
QString RunReportHtml(const LiveAnswer& answer, UnitSystem units, const QString& caseName,
                      const QList<ReportFigure>& figures);

//! Writes the report as a PDF at `path`, replacing a file there only once the new one is
//! complete. On a fault the old file stays and `error` says why.
bool WriteRunReport(const QString& path, const LiveAnswer& answer, UnitSystem units,
                    const QString& caseName, const QList<ReportFigure>& figures, QString* error);

}  // namespace vellmar::studio
