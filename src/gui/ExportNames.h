#pragma once
// The names under which the plot window saves its exports: the kind of file goes by its
// extension, so a name typed without one gets the right one, and a name with the extension
// of another kind of file is not silently given data of the wrong kind.

#include <QString>

namespace vellmar {

struct ExportName {
    enum class Verdict {
        AsTyped,      //!< the name has the export's extension (in any case)
        SuffixAdded,  //!< the name had no extension of a known kind: `path` has the right one
        OtherKind,    //!< the name has the extension of another kind of file (`typedSuffix`);
                      //!< `path` has the right one instead, to be offered to the user
    };
    Verdict verdict = Verdict::AsTyped;
    QString path;
    QString typedSuffix;
};

//! What becomes of `typed` for an export whose files end in `suffix` (without the dot:
//! "png", "pdf", "csv"). An extension counts as one of a known kind of picture, document
//! or table ("jpg", "svg", "xlsx", ...); "run.v2" has none and becomes "run.v2.png".
ExportName CheckExportName(const QString& typed, const QString& suffix);

//! What a file with extension `suffix` holds, for questions: "JPEG picture", "PDF
//! document", "CSV table"; the extension in capitals for other known kinds.
QString KindOfFile(const QString& suffix);

//! The name of the table of result file `resultName` among several saved under `path`:
//! the result file's name without its extension goes before `path`'s extension
//! ("stations.csv" and "b.txt" give "stations-b.csv"; "-" for standard output stays).
QString PerResultFileName(const QString& path, const QString& resultName);

}  // namespace vellmar
