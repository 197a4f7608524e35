// The studio under a locale whose decimal separator is a comma (German, set as Qt's default
// locale, which needs no system locale installed): the fields show and read "0,4", a full
// stop there is told as wrong, every number the answer, the comparison, the material and
// the plots' axes show carries the comma, and a case file still gets full stops.

#include <qcustomplot.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include "StudioTestSupport.h"
#include "studio/CaseDocument.h"
#include "studio/CasePanel.h"
#include "studio/FlowCurveView.h"
#include "studio/MaterialGroup.h"
#include "studio/PlotsPanel.h"
#include "studio/SectionEditor.h"

using namespace vellmar::studio;
using namespace vellmar::studio::test;
using vellmar::AnswerPlot;
using vellmar::AnswerPlotCount;

namespace {

//! `text` as vellmar-run prints it (full stops) with each decimal point written as a comma:
//! the expected text, made here by a rule of its own rather than the studio's.
QString WithCommas(QString text) {
    static const QRegularExpression point(QStringLiteral("(\\d)\\.(\\d)"));
    return text.replace(point, QStringLiteral("\\1,\\2"));
}

//! Whether `text` holds a number written with a full stop.
bool HasFullStopNumber(const QString& text) {
    static const QRegularExpression point(QStringLiteral("\\d\\.\\d"));
    return point.match(text).hasMatch();
}

bool AwaitAnswer(StudioWindow& window) {
    HeadlinePanel* headline = window.Headline();
    return QTest::qWaitFor([&] { return headline->Answer() && !headline->IsStale(); }, 60000);
}

}  // namespace

class CommaLocaleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { UseScratchSettings(settings_); }

    void fieldsShowAndReadTheComma() {
        CasePanel panel;
        panel.show();  // a message is told on a panel in view
        QCOMPARE(panel.Separator(), ',');
        // The window's defaults 0.4 cm, 0.48 cal/(g·℃) and 0.0156 s, with commas.
        QCOMPARE(Find<QLineEdit>(&panel, "tube_diameter")->text(), QString("0,4"));
        QCOMPARE(Find<QLineEdit>(&panel, "specific_heat")->text(), QString("0,48"));
        QCOMPARE(Find<QLineEdit>(&panel, "sutterby_b")->text(), QString("0,0156"));

        Type(&panel, "tube_diameter", "0,45");
        QCOMPARE(panel.Field(vellmar::EntryField::TubeDiameter)->Message(), QString());
        QVERIFY(panel.CurrentCase().has_value());
        QCOMPARE(panel.CurrentCase()->tube.diameter, 0.45);

        Type(&panel, "tube_diameter", "0.45");
        QVERIFY(!panel.Field(vellmar::EntryField::TubeDiameter)->Message().isEmpty());
        QVERIFY(!panel.CurrentCase().has_value());

        // A unit switch writes the number it rewrites with the comma: 4,5 mm = 0,45 cm.
        Type(&panel, "tube_diameter", "0,45");
        PickUnit(&panel, "tube_diameter", "mm");
        QCOMPARE(Find<QLineEdit>(&panel, "tube_diameter")->text(), QString("4,5"));
        QCOMPARE(panel.CurrentCase()->tube.diameter, 0.45);
    }

    void answerComparisonAndPlotsShowTheComma() {
        StudioWindow window;
        window.show();
        QVERIFY(AwaitAnswer(window));
        QString failure;
        const QMap<QString, QString> printed =
            RunHeadline({"--accurate"}, scratch_.path(), &failure);
        QVERIFY2(printed.size() == 7, qPrintable("vellmar-run gave no headline: " + failure));
        for (auto it = printed.begin(); it != printed.end(); ++it) {
            QCOMPARE(Find<QLabel>(window.Headline(), ValueObjectName(it.key()))->text(),
                     WithCommas(it.value()));
        }
        QVERIFY(WithCommas(printed.value("Pressure drop")) != printed.value("Pressure drop"));
        for (QLabel* label : window.Headline()->findChildren<QLabel*>()) {
            QVERIFY2(!HasFullStopNumber(label->text()), qPrintable(label->text()));
        }

        Type(&window, "pin_name", "default");
        Find<QPushButton>(&window, "pin_button")->click();
        // A new answer beside the pinned one: its differences have fractions too.
        Type(&window, "flow_rate", "2,6");
        QVERIFY(QTest::qWaitFor([&] { return window.Headline()->IsStale(); }, 5000));
        QVERIFY(AwaitAnswer(window));
        QTableWidget* table = Find<QTableWidget>(&window, "compare_table");
        QCOMPARE(table->columnCount(), 4);
        QStringList differences;
        for (int r = 0; r < table->rowCount(); ++r) {
            differences << (table->item(r, 3) != nullptr ? table->item(r, 3)->text() : QString());
        }
        QVERIFY2(!differences.filter(QRegularExpression("\\d,\\d")).isEmpty(),
                 qPrintable(differences.join(" | ")));
        QVERIFY(table->rowCount() > 0);
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->text() == "Pressure drop") {
                QCOMPARE(table->item(r, 2)->text(), WithCommas(printed.value("Pressure drop")));
            }
            for (int c = 1; c < table->columnCount(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                QVERIFY2(item == nullptr || !HasFullStopNumber(item->text()),
                         qPrintable(item->text()));
            }
        }

        // The plots' axes: a tick label with a fraction has the comma, none a full stop.
        PlotsPanel* plots = Find<PlotsPanel>(&window, "plots");
        QStringList labels;
        for (int p = 0; p < AnswerPlotCount; ++p) {
            QCustomPlot* plot = plots->PlotWidget(static_cast<AnswerPlot>(p));
            plot->replot();
            for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
                labels << axis->tickVectorLabels().toList();
            }
        }
        QVERIFY(!labels.filter(QRegularExpression("\\d,\\d")).isEmpty());
        QVERIFY2(labels.filter(QRegularExpression("\\d\\.\\d")).isEmpty(),
                 qPrintable(labels.join(" | ")));
    }

    void materialSummaryShowsTheComma() {
        CasePanel panel;
        QVERIFY(panel.Material()->LoadFile(kExamples + "/materials/hdpe-cross-wlf.toml"));
        const QString info = Find<QLabel>(&panel, "material_info")->text();
        QVERIFY2(info.contains(QRegularExpression("\\d,\\d")), qPrintable(info));
        QVERIFY2(!HasFullStopNumber(info), qPrintable(info));
    }

    void flowCurvesReadTheCommaFields() {
        // The fields hold "0,24" and "300,0": the curves must read them as the panel does,
        // not refuse them as numbers written with a full stop.
        CasePanel panel;
        const FlowCurveView* curves = panel.Material()->FlowCurves();
        QTRY_VERIFY(curves->Shown().has_value());
        QVERIFY2(!curves->Note().contains(QStringLiteral("wrong")), qPrintable(curves->Note()));
    }

    void caseFileKeepsFullStops() {
        const QString path = scratch_.filePath("comma.toml");
        {
            StudioWindow window;
            Type(&window, "tube_diameter", "0,45");
            QString error;
            QVERIFY2(window.Document()->SaveAs(path, &error), qPrintable(error));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("0.45"), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression("\\d,\\d")), qPrintable(text));

        StudioWindow again;
        QVERIFY(again.OpenCase(path));
        QCOMPARE(Find<QLineEdit>(&again, "tube_diameter")->text(), QString("0,45"));
        QCOMPARE(Find<QLineEdit>(&again, "specific_heat")->text(), QString("0,48"));
        QVERIFY(again.Case()->CurrentCase().has_value());
    }

    void flowPathShowsAndReadsTheComma() {
        StudioWindow window;
        QVERIFY(window.OpenCase(kExamples + "/cases/melt-line.toml"));
        QTableWidget* table = window.Case()->Sections()->Table();
        const int length = SectionEditor::ColumnOf(vellmar::SectionField::Length);
        const int out = SectionEditor::ColumnOf(vellmar::SectionField::DiameterOut);
        QCOMPARE(table->item(3, length)->text(), QString("2,286"));  // 22.86 mm
        table->item(3, out)->setText("0,35");
        std::optional<vellmar::Case> c = window.Case()->CurrentCase();
        QVERIFY(c);
        QCOMPARE(c->sections[3].length, 2.286);
        QCOMPARE(c->sections[3].diameterOut, 0.35);
        // A full stop is no decimal separator here: the cell is wrong, and says so.
        table->item(3, out)->setText("0.35");
        QVERIFY(!window.Case()->CurrentCase());
        QVERIFY(window.Case()->Sections()->MessageText().contains("section[4].diameter_out"));
        table->item(3, out)->setText("0,35");
        const QString path = scratch_.filePath("line.toml");
        QString error;
        QVERIFY2(window.Document()->SaveAs(path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("diameter_out = 0.35"), qPrintable(text));
    }

  private:
    QTemporaryDir settings_;
    QTemporaryDir scratch_;
};

QTEST_MAIN(CommaLocaleTest)
#include "test_CommaLocale.moc"
