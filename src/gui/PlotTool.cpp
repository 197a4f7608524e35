// vellmar-plot: the plots of a result file as a PNG picture or a PDF page and its tables as
// CSV, without a window and without a display; with no output named, the plot window.

#include <QApplication>
#include <QFileInfo>
#include <QScrollArea>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Locale.h"
#include "app/SweepTableFile.h"
#include "files/OutputFile.h"
#include "gui/DesignSummary.h"
#include "gui/DisplayCheck.h"
#include "gui/ExportNames.h"
#include "gui/PlotWindow.h"
#include "gui/ResultPlots.h"
#include "gui/SignalClose.h"
#include "gui/SweepPlots.h"
#include "report/ResultCsv.h"
#include "report/ResultReader.h"

namespace {

namespace ExitStatus {
constexpr int Done = 0;
constexpr int Failed = 1;  // the result file could not be read or an output not written
constexpr int Usage = 64;
}  // namespace ExitStatus

constexpr std::string_view kUsage =
    "usage: vellmar-plot RESULT_FILE... [--png FILE] [--pdf FILE] [--csv FILE] [--exit-csv FILE]";

constexpr std::string_view kHelp = R"(
Reads a result file written by vellmar or vellmar-run and draws its four plots: the
temperature and the velocity along the tube at the five radial positions of the station
table, the pressure drop along the tube, and the exit profiles of temperature and velocity
across the radius (against r/R, the radius over the tube radius). Several result files are
drawn over one another, to compare runs: the colours keep their meaning, each file has its
own line style and marker, and the legends name each file once.

  --png FILE       save the four plots as one PNG picture of 1600 x 1200 pixels
  --pdf FILE       save the four plots as a one-page vector PDF, landscape on the
                   paper of the locale (A4 unless LC_PAPER says otherwise)
  --csv FILE       save the station table as CSV ("-" for standard output)
  --exit-csv FILE  save the exit profile as CSV ("-" for standard output)

With several result files, each keeps its own table: --csv stations.csv writes
stations-a.csv and stations-b.csv for a.txt and b.txt; on standard output the tables
follow one another, each under a line with its file's name and apart by an empty line.
  --help           print this help and exit
  --version        print the version and exit

The CSV files have one header row naming each column with its unit, commas between the
values and a full stop as the decimal separator; the numbers are the result file's.
With none of the four outputs the plots are shown in a window. Pictures are drawn on Qt's
offscreen platform unless QT_QPA_PLATFORM names another, so no display is needed.

In the window, drag a plot to pan it and turn the wheel with Ctrl held to zoom; the wheel
alone scrolls the page of plots. A double-click or Ctrl+0 shows every curve whole again.
Ctrl+W closes the window, as Ctrl-C in the terminal does.

A sweep's table (vellmar-run --sweep ... --csv TABLE.csv) is plotted alone: every output
against the first axis, one curve per value of the other axes, with the accurate
solution's estimates as error bars; --png and --pdf save the plots.

Exit status: 0 done, 1 the result file could not be read (the message names the line at
fault) or an output could not be written, 64 usage error.
)";

// The parsed command line. A non-empty error means the rest is not to be used; an output left
// without a value was not asked for.
struct Options {
    std::vector<std::string> resultFiles;
    std::optional<std::string> png;
    std::optional<std::string> pdf;
    std::optional<std::string> csv;
    std::optional<std::string> exitCsv;
    bool help = false;
    bool version = false;
    std::string error;  // a usage error

    bool AnyOutput() const { return png || pdf || csv || exitCsv; }
};

// Turns the arguments into Options without touching any file. Parsing stops at the first error or
// at a help request, so whichever comes first decides: an unknown option before --help is an
// error, one after it is never seen.
Options Parse(const std::vector<std::string_view>& args) {
    Options options;
    std::vector<std::string_view> files;
    // Each output option is paired with the member it fills, so the loop below treats them alike
    // and a new output needs only a row here, a member and a place in AnyOutput.
    const struct {
        std::string_view name;
        std::optional<std::string> Options::*target;
    } outputs[] = {{"--png", &Options::png},
                   {"--pdf", &Options::pdf},
                   {"--csv", &Options::csv},
                   {"--exit-csv", &Options::exitCsv}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg == "--version") {
            // Unlike help, this does not end the parsing: a later --help still wins and a later
            // bad option is still an error.
            options.version = true;
            continue;
        }
        // A lone "-" is too short to be an option and counts as a file name, as does an empty
        // argument. Files and options may be mixed in any order.
        if (arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        bool known = false;
        for (const auto& output : outputs) {
            std::optional<std::string_view> value;
            if (arg == output.name) {
                if (i + 1 >= args.size()) {
                    options.error = std::string(arg) + " needs a file name";
                    return options;
                }
                // The next argument is taken whatever it looks like, which lets "--csv -" name
                // standard output. It also means that "--png --pdf" saves a picture to a file
                // called "--pdf".
                value = args[++i];
            } else if (arg.starts_with(output.name) && arg.size() > output.name.size() &&
                       arg[output.name.size()] == '=') {
                // For "--png=a.png" the name is 5 characters long, so the value starts at index 6
                // and is "a.png". The test for '=' keeps "--pngx" from passing as --png.
                value = arg.substr(output.name.size() + 1);
            }
            if (value) {
                // Catches both "--png=" and an empty argument after "--png".
                if (value->empty()) {
                    options.error = std::string(output.name) + " needs a file name";
                    return options;
                }
                // An option given twice keeps its last file.
                options.*output.target = std::string(*value);
                known = true;
                break;
            }
        }
        if (!known) {
            options.error = "unknown option " + std::string(arg);
            return options;
        }
    }
    // Tested before the check for files, since --version needs none.
    if (options.version) {
        return options;
    }
    if (files.empty()) {
        options.error = "no result file named";
        return options;
    }
    options.resultFiles.assign(files.begin(), files.end());
    return options;
}

// A variable set to an empty string counts as not set.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

//! The files the outputs name, each replaced whole (see files/OutputFile.h): opened before
//! any is written, so that one that cannot be written, or that would replace a file read or
//! another output, ends the program with every file as it was.
class OutputFiles {
  public:
    //! Adds `path` of `option` ("-" is standard output and no file). False, with the
    //! message on standard error, when it is refused.
    bool Add(const std::string& option, const std::string& path,
             const std::vector<std::string>& read) {
        if (path == "-") {
            return true;
        }
        for (const std::string& input : read) {
            if (!input.empty() && vellmar::SameFile(path, input)) {
                return Refuse(path, "it is a file read");
            }
        }
        for (const auto& [other, taken] : options_) {
            if (vellmar::SameFile(path, other)) {
                return Refuse(path, "it is also the " + taken + " file");
            }
        }
        auto file = std::make_unique<vellmar::ReplacedFile>();
        try {
            file->Open(path);
        } catch (const vellmar::OutputFileError& error) {
            return Refuse(path, error.Reason());
        }
        options_.emplace(path, option);
        files_.emplace(path, std::move(file));
        return true;
    }
    //! The file of `path`, which Add has accepted.
    vellmar::ReplacedFile& At(const std::string& path) { return *files_.at(path); }

  private:
    static bool Refuse(const std::string& path, const std::string& reason) {
        std::cerr << "vellmar-plot: cannot write " << path << ": " << reason << '\n';
        return false;
    }
    std::map<std::string, std::string> options_;  // path -> the option that named it
    std::map<std::string, std::unique_ptr<vellmar::ReplacedFile>> files_;
};

//! Puts `file` in place once a writer has filled it; false, with the message, on failure.
bool Commit(vellmar::ReplacedFile& file) {
    try {
        file.Commit();
    } catch (const vellmar::OutputFileError& error) {
        std::cerr << "vellmar-plot: cannot write " << file.Target() << ": " << error.Reason()
                  << '\n';
        return false;
    }
    return true;
}

//! Writes `text` to `path`, or to standard output for "-".
bool WriteText(OutputFiles& outputs, const std::string& path, const std::string& text) {
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    vellmar::ReplacedFile& file = outputs.At(path);
    try {
        file.Write(text);
    } catch (const vellmar::OutputFileError& error) {
        std::cerr << "vellmar-plot: cannot write " << path << ": " << error.Reason() << '\n';
        return false;
    }
    return Commit(file);
}

//! Plots a sweep's table: in the window, or into the pictures --png and --pdf name.
int PlotSweepTable(const Options& options, int argc, char** argv) {
    const std::string& path = options.resultFiles.front();
    vellmar::SweepTableData table;
    try {
        table = vellmar::ReadSweepTableFile(path);
    } catch (const vellmar::VellmarError& error) {
        std::cerr << "vellmar-plot: " << error.what() << '\n';
        return ExitStatus::Failed;
    }
    OutputFiles outputs;
    for (const auto& [option, target] :
         {std::pair{"--png", options.png}, std::pair{"--pdf", options.pdf}}) {
        if (target && !outputs.Add(option, *target, {path})) {
            return ExitStatus::Failed;
        }
    }
    const bool files = options.png || options.pdf;
    if (!HasEnvironment("QT_QPA_PLATFORM") &&
        (files || !(HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY")))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto guard = std::make_unique<vellmar::QtStartGuard>(
        "vellmar-plot", "Name an output with --png or --pdf to work without a display.");
    QApplication application(argc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("vellmar-plot"));
    const QString name = QFileInfo(QFile::decodeName(path.c_str())).fileName();
    if (!files) {
        QScrollArea window;
        window.setWindowTitle(name + QStringLiteral(" - vellmar-plot"));
        window.setWidgetResizable(true);
        window.setWidget(new vellmar::SweepPlots(table, name));
        window.resize(1500, 1000);
        window.show();
        vellmar::CloseOnTerminationSignals(&window);
        return QApplication::exec();
    }
    vellmar::SweepPlots plots(table, name);
    bool ok = true;
    const auto save = [&](const std::optional<std::string>& target, const auto& draw) {
        if (!target) {
            return;
        }
        vellmar::ReplacedFile& file = outputs.At(*target);
        if (!draw(QFile::decodeName(file.TemporaryPath().c_str()))) {
            std::cerr << "vellmar-plot: cannot write " << *target << '\n';
            ok = false;
        } else {
            ok = Commit(file) && ok;
        }
    };
    save(options.png, [&](const QString& p) { return plots.SavePng(p); });
    save(options.pdf, [&](const QString& p) { return plots.SavePdf(p); });
    return ok ? ExitStatus::Done : ExitStatus::Failed;
}

//! The file the tables of --csv or --exit-csv go to for each result file.
std::vector<std::string> TableFiles(const std::string& target, const QStringList& paths) {
    if (target == "-" || paths.size() == 1) {
        return {target};
    }
    std::vector<std::string> files;
    for (const QString& path : paths) {
        files.push_back(
            QFile::encodeName(vellmar::PerResultFileName(QFile::decodeName(target.c_str()),
                                                         QFileInfo(path).fileName()))
                .toStdString());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    vellmar::RemoveTemporariesOnSignals();
    const Options options = Parse(args);
    if (!options.error.empty()) {
        std::cerr << "vellmar-plot: " << options.error << '\n' << kUsage << '\n';
        return ExitStatus::Usage;
    }
    if (options.help) {
        std::cout << kUsage << '\n' << kHelp;
        return ExitStatus::Done;
    }
    if (options.version) {
        std::cout << "vellmar-plot " << VELLMAR_VERSION << '\n';
        return ExitStatus::Done;
    }

    // A sweep's table is a plot of its own: alone, with pictures at most.
    bool sweepTable = false;
    for (const std::string& file : options.resultFiles) {
        sweepTable = sweepTable || vellmar::IsSweepTableFile(file);
    }
    if (sweepTable) {
        if (options.resultFiles.size() > 1) {
            std::cerr << "vellmar-plot: a sweep's table is plotted alone, without other files\n"
                      << kUsage << '\n';
            return ExitStatus::Usage;
        }
        if (options.csv || options.exitCsv) {
            std::cerr << "vellmar-plot: " << (options.csv ? "--csv" : "--exit-csv")
                      << " takes a result file; a sweep's table is CSV already\n"
                      << kUsage << '\n';
            return ExitStatus::Usage;
        }
        return PlotSweepTable(options, argc, argv);
    }

    const bool platformChosen = HasEnvironment("QT_QPA_PLATFORM");
    const bool display = HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
    if (!options.AnyOutput() &&
        (platformChosen ? qgetenv("QT_QPA_PLATFORM") == "offscreen" : !display)) {
        std::cerr << "vellmar-plot: no display to show the plots on; name an output with "
                     "--png, --pdf, --csv or --exit-csv\n"
                  << kUsage << '\n';
        return ExitStatus::Usage;
    }

    // The files first: a file that is no result file is reported without starting Qt.
    // A run summary (.json) goes with the result file before it.
    std::vector<vellmar::ResultData> results;
    std::vector<std::string> resultFiles;
    std::vector<std::string> summaryFiles;
    try {
        for (const std::string& file : options.resultFiles) {
            if (vellmar::IsSummaryPath(QFile::decodeName(file.c_str()))) {
                if (results.empty()) {
                    std::cerr << "vellmar-plot: " << file
                              << ": a summary goes with the result file named before it\n";
                    return ExitStatus::Usage;
                }
                summaryFiles.back() = file;
                continue;
            }
            results.push_back(vellmar::ReadResultFile(file));
            resultFiles.push_back(file);
            summaryFiles.emplace_back();
        }
    } catch (const vellmar::VellmarError& error) {
        std::cerr << "vellmar-plot: " << error.what() << '\n';
        return ExitStatus::Failed;
    }

    // Every output is checked before Qt starts and before any file is written.
    OutputFiles outputs;
    {
        std::vector<std::string> read = resultFiles;
        read.insert(read.end(), summaryFiles.begin(), summaryFiles.end());
        QStringList names;
        for (const std::string& file : resultFiles) {
            names << QFile::decodeName(file.c_str());
        }
        bool accepted = true;
        const auto add = [&](const char* option, const std::optional<std::string>& target) {
            if (!target || !accepted) {
                return;
            }
            for (const std::string& file : TableFiles(*target, names)) {
                accepted = accepted && outputs.Add(option, file, read);
            }
        };
        add("--csv", options.csv);
        add("--exit-csv", options.exitCsv);
        if (options.png) {
            accepted = accepted && outputs.Add("--png", *options.png, read);
        }
        if (options.pdf) {
            accepted = accepted && outputs.Add("--pdf", *options.pdf, read);
        }
        if (!accepted) {
            return ExitStatus::Failed;
        }
    }

    // Pictures need no screen: unless told otherwise, they are drawn offscreen whenever
    // only files are asked for, and always when there is no display.
    if (!platformChosen && (options.AnyOutput() || !display)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    auto guard = std::make_unique<vellmar::QtStartGuard>(
        "vellmar-plot",
        "Name an output with --png, --pdf, --csv or --exit-csv to work without "
        "a display.");
    QApplication application(argc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("vellmar-plot"));
    QStringList paths;
    for (const std::string& file : resultFiles) {
        paths << QFile::decodeName(file.c_str());
    }
    // Summaries named on the command line must be read; one lying beside a result file
    // that cannot be read is only reported.
    // A summary of another run than its result file's is left out, and said so; named on
    // the command line, it fails the run like one that cannot be read.
    const auto loadSummaries = [&](vellmar::ResultPlots& plots) {
        bool loaded = true;
        for (std::size_t i = 0; i < summaryFiles.size(); ++i) {
            const int index = static_cast<int>(i);
            const vellmar::SummaryLoad load =
                summaryFiles[i].empty()
                    ? plots.LoadSummaryBeside(index, paths[index])
                    : plots.LoadSummary(index, QFile::decodeName(summaryFiles[i].c_str()));
            if (!load.message.isEmpty()) {
                std::cerr << "vellmar-plot: " << load.message.toLocal8Bit().constData() << '\n';
                loaded = loaded && summaryFiles[i].empty();
            }
        }
        return loaded;
    };
    // Pictures and the window write numbers with the locale's decimal separator; the CSV
    // files always with a full stop.
    std::setlocale(LC_NUMERIC, "");
    const char separator = vellmar::LocaleDecimalSeparator();

    if (!options.AnyOutput()) {
        // The program's one window lives as long as this frame: closing it ends the event
        // loop and the frame, not the window's own life (a plot window opened from the main
        // window deletes itself on close, which a window on the stack must not).
        vellmar::PlotWindow window(nullptr, separator);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        for (std::size_t i = 0; i < results.size(); ++i) {
            window.AddResult(results[i],
                             QFileInfo(paths[static_cast<qsizetype>(i)]).absoluteFilePath());
        }
        for (std::size_t i = 0; i < summaryFiles.size(); ++i) {
            const int index = static_cast<int>(i);
            if (!summaryFiles[i].empty()) {
                const QString error =
                    window.Plots()
                        ->LoadSummary(index, QFile::decodeName(summaryFiles[i].c_str()))
                        .message;
                if (!error.isEmpty()) {
                    std::cerr << "vellmar-plot: " << error.toLocal8Bit().constData() << '\n';
                    return ExitStatus::Failed;
                }
            } else if (const QString note = window.Plots()->SummaryNote(index); !note.isEmpty()) {
                // The summary beside the result file, left out: the window notes it too.
                std::cerr << "vellmar-plot: " << note.toLocal8Bit().constData() << '\n';
            }
        }
        window.show();
        vellmar::CloseOnTerminationSignals(&window);
        return QApplication::exec();
    }

    bool ok = true;
    // One table per result file (see the help).
    const auto writeTables = [&](const std::string& target,
                                 std::string (*table)(const vellmar::ResultData&)) {
        if (results.size() == 1) {
            return WriteText(outputs, target, table(results.front()));
        }
        std::string together;
        bool written = true;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const QString name = QFileInfo(paths[static_cast<qsizetype>(i)]).fileName();
            if (target == "-") {
                if (i > 0) {
                    together += '\n';
                }
                together.append(name.toStdString()).append(1, '\n').append(table(results[i]));
            } else {
                const QString each =
                    vellmar::PerResultFileName(QFile::decodeName(target.c_str()), name);
                written =
                    WriteText(outputs, QFile::encodeName(each).toStdString(), table(results[i])) &&
                    written;
            }
        }
        return target == "-" ? WriteText(outputs, target, together) : written;
    };
    if (options.csv) {
        ok = writeTables(*options.csv, vellmar::StationTableCsv) && ok;
    }
    if (options.exitCsv) {
        ok = writeTables(*options.exitCsv, vellmar::ExitProfileCsv) && ok;
    }
    if (options.png || options.pdf) {
        vellmar::ResultPlots plots;
        plots.SetDecimalSeparator(separator);
        for (std::size_t i = 0; i < results.size(); ++i) {
            plots.AddResult(results[i], QFileInfo(paths[static_cast<qsizetype>(i)]).fileName());
        }
        ok = loadSummaries(plots) && ok;
        // Drawn into the temporaries, which end with the files' extensions, and put in place
        // when complete.
        const auto save = [&](const std::optional<std::string>& target, const auto& draw) {
            if (!target) {
                return;
            }
            vellmar::ReplacedFile& file = outputs.At(*target);
            if (!draw(QFile::decodeName(file.TemporaryPath().c_str()))) {
                std::cerr << "vellmar-plot: cannot write " << *target << '\n';
                ok = false;
            } else {
                ok = Commit(file) && ok;
            }
        };
        save(options.png, [&](const QString& path) { return plots.SavePng(path); });
        save(options.pdf, [&](const QString& path) { return plots.SavePdf(path); });
    }
    return ok ? ExitStatus::Done : ExitStatus::Failed;
}
