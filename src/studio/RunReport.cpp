/*
 * Turns an answer into one HTML string and prints it through a QTextDocument into a PDF. The two
 * functions are tied by the picture names: the HTML refers to figure:0, figure:1 and so on, and
 * the writer registers each image under the same name. The PDF is written to a temporary path and
 * takes the target's place on commit.
 */
#include "studio/RunReport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include "app/RunReportText.h"
#include "files/OutputFile.h"

#ifndef VELLMAR_VERSION
// Has to be a string literal, since WriteRunReport joins it to another literal inside
// QStringLiteral.
#define VELLMAR_VERSION "unknown"
#endif

namespace vellmar::studio {

namespace {

// Text from the core goes through here before it enters the markup: a < b becomes a &lt; b and
// prints as written.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

}  // namespace

QString RunReportHtml(const LiveAnswer& answer, UnitSystem units, const QString& caseName,
                      const QList<ReportFigure>& figures) {
    // The sections take a single char as decimal separator. A comma passes through; a separator
    // that is longer or outside ASCII, such as the Arabic one (U+066B), is replaced by a point.
    const QString separator = QLocale().decimalPoint();
    const char sep = separator.size() == 1 && separator.at(0).unicode() < 128
                         ? static_cast<char>(separator.at(0).unicode())
                         : '.';
    const std::string program = std::string("Vellmar Studio ") + VELLMAR_VERSION;
    QString html =
        QStringLiteral("<html><body><h1>%1</h1><p>%2</p>")
            .arg(QCoreApplication::translate("RunReport", "Run report"), caseName.toHtmlEscaped());
    // The result is dereferenced without a check, so the caller must pass an answer that holds
    // one.
    for (const ReportSection& section :
         RunReportSections(*answer.result, answer.headline, units, sep, program)) {
        html += QStringLiteral("<h2>%1</h2>").arg(Html(section.title));
        if (!section.rows.empty()) {
            html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
            for (const ReportRow& row : section.rows) {
                html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                            .arg(Html(row.label), Html(row.value));
            }
            html += QStringLiteral("</table>");
        }
        for (const std::string& line : section.lines) {
            html += QStringLiteral("<p>%1</p>").arg(Html(line));
        }
    }
    if (!figures.isEmpty()) {
        html +=
            QStringLiteral("<h2>%1</h2>").arg(QCoreApplication::translate("RunReport", "Plots"));
        for (int i = 0; i < figures.size(); ++i) {
            html += QStringLiteral("<h3>%1</h3><p><img src=\"figure:%2\" width=\"600\"></p>")
                        .arg(figures[i].first.toHtmlEscaped())
                        .arg(i);
        }
    }
    return html + QStringLiteral("</body></html>");
}

bool WriteRunReport(const QString& path, const LiveAnswer& answer, UnitSystem units,
                    const QString& caseName, const QList<ReportFigure>& figures, QString* error) {
    try {
        ReplacedFile file;
        file.Open(path.toStdString());
        {
            // The writer and the document live in an inner block so that both are destroyed, and
            // the PDF is finished, before Commit puts the file in place.
            QPdfWriter pdf(QString::fromStdString(file.TemporaryPath()));
            pdf.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                          ? QPageSize::Letter
                                          : QPageSize::A4));
            pdf.setResolution(300);
            pdf.setTitle(QCoreApplication::translate("RunReport", "Vellmar run report"));
            pdf.setCreator(QStringLiteral("Vellmar Studio " VELLMAR_VERSION));
            QTextDocument document;
            for (int i = 0; i < figures.size(); ++i) {
                // The images are registered before setHtml, under the index that RunReportHtml
                // uses, so the document finds them when it lays out the page.
                document.addResource(QTextDocument::ImageResource,
                                     QUrl(QStringLiteral("figure:%1").arg(i)),
                                     QVariant(figures[i].second));
            }
            document.setHtml(RunReportHtml(answer, units, caseName, figures));
            document.print(&pdf);
        }
        file.Commit();
    } catch (const VellmarError& e) {
        // Callers that do not need the reason may pass null; on success the string is left
        // untouched.
        if (error != nullptr) {
            *error = QString::fromStdString(e.what());
        }
        return false;
    }
    return true;
}

}  // namespace vellmar::studio
