// vellmar-plot as a user meets it: a process with arguments and an environment, the files
// it writes, its exit status and its messages.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <memory>

#include <signal.h>
#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "common/DefaultParameters.h"
#include "report/InputSummary.h"
#include "report/ResultTables.h"
#include "solver/SimulateFlow.h"

using namespace vellmar;

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

//! Runs vellmar-plot with `args` in the current directory. `env` replaces the test's
//! environment when given.
Outcome RunPlot(const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELLMAR_PLOT_PATH), args);
    Outcome outcome;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

//! Runs vellmar-plot's window with `args` on Qt's minimal platform (a window without a
//! screen), asks it to end as a terminal's Ctrl-C or a kill does, and waits for it. The
//! signal is blocked in the child until the program unblocks it, so that it cannot come
//! before the program is ready for it.
Outcome RunWindowAndEnd(const QStringList& args, int signal) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([] {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGINT);
        sigaddset(&blocked, SIGTERM);
        sigaddset(&blocked, SIGHUP);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
    });
    process.start(QStringLiteral(VELLMAR_PLOT_PATH), args);
    Outcome outcome;
    if (!process.waitForStarted(120000)) {
        return outcome;
    }
    ::kill(static_cast<pid_t>(process.processId()), signal);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }
    outcome.status = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

//! The numbers of the lines in `lines` (from 0) of a text, split on blanks or commas, with
//! either decimal separator; the same number of words on every line is required.
QList<QList<double>> Numbers(const QList<QByteArray>& lines, int first, int count, char split) {
    QList<QList<double>> rows;
    for (int i = first; i < first + count; ++i) {
        QList<double> row;
        const QString line = QString::fromLatin1(lines[i]).trimmed();
        const QStringList words =
            split == ' ' ? line.split(' ', Qt::SkipEmptyParts) : line.split(QLatin1Char(split));
        for (QString word : words) {
            bool ok = false;
            row << word.replace(',', '.').toDouble(&ok);
            if (!ok) {
                qWarning() << "not a number:" << word;
                return {};
            }
        }
        rows << row;
    }
    return rows;
}

}  // namespace

class TestPlotTool : public QObject {
    Q_OBJECT

  private slots:
    // Three layers and seven divisions of a long tube at a high flow rate, written with a
    // decimal comma: positions, temperatures, velocities and pressure drops wider than
    // their columns, and pressure drops in the scientific form.
    void init() {
        cwd_ = std::make_unique<test::CurrentTempDir>();
        RunParameters& params = params_;
        params = vellmar::testing::DefaultParameters();
        params.TubeLength = 50000.0;
        params.FlowRate = 250.0;
        params.NumLayers = 3;
        params.NumLengthDivisions = 7;
        QVERIFY(WriteInputSummary(params, ','));
        const auto records = std::make_unique<StationRecords>();
        SimulateFlow(params, *records);
        QVERIFY(WriteResults(*records, params.SaveFileName, ','));
        result_ = ReadAll(QStringLiteral("result.txt"));
        QVERIFY(result_.contains("E"));
    }
    void cleanup() { cwd_.reset(); }

    void writesThePicturesAndTheTables() {
        const Outcome outcome = RunPlot({"result.txt", "--png", "plots.png", "--pdf=plots.pdf",
                                         "--csv", "stations.csv", "--exit-csv", "exit.csv"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(!outcome.err.contains("vellmar-plot"), qPrintable(outcome.err));

        const QImage picture(QStringLiteral("plots.png"));
        QCOMPARE(picture.size(), QSize(1600, 1200));
        // Drawn, not blank: the curves bring many colours.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 7) {
            for (int x = 0; x < picture.width(); x += 7) {
                colours.insert(picture.pixel(x, y));
            }
        }
        QVERIFY(colours.size() > 20);
        const QByteArray pdf = ReadAll(QStringLiteral("plots.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.size() > 10000);

        // The CSV holds the file's numbers: the station rows (lines 20 to 27) and the exit
        // rows (lines 33 to 36), header row first.
        const QList<QByteArray> lines = result_.split('\n');
        const QList<QByteArray> stations = ReadAll(QStringLiteral("stations.csv")).split('\n');
        QCOMPARE(stations.size(), 1 + 8 + 1);
        QVERIFY(stations.front().startsWith("z (cm),T0 (degC),"));
        QVERIFY(stations.front().endsWith(",pressure drop (gf/cm2)"));
        const QList<QList<double>> fileRows = Numbers(lines, 19, 8, ' ');
        QCOMPARE(fileRows.size(), 8);
        QCOMPARE(fileRows.front().size(), 12);
        QCOMPARE(Numbers(stations, 1, 8, ','), fileRows);

        const QList<QByteArray> exit = ReadAll(QStringLiteral("exit.csv")).split('\n');
        QCOMPARE(exit.front(), QByteArray("node,r/R (-),T (degC),V (cm/s)"));
        QList<QList<double>> exitRows = Numbers(exit, 1, 4, ',');
        for (QList<double>& row : exitRows) {
            row.removeAt(1);  // r/R, which the file does not print
        }
        QCOMPARE(exitRows, Numbers(lines, 32, 4, ' '));
    }

    void needsNoDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            env.remove(QLatin1String(name));
        }
        const Outcome outcome = RunPlot({"result.txt", "--png", "plots.png"}, env);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QImage(QStringLiteral("plots.png")).size(), QSize(1600, 1200));
        // The table on standard output.
        const Outcome csv = RunPlot({"--csv", "-", "result.txt"}, env);
        QCOMPARE(csv.status, 0);
        QVERIFY(csv.out.startsWith(QStringLiteral("z (cm),")));
        QCOMPARE(csv.out.count('\n'), 9);
    }

    // Two runs compared: one picture with both, and one table per file.
    void severalFilesAreOverlaid() {
        QVERIFY(QFile::copy(QStringLiteral("result.txt"), QStringLiteral("b.txt")));
        const Outcome outcome = RunPlot({"result.txt", "b.txt", "--png", "both.png", "--csv",
                                         "stations.csv", "--exit-csv", "-"});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(QImage(QStringLiteral("both.png")).size(), QSize(1600, 1200));
        QVERIFY(!QFile::exists(QStringLiteral("stations.csv")));
        const QByteArray a = ReadAll(QStringLiteral("stations-result.csv"));
        QVERIFY(a.startsWith("z (cm),T0 (degC),"));
        QCOMPARE(a.count('\n'), 1 + 8);
        QCOMPARE(ReadAll(QStringLiteral("stations-b.csv")), a);
        // On standard output, each table under its file's name.
        const QStringList out = outcome.out.split('\n');
        QCOMPARE(out[0], QStringLiteral("result.txt"));
        QCOMPARE(out[1], QStringLiteral("node,r/R (-),T (degC),V (cm/s)"));
        QCOMPARE(out.indexOf(QStringLiteral("b.txt")), 1 + 1 + 4 + 1);
        QCOMPARE(out[7], QStringLiteral("b.txt"));
        QCOMPARE(out.mid(8, 5), out.mid(1, 5));
    }

    // A summary named after its result file brings the design plots into the pictures; one
    // that is no summary fails the run.
    void aSummaryGoesIntoThePictures() {
        QFile json(QStringLiteral("run.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(Summary(params_.WallTemperature));
        json.close();
        const Outcome outcome = RunPlot({"result.txt", "run.json", "--png", "p.png"});
        QCOMPARE(outcome.status, 0);
        QVERIFY2(!outcome.err.contains(QStringLiteral("vellmar-plot")), qPrintable(outcome.err));
        QCOMPARE(QImage(QStringLiteral("p.png")).size(), QSize(1600, 2400));

        QFile broken(QStringLiteral("broken.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[]");
        broken.close();
        const Outcome bad = RunPlot({"result.txt", "broken.json", "--png", "q.png"});
        QCOMPARE(bad.status, 1);
        QVERIFY2(bad.err.contains(QStringLiteral("vellmar-plot: broken.json: not a run summary")),
                 qPrintable(bad.err));
        const Outcome alone = RunPlot({"run.json", "--png", "q.png"});
        QCOMPARE(alone.status, 64);
    }

    // A summary of another run (here a wall at 250 ℃ against the file's 300 ℃) is left out
    // of the pictures and of the window, and standard error says why. Beside its result
    // file it was not asked for, and the run goes on; named, it fails the run.
    void aSummaryOfAnotherRunIsLeftOut() {
        QFile json(QStringLiteral("result.json"));
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write(Summary(250.0));
        json.close();
        const QString why = QStringLiteral(
            "vellmar-plot: result.json is not shown: it is not the summary of result.txt "
            "(wall_temperature is 250 in the summary, 300.0 in the result file).\n");
        const Outcome beside = RunPlot({"result.txt", "--png", "p.png"});
        QCOMPARE(beside.status, 0);
        QVERIFY2(beside.err.endsWith(why), qPrintable(beside.err));
        QCOMPARE(QImage(QStringLiteral("p.png")).size(), QSize(1600, 1200));

        const Outcome named = RunPlot({"result.txt", "result.json", "--png", "q.png"});
        QCOMPARE(named.status, 1);
        QVERIFY2(named.err.endsWith(why), qPrintable(named.err));

        const Outcome window = RunWindowAndEnd({"result.txt"}, SIGTERM);
        QCOMPARE(window.status, 0);
        QVERIFY2(window.err.endsWith(why), qPrintable(window.err));
        const Outcome windowNamed = RunWindowAndEnd({"result.txt", "result.json"}, SIGTERM);
        QCOMPARE(windowNamed.status, 1);
        QVERIFY2(windowNamed.err.endsWith(why), qPrintable(windowNamed.err));

        // The summary of the run itself is shown, and nothing said.
        QVERIFY(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
        json.write(Summary(params_.WallTemperature));
        json.close();
        const Outcome own = RunPlot({"result.txt", "--png", "r.png"});
        QCOMPARE(own.status, 0);
        QVERIFY2(!own.err.contains(QStringLiteral("vellmar-plot")), qPrintable(own.err));
        QCOMPARE(QImage(QStringLiteral("r.png")).size(), QSize(1600, 2400));
    }

    void aBrokenFileIsReportedWithItsLine() {
        // Cut after the fourth station row.
        const QList<QByteArray> lines = result_.split('\n');
        QFile cut(QStringLiteral("cut.txt"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(lines.mid(0, 23).join('\n') + '\n');
        cut.close();
        const Outcome outcome = RunPlot({"cut.txt", "--png", "plots.png", "--csv", "s.csv"});
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.err, QStringLiteral("vellmar-plot: cut.txt line 24: expected a station "
                                             "row (station 5 of 8), found the end of the file\n"));
        QVERIFY(!QFile::exists(QStringLiteral("plots.png")));
        QVERIFY(!QFile::exists(QStringLiteral("s.csv")));

        const Outcome missing = RunPlot({"missing.txt", "--csv", "s.csv"});
        QCOMPARE(missing.status, 1);
        QVERIFY(
            missing.err.startsWith(QStringLiteral("vellmar-plot: missing.txt: cannot be read")));
    }

    // Every output is checked before any is written: one that cannot be written, is no
    // regular file (a FIFO would block), or would replace a file read or another output
    // ends the program with every file as it was.
    void anOutputThatCannotBeWrittenFailsBeforeAnyIsWritten_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString special = QStringLiteral(
            "it is not a regular file (a pipe, a device or a socket cannot be written here)");
        QTest::newRow("missing directory")
            << QStringList{"result.txt", "--csv", "stations.csv", "--png", "missing/plots.png"}
            << "vellmar-plot: cannot write missing/plots.png: No such file or directory\n";
        QTest::newRow("FIFO") << QStringList{"result.txt", "--csv", "stations.csv", "--pdf", "pipe"}
                              << "vellmar-plot: cannot write pipe: " + special + "\n";
        QTest::newRow("the result file")
            << QStringList{"result.txt", "--png", "stations.csv", "--csv", "./result.txt"}
            << "vellmar-plot: cannot write ./result.txt: it is a file read\n";
        QTest::newRow("its summary")
            << QStringList{"result.txt",   "result.json", "--csv",
                           "stations.csv", "--exit-csv",  "sub/../result.json"}
            << "vellmar-plot: cannot write sub/../result.json: it is a file read\n";
        QTest::newRow("another output")
            << QStringList{"result.txt", "--csv", "stations.csv", "--exit-csv", "./stations.csv"}
            << "vellmar-plot: cannot write ./stations.csv: it is also the --csv file\n";
    }
    void anOutputThatCannotBeWrittenFailsBeforeAnyIsWritten() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QVERIFY(QDir().mkdir(QStringLiteral("sub")));
        QVERIFY(::mkfifo("pipe", 0600) == 0);
        QFile summary(QStringLiteral("result.json"));
        QVERIFY(summary.open(QIODevice::WriteOnly));
        summary.write("{}");
        summary.close();
        const Outcome outcome = RunPlot(args);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.err, message);
        QVERIFY(!QFile::exists(QStringLiteral("stations.csv")));
        QCOMPARE(ReadAll(QStringLiteral("result.txt")), result_);
        QCOMPARE(ReadAll(QStringLiteral("result.json")), QByteArray("{}"));
        QCOMPARE(
            QDir()
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            4);  // result.txt, result.json, sub, pipe: no temporary left
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // the start of standard error
        QTest::newRow("nothing") << QStringList{} << 64 << "vellmar-plot: no result file named\n";
        QTest::newRow("second file missing")
            << QStringList{"result.txt", "other.txt", "--csv", "a.csv"} << 1
            << "vellmar-plot: other.txt: cannot be read";
        QTest::newRow("unknown option") << QStringList{"result.txt", "--svg", "a.svg"} << 64
                                        << "vellmar-plot: unknown option --svg\n";
        QTest::newRow("missing file name") << QStringList{"result.txt", "--png"} << 64
                                           << "vellmar-plot: --png needs a file name\n";
        QTest::newRow("empty file name") << QStringList{"result.txt", "--pdf="} << 64
                                         << "vellmar-plot: --pdf needs a file name\n";
        QTest::newRow("no output and no display")
            << QStringList{"result.txt"} << 64 << "vellmar-plot: no display to show the plots on";
    }
    void usage() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Outcome outcome = RunPlot(args);  // offscreen, as every window test
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.err.startsWith(message), qPrintable(outcome.err));
        // A usage error shows the usage; a file that cannot be read only says so.
        QCOMPARE(
            outcome.err.contains(QStringLiteral("usage: vellmar-plot RESULT_FILE... [--png FILE]")),
            status == 64);
        QVERIFY(outcome.out.isEmpty());
    }

    void helpAndVersion() {
        const Outcome help = RunPlot({"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("usage: vellmar-plot RESULT_FILE")));
        QVERIFY(help.out.contains(QStringLiteral("Exit status:")));
        const Outcome version = RunPlot({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("vellmar-plot " VELLMAR_EXPECTED_VERSION "\n"));
    }

  private:
    //! A summary of the run of init() with design numbers, its wall temperature given.
    QByteArray Summary(double wallTemperature) const {
        const RunParameters& p = params_;
        QByteArray stations;
        for (int j = 0; j <= p.NumLengthDivisions; ++j) {
            stations +=
                QByteArray(j > 0 ? ", " : "") + R"({"z": )" +
                QByteArray::number(p.TubeLength * j / p.NumLengthDivisions, 'g', 17) +
                R"(, "wall_shear_stress": 2, "max_temperature": 280, "wall_heat_flux": 0.1})";
        }
        return QStringLiteral(R"({"solution": "standard", "exit": {},
            "inputs": {"tube_diameter": %1, "tube_length": %2, "flow_rate": %3, "layers": %4,
              "length_divisions": %5, "eta0": %6, "sutterby_a": %7, "sutterby_b": %8,
              "shift_aa": %9, "shift_bb": %10, "density": %11, "specific_heat": %12,
              "thermal_conductivity": %13, "wall_temperature": %14,
              "initial_temperature": %15, "output": "result.txt"},
            "stations": [%16],
            "design": {"residence_time_distribution": [{"t": 1, "F": 0}, {"t": 2, "F": 1}]}})")
            .arg(p.TubeDiameter)
            .arg(p.TubeLength)
            .arg(p.FlowRate)
            .arg(p.NumLayers)
            .arg(p.NumLengthDivisions)
            .arg(p.Eta0)
            .arg(p.SutterbyA)
            .arg(p.SutterbyB)
            .arg(p.ShiftAA)
            .arg(p.ShiftBB)
            .arg(p.Density)
            .arg(p.SpecificHeat)
            .arg(p.ThermalConductivity)
            .arg(wallTemperature)
            .arg(p.InitialTemperature)
            .arg(QString::fromLatin1(stations))
            .toUtf8();
    }

    std::unique_ptr<test::CurrentTempDir> cwd_;
    RunParameters params_;
    QByteArray result_;
};

QTEST_MAIN(TestPlotTool)
#include "test_PlotTool.moc"
