/*
 * Works out file names for exports from their extensions alone, without looking at the disk.
 * CheckExportName and KindOfFile look extensions up in the same table, so a kind added there is
 * both recognised in typed names and given its wording for questions.
 */
#include "gui/ExportNames.h"

#include <QFileInfo>
#include <QStringList>

namespace vellmar {

namespace {

struct Kind {
    const char* suffix;
    const char* name;
};

// Extensions of pictures, documents and tables that a user may type for an export.
constexpr Kind kKnownKinds[] = {
    {"png", "PNG picture"},    {"jpg", "JPEG picture"},        {"jpeg", "JPEG picture"},
    {"bmp", "BMP picture"},    {"gif", "GIF picture"},         {"tif", "TIFF picture"},
    {"tiff", "TIFF picture"},  {"webp", "WebP picture"},       {"svg", "SVG drawing"},
    {"eps", "EPS drawing"},    {"ps", "PostScript document"},  {"pdf", "PDF document"},
    {"ppm", "PPM picture"},    {"xpm", "XPM picture"},         {"ico", "icon"},
    {"csv", "CSV table"},      {"tsv", "tab-separated table"}, {"txt", "text file"},
    {"xls", "Excel workbook"}, {"xlsx", "Excel workbook"},     {"ods", "OpenDocument spreadsheet"},
};

// Ignores case and returns a pointer into the constant table, or null for an unknown or empty
// extension.
const Kind* FindKind(const QString& suffix) {
    for (const Kind& kind : kKnownKinds) {
        if (suffix.compare(QLatin1String(kind.suffix), Qt::CaseInsensitive) == 0) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace

ExportName CheckExportName(const QString& typed, const QString& suffix) {
    ExportName name;
    const QFileInfo info(typed);
    // The last extension only: "plots.2024.png" is a PNG picture.
    const QString typedSuffix = info.suffix();
    // Has to come before the table lookup: "png" is in the table itself, so a correct name would
    // otherwise be reported as another kind.
    if (typedSuffix.compare(suffix, Qt::CaseInsensitive) == 0) {
        name.path = typed;
        return name;
    }
    if (FindKind(typedSuffix) != nullptr) {
        name.verdict = ExportName::Verdict::OtherKind;
        name.typedSuffix = typedSuffix;
        // Only the extension is cut and the dot stays: "a.jpg" leaves "a.", which becomes "a.png".
        name.path = typed.left(typed.size() - typedSuffix.size()) + suffix;
        return name;
    }
    name.verdict = ExportName::Verdict::SuffixAdded;
    // A name ending in a full stop ("plots.") gets no second one.
    name.path =
        typed.endsWith(QLatin1Char('.')) ? typed + suffix : typed + QLatin1Char('.') + suffix;
    return name;
}

// An extension outside the table is put in capitals: "dat" gives "DAT file".
QString KindOfFile(const QString& suffix) {
    const Kind* kind = FindKind(suffix);
    return kind != nullptr ? QString::fromLatin1(kind->name) : suffix.toUpper() + " file";
}

QString PerResultFileName(const QString& path, const QString& resultName) {
    if (path == QLatin1String("-")) {
        return path;
    }
    // Drops only the last extension, so "b.v2.txt" saved under "out.csv" gives "out-b.v2.csv". A
    // `path` without an extension gets none: "out" gives "out-b.v2".
    const QString stem = QFileInfo(resultName).completeBaseName();
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QLatin1Char('-') + stem + (suffix.isEmpty() ? QString() : '.' + suffix);
}

}  // namespace vellmar
