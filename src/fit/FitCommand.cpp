/*
 * Carries a viscometer data file or a material's law through a least-squares fit to a printed
 * report and, on request, a material file and a picture. RunFitCommand parses the arguments, opens
 * temporaries for the outputs, gathers the points, then either fits the Sutterby law itself or
 * hands over to RunLawFit. Both paths end in FinishFitFiles, which puts the outputs in place, so
 * the material text has to be written and synced before that call. Failures caught on the way
 * become a message on err and an exit code, and the two ReplacedFile objects owned by
 * RunFitCommand remove their temporaries on an early return.
 */
#include "fit/FitCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "files/OutputFile.h"
#include "fit/FitReport.h"
#include "fit/FittedLawFile.h"
#include "fit/FlowData.h"
#include "fit/LawFit.h"
#include "fit/LawFitReport.h"
#include "fit/SutterbyFit.h"
#include "fit/Window.h"
#include "laws/Units.h"
#include "material/MaterialFile.h"

namespace vellmar {

namespace {

// A plain struct outside the VellmarError family: RunFitCommand catches it around the parsing
// alone, adds the hint about --help and returns kFitUsage.
struct UsageError {
    std::string message;
};

// An empty optional means the option was not given. Unless help or version is set, ParseOptions
// returns with exactly one of data and from filled, and OverwrittenFile and RunLawFit dereference
// them on that strength.
struct Options {
    std::optional<std::string> data;
    std::optional<std::string> from;
    std::optional<ValueRange> temperatureRange;  // [℃]
    std::optional<ValueRange> shearRateRange;    // [1/s]
    std::optional<double> referenceTemperature;  // [℃]
    std::optional<std::string> output;
    std::optional<std::string> plot;
    std::string law = "sutterby";         // a name of FittableLaws() or "auto"
    std::map<std::string, double> fixed;  // --fix NAME=VALUE, in the law's units (cgs)
    bool help = false;
    bool version = false;
};

// The whole text has to be one finite number. std::from_chars ignores the locale and skips no
// leading blanks; it stops at the first character it cannot use, so "12abc" fails on the end
// pointer, and it accepts "inf" and "nan", which isfinite then turns away.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto parsed = std::from_chars(first, last, value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

ValueRange ParseRange(const std::string& option, const std::string& text) {
    const std::size_t colon = text.find(':');
    // Without a colon, substr(0, npos) takes the whole text and the high end stays empty, so "200"
    // is refused below. "200:280" gives 200 and 280; "1:2:3" is refused because "2:3" is not a
    // number.
    const auto low = ParseNumber(text.substr(0, colon));
    const auto high =
        colon == std::string::npos ? std::nullopt : ParseNumber(text.substr(colon + 1));
    if (!low || !high) {
        throw UsageError{option + " \"" + text + "\" is not LOW:HIGH, e.g. " + option +
                         (option == "--temperature-range" ? " 200:280" : " 1:10000")};
    }
    // Equal ends are refused too, so a range has a width above zero. Callers rely on the order:
    // they check the low end alone against a physical limit.
    if (!(*high > *low)) {
        throw UsageError{option + " \"" + text + "\": the high end must be above the low end"};
    }
    return {*low, *high};
}

// Walks the arguments once, accepting "--name value" and "--name=value". A repeated option
// replaces its earlier value, while a second data file is an error. Rules that involve several
// options wait until the loop is done, so the order of the arguments does not matter to them.
Options ParseOptions(std::span<const std::string> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the "=value" part is cut off it further down.
        std::string argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        // rfind with position 0 tests the prefix alone. Whatever does not begin with two dashes
        // counts as the data file, and so does a bare "--".
        if (argument.rfind("--", 0) != 0 || argument == "--") {
            if (options.data) {
                throw UsageError{"more than one data file: \"" + *options.data + "\" and \"" +
                                 argument + "\""};
            }
            options.data = argument;
            continue;
        }
        std::string value;
        const std::size_t equals = argument.find('=');
        // The split is at the first equals sign, so "--fix=D2=373.15" leaves "D2=373.15" as the
        // value, to be split again under --fix.
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
        } else if (i + 1 < arguments.size()) {
            // Stepping i here keeps the loop from reading the value again as an argument. The
            // value is taken whatever it begins with, so a window such as -20:40 can be given as a
            // separate word.
            value = arguments[++i];
        } else {
            throw UsageError{argument + " needs a value"};
        }
        if (argument == "--law") {
            const auto& laws = FittableLaws();
            // "auto" is tested apart from the list because it asks for a comparison of laws and is
            // not the name of one.
            if (value != "auto" && std::find(laws.begin(), laws.end(), value) == laws.end()) {
                std::string names;
                for (const std::string& law : laws) {
                    names += (names.empty() ? "" : ", ") + law;
                }
                throw UsageError{"--law " + value + ": the laws are " + names + ", or auto"};
            }
            options.law = value;
        } else if (argument == "--fix") {
            const std::size_t at = value.find('=');
            const auto number =
                at == std::string::npos ? std::nullopt : ParseNumber(value.substr(at + 1));
            // A position of 0 means an empty name, as in "=5". The name itself is not checked
            // against a law here, since --law may still follow.
            if (!number || at == 0) {
                throw UsageError{"--fix \"" + value + "\" is not NAME=VALUE, e.g. --fix D2=373.15"};
            }
            // Assignment through the map's index lets a later --fix of the same name win: D2=370
            // followed by D2=373.15 holds D2 at 373.15.
            options.fixed[value.substr(0, at)] = *number;
        } else if (argument == "--from") {
            options.from = value;
        } else if (argument == "--temperature-range") {
            const ValueRange range = ParseRange(argument, value);
            // Testing the low end covers the whole range, as ParseRange has made sure that the
            // high end lies above it. The limit itself is excluded.
            if (!(range.low > -units::kZeroCelsius)) {
                throw UsageError{argument + " \"" + value + "\": below absolute zero"};
            }
            options.temperatureRange = range;
        } else if (argument == "--shear-rate-range") {
            const ValueRange range = ParseRange(argument, value);
            if (!(range.low > 0.0)) {
                throw UsageError{argument + " \"" + value + "\": shear rates must be positive"};
            }
            options.shearRateRange = range;
        } else if (argument == "--reference-temperature") {
            const auto t = ParseNumber(value);
            if (!t || !(*t > -units::kZeroCelsius)) {
                throw UsageError{argument + " \"" + value + "\" is not a temperature in degC"};
            }
            options.referenceTemperature = t;
        } else if (argument == "--output") {
            options.output = value;
        } else if (argument == "--plot") {
            // Checked while parsing, so that an unsupported suffix is reported before the data is
            // read and fitted.
            if (!PictureFormatOf(value)) {
                throw UsageError{"--plot " + value +
                                 ": name the picture's format by its suffix: .png, .jpg (or "
                                 ".jpeg), .bmp or .pdf"};
            }
            options.plot = value;
        } else {
            throw UsageError{"unknown option " + argument};
        }
    }
    // Returns ahead of the checks on the input, so that --help works without a data file. The loop
    // has already run to its end, so a malformed option beside --help is still reported.
    if (options.help || options.version) {
        return options;
    }
    if (options.data && options.from) {
        throw UsageError{"give a data file or --from MATERIAL.toml, not both"};
    }
    if (!options.data && !options.from) {
        throw UsageError{"no data: give a data file or --from MATERIAL.toml"};
    }
    // The window serves to sample a material's law; points from a data file are not cut to it, so
    // the options are refused rather than ignored.
    if (options.data && (options.temperatureRange || options.shearRateRange)) {
        throw UsageError{"--temperature-range and --shear-rate-range go with --from"};
    }
    return options;
}

//! The refusal of an output that is the file read or the other output, or nothing.
std::optional<std::string> OverwrittenFile(const Options& options) {
    // Needs data or from to be set, which ParseOptions ensures unless help or version was asked
    // for; the caller therefore handles those two first.
    const std::string& input = options.data ? *options.data : *options.from;
    const char* inputKind = options.data ? "the data file" : "the material file";
    for (const auto& [option, path] :
         {std::pair{"--output", &options.output}, std::pair{"--plot", &options.plot}}) {
        // SameFile compares the files rather than the spellings, so "./a.csv" is caught as an
        // output when "a.csv" is the input, and so is a link to it.
        if (*path && SameFile(**path, input)) {
            return std::string(option) + " " + **path + ": it is " + inputKind;
        }
    }
    if (options.output && options.plot && SameFile(*options.plot, *options.output)) {
        return "--plot " + *options.plot + ": it is also the --output file";
    }
    return std::nullopt;
}

//! `text` with every `from` replaced by `to`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty `from` would match at every position and never finish, so it leaves the text as it
    // is. The search resumes after the inserted text, so a `to` that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Six significant digits at most, without trailing zeros: 280.0 becomes "280" and 1000000 becomes
// "1e+06". Meant for descriptions people read, not for values to be read back.
std::string Text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Fits one law or, for "auto", all of them, prints the report, and writes the material
// (with its covariance and the data's ranges) and the plot of the law fitted or
// recommended.
//! Draws `plot` (when --plot asks for it) into its file's temporary, so that its messages
//! name the file, then puts the material file and the picture in place, each saying so.
void FinishFitFiles(const Options& options, const std::function<FlowCurvePlot()>& plot,
                    const PlotWriter& plotWriter, ReplacedFile& materialFile,
                    ReplacedFile& plotFile, std::ostream& out) {
    // The picture is drawn before either Commit, so a drawing that fails leaves both targets as
    // they were. `plot` is called here alone, so its curves are not computed when no picture is
    // wanted.
    if (options.plot) {
        try {
            plotWriter(plot(), plotFile.TemporaryPath());
        } catch (const FileError& error) {
            // The writer knows only the temporary's path, so its message may name a file the user
            // never asked for; that path is swapped for the one given to --plot.
            throw FileError(ReplaceAll(error.what(), plotFile.TemporaryPath(), *options.plot));
        }
    }
    if (options.output) {
        materialFile.Commit();
        out << "Wrote " << *options.output << "\n";
    }
    if (options.plot) {
        plotFile.Commit();
        out << "Wrote " << *options.plot << "\n";
    }
}

// Fits through FitLaw or FitAllLaws and returns the exit code. The caller has already opened the
// temporaries that the options ask for and keeps owning them, so a return before FinishFitFiles
// leaves the targets untouched.
int RunLawFit(const Options& options, const std::vector<FlowPoint>& points, const FitSource& source,
              std::ostream& out, std::ostream& err, ReplacedFile& materialFile,
              ReplacedFile& plotFile, const PlotWriter& plotWriter) {
    const std::string where = (options.data ? *options.data : *options.from) + ": ";
    LawFitResult fit;
    try {
        if (options.law == "auto") {
            std::vector<std::string> failures;
            const std::vector<LawFitResult> fits = FitAllLaws(points, options.fixed, &failures);
            // A fixed name that no compared law has is a usage error, found before the comparison
            // is printed so that out does not show a result that disregards it.
            if (const auto unused = UnusedFixedName(fits, options.fixed)) {
                err << "vellmar-fit: --fix " << *unused << ": no law compared has it\n";
                return kFitUsage;
            }
            out << LawComparisonText(fits, failures) << "\n";
            // Has to come before front(), which is undefined on an empty vector. The comparison is
            // printed first, so the failures handed to it come ahead of this message.
            if (fits.empty()) {
                err << "vellmar-fit: " << where << "no law could be fitted to the data\n";
                return kFitBadInput;
            }
            fit = fits.front();
        } else {
            fit = FitLaw(options.law, points, options.fixed);
        }
    } catch (const DataError& error) {
        err << "vellmar-fit: " << where << error.what() << "\n";
        return kFitBadInput;
    } catch (const ComputationError& error) {
        err << "vellmar-fit: " << where << error.what() << "\n";
        return kFitComputation;
    }
    // Printed before the files are finished: if a file then fails, the report has still been given
    // and only the exit code becomes kFitFileError.
    out << LawFitReportText(fit, points, source);
    try {
        if (options.output) {
            std::string text;
            try {
                text = FittedLawFileText(fit, points, source, *options.output);
            } catch (const ComputationError& error) {
                // Caught inside the outer try so that a failed computation returns
                // kFitComputation; the outer handler would report it as a file error.
                err << "vellmar-fit: " << error.what() << "\n";
                return kFitComputation;
            }
            materialFile.Write(text);
            // Forces the material's bytes to the disk now, so that a full disk shows up before the
            // picture is drawn and before any target is replaced.
            materialFile.Sync();
        }
        FinishFitFiles(
            options,
            [&] {
                // The captures by reference hold because FinishFitFiles calls this before it
                // returns. The last argument tells points sampled from a law ("law") from measured
                // ones ("data").
                return MakeFlowCurvePlot(*fit.fitted, points, fit.law + " fit to " + source.what,
                                         source.window ? "law" : "data");
            },
            plotWriter, materialFile, plotFile, out);
    } catch (const VellmarError& error) {
        err << "vellmar-fit: " << error.what() << "\n";
        return kFitFileError;
    }
    return kFitDone;
}

}  // namespace

// The law names and picture suffixes are literal text, while ParseOptions asks FittableLaws() and
// PictureFormatOf; a change there has to be repeated here by hand.
std::string FitUsage() {
    return "Usage: vellmar-fit DATA.csv [--law NAME|auto] [--fix NAME=VALUE]...\n"
           "                   [--reference-temperature T]\n"
           "                   [--output MATERIAL.toml] [--plot FIT.png]\n"
           "       vellmar-fit --from MATERIAL.toml [--temperature-range LO:HI]\n"
           "                   [--shear-rate-range LO:HI] [--reference-temperature T]\n"
           "                   [--output SUTTERBY.toml] [--plot FIT.png]\n"
           "\n"
           "Fits the Sutterby law by least squares on ln(viscosity) to viscometer data, or to\n"
           "another law over a processing window, and prints the parameters with their 95 %\n"
           "intervals, their correlations and the deviation of the fit.\n"
           "\n"
           "  DATA.csv                     header with units, e.g. temperature [degC],shear "
           "rate [1/s],viscosity [Pa.s]\n"
           "  --from MATERIAL.toml         fit to this material's law over the window\n"
           "  --temperature-range LO:HI    window temperatures [degC] (default: the file's "
           "[range])\n"
           "  --shear-rate-range LO:HI     window shear rates [1/s] (default: the file's "
           "[range])\n"
           "  --reference-temperature T    aT = 1 at T [degC] (default: the middle of the "
           "data)\n"
           "  --output MATERIAL.toml       write the fitted Sutterby material (cgs units)\n"
           "  --plot FIT.png               draw the flow curves, data and fit (.png, .jpg,\n"
           "                               .bmp or .pdf, as the suffix names)\n"
           "  --law NAME                   the law to fit: sutterby (the default), cross-wlf,\n"
           "                               cross-arrhenius, carreau-yasuda-arrhenius,\n"
           "                               carreau-yasuda-wlf, power-law-exponential,\n"
           "                               power-law-arrhenius; auto fits each, compares them\n"
           "                               by AICc and recommends one\n"
           "  --fix NAME=VALUE             hold a parameter at VALUE, in the units the report\n"
           "                               and the material file show (cgs; K for\n"
           "                               temperatures), e.g. --fix D2=373.15\n"
           "  A fourth data column \"uncertainty [%]\" (or [-], or a viscosity unit) weighs\n"
           "  each point by its stated uncertainty.\n"
           "  --help, --version\n";
}

// Returns the exit code: kFitUsage for wrong arguments, kFitBadInput for unusable data or
// material, kFitComputation for a failed calculation, kFitFileError for an output, kFitDone
// otherwise. An empty `plotWriter` is allowed and only rules out --plot.
int RunFitCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                  const PlotWriter& plotWriter) {
    Options options;
    try {
        options = ParseOptions(arguments);
        if (options.plot && !plotWriter) {
            throw UsageError{"--plot: this build of vellmar-fit cannot draw plots"};
        }
    } catch (const UsageError& error) {
        err << "vellmar-fit: " << error.message << "\n"
            << "Try 'vellmar-fit --help' for more information.\n";
        return kFitUsage;
    }
    if (options.help) {
        out << FitUsage();
        return kFitDone;
    }
    if (options.version) {
        out << "vellmar-fit " << VELLMAR_VERSION << "\n";
        return kFitDone;
    }

    // The outputs are checked before anything is read or written: an output that would
    // replace the file read or the other output, or one that cannot be written (a missing
    // directory, a FIFO that would block), ends the command at once. Both files are
    // replaced whole, and only once both are complete.
    if (const std::optional<std::string> message = OverwrittenFile(options)) {
        err << "vellmar-fit: " << *message << "\n";
        return kFitFileError;
    }
    // Declared outside the try blocks so that they live until the command returns. On a return
    // without Commit their destructors remove the temporaries.
    ReplacedFile materialFile;
    ReplacedFile plotFile;
    try {
        if (options.output) {
            materialFile.Open(*options.output);
        }
        if (options.plot) {
            plotFile.Open(*options.plot);
        }
    } catch (const OutputFileError& error) {
        err << "vellmar-fit: " << error.what() << "\n";
        return kFitFileError;
    }

    std::string where;  // prefixes the messages about the data as a whole
    SutterbyFitResult fit;
    FitSource source;
    Material fitted;
    try {
        std::vector<FlowPoint> points;
        if (options.data) {
            where = *options.data + ": ";
            points = ReadFlowData(*options.data);
            // The flag marks whether the points come from a window over a law; here they are
            // measured.
            source = {*options.data, false};
            fitted.name = "Sutterby fit to " + *options.data;
        } else {
            // Read before `where` is set: the MaterialError handler prints its message without
            // that prefix.
            const Material material = ReadMaterialFile(*options.from);
            where = *options.from + ": ";
            FitWindow window;
            // Each range is chosen by itself: with only --temperature-range 200:280 given, the
            // temperatures come from the option and the shear rates from the file.
            const auto temperatures =
                options.temperatureRange ? options.temperatureRange : material.temperatureRange;
            const auto rates =
                options.shearRateRange ? options.shearRateRange : material.shearRateRange;
            if (!temperatures || !rates) {
                err << "vellmar-fit: " << *options.from
                    << " has no [range]: give --temperature-range and --shear-rate-range\n";
                return kFitUsage;
            }
            window.temperature = *temperatures;
            window.shearRate = *rates;
            points = SampleWindow(*material.law, window);
            source = {"the " + material.law->Name() + " law of " + *options.from + " over " +
                          Text(window.temperature.low) + " to " + Text(window.temperature.high) +
                          " degC and " + Text(window.shearRate.low) + " to " +
                          Text(window.shearRate.high) + " 1/s",
                      true};
            fitted.name =
                (material.name.empty() ? *options.from : material.name) + ", Sutterby fit";
        }
        // Weighted data, fixed parameters and the other laws take the general fit; the
        // Sutterby fit of unweighted data keeps its own report.
        if (NeedsLawFit(options.law, options.fixed, points)) {
            if (options.referenceTemperature) {
                err << "vellmar-fit: --reference-temperature goes with the Sutterby fit alone; "
                       "the other laws refer their shift to the middle of the data\n";
                return kFitUsage;
            }
            return RunLawFit(options, points, source, out, err, materialFile, plotFile, plotWriter);
        }
        // An empty reference temperature is passed on as it is, leaving the choice to the fit; the
        // usage text gives the middle of the data as the default.
        fit = FitSutterby(points, options.referenceTemperature);
    } catch (const MaterialError& error) {
        err << "vellmar-fit: " << error.what() << "\n";
        return kFitBadInput;
    } catch (const DataError& error) {
        const std::string message = error.what();
        // Messages about a row already start with the file; those about the set do not.
        const std::string file = where.substr(0, where.size() - 1);  // "FILE:"
        // With `where` = "r.csv: ", `file` is "r.csv:". A message that begins "r.csv:3:" is
        // printed as it stands, while one about the whole set gets "r.csv: " in front.
        err << "vellmar-fit: " << (message.rfind(file, 0) == 0 ? "" : where) << message << "\n";
        return kFitBadInput;
    } catch (const ComputationError& error) {
        err << "vellmar-fit: " << where << error.what() << "\n";
        return kFitComputation;
    }

    out << FitReportText(fit, source);
    try {
        if (options.output) {
            fitted.file = *options.output;
            fitted.source = "vellmar-fit";
            // A copy of its own for the material, since fit.law is still needed for the summary
            // comment and the plot.
            fitted.law = fit.law.Clone();
            // The starting values give way to the first point; gmax can begin at 0 because shear
            // rates are taken to be positive. Points at 200, 240 and 280 give the range 200 to
            // 280. For a window, the range written is therefore that of the sampled points.
            double tmin = INFINITY, tmax = -INFINITY, gmin = INFINITY, gmax = 0.0;
            for (const PointDeviation& p : fit.points) {
                tmin = std::min(tmin, p.point.temperature);
                tmax = std::max(tmax, p.point.temperature);
                gmin = std::min(gmin, p.point.shearRate);
                gmax = std::max(gmax, p.point.shearRate);
            }
            fitted.temperatureRange = ValueRange{tmin, tmax};
            fitted.shearRateRange = ValueRange{gmin, gmax};
            // The material goes into the temporary only; the target changes at the Commit in
            // FinishFitFiles, after the picture has been drawn.
            materialFile.Write(MaterialFileText(fitted, FitSummaryComment(fit, source)));
            materialFile.Sync();
        }
        FinishFitFiles(
            options,
            [&] {
                return MakeFlowCurvePlot(fit, "Sutterby fit to " + source.what,
                                         source.window ? "law" : "data");
            },
            plotWriter, materialFile, plotFile, out);
    } catch (const VellmarError& error) {
        err << "vellmar-fit: " << error.what() << "\n";
        return kFitFileError;
    }
    return kFitDone;
}

}  // namespace vellmar
