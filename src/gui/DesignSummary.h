#pragma once
// The JSON summary of a run (vellmar-run --summary FILE), as far as the plot window shows
// it: the design numbers of the run and, per output station, the wall shear stress, the
// largest temperature and the wall heat flux, and the residence-time distribution F(t).
// Units are the result file's: cm, s, gf, cal, ℃. A number may be absent or null in the
// file; it is then absent here too, never zero.

#include <QMap>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vellmar {

struct DesignSummary {
    using Number = std::optional<double>;

    struct Station {
        Number Z;                //!< axial position [cm]
        Number PressureDrop;     //!< [gf/cm²]
        Number BulkTemperature;  //!< flow-weighted mean [℃]
        Number WallShearStress;  //!< [gf/cm²]
        Number WallShearRate;    //!< [1/s]
        Number MaxTemperature;   //!< largest over the cross-section [℃]
        Number MaxTemperatureR;  //!< its radius [cm]
        Number WallHeatFlux;     //!< into the fluid [cal/(cm²·s)]
        Number WallHeat;         //!< entered through the wall since the inlet [cal/s]
        Number Dissipation;      //!< viscous heating since the inlet [cal/s]
    };

    struct Design {
        Number MaxTemperature;      //!< [℃]
        Number MaxTemperatureZ;     //!< [cm]
        Number MaxTemperatureR;     //!< [cm]
        Number EnergyBalanceError;  //!< relative closure error of the mixing-cup balance [-]
        //! Relative closure error of the model's own energy equation: the mixing-cup
        //! balance with the profile-reshaping heat among the sources [-]
        Number ModelEnergyBalanceError;
        //! Enthalpy flux the reshaping of the velocity profile along the tube carries,
        //! which the mixing-cup balance leaves out [cal/s]
        Number ProfileReshapingHeat;
        Number MinResidenceTime;   //!< on the axis [s]
        Number MeanResidenceTime;  //!< flow-weighted [s]
        //! F(t): the fraction of the outlet flow that has stayed at most t; pairs of t [s]
        //! and F [-] in the file's order.
        std::vector<std::pair<double, double>> ResidenceTimeDistribution;
        Number Reynolds;  //!< [-]
        Number Peclet;    //!< [-]
        Number Graetz;    //!< [-]
        Number Brinkman;  //!< [-]
        Number Nahme;     //!< Nahme–Griffith number [-]
    };

    QString Solution;  //!< "standard" or "accurate"
    //! The run's numeric inputs by key ("tube_diameter" [cm], "layers" [-], ...), in the
    //! result file's units; a key whose value is no number is left out.
    QMap<QString, double> Inputs;
    //! The viscosity law that produced the run and its parameters by name, in the result
    //! file's units; empty for a summary without a "law".
    QString LawName;
    QMap<QString, double> LawParameters;
    //! Whether the summary holds stations or design numbers at all: a summary written
    //! before they were computed has only its inputs and exit.
    bool HasDesign = false;
    std::vector<Station> Stations;
    Design Run;
};

//! Reads the summary at `path`. A file that cannot be read or is no JSON summary gives
//! nothing and `error` says why, naming the file ("run.json: not JSON: ... at offset 12").
std::optional<DesignSummary> ReadRunSummary(const QString& path, QString* error);

//! Parses a summary's bytes; `name` names the file in the error.
std::optional<DesignSummary> ParseRunSummary(const QByteArray& bytes, const QString& name,
                                             QString* error);

//! Where the summary of the result file at `resultPath` lies if it is at hand: beside it,
//! with the same name up to the last extension and the extension .json ("runs/a.txt"
//! gives "runs/a.json").
QString SummaryPathFor(const QString& resultPath);

//! Whether `path` names a summary rather than a result file: its extension is .json.
bool IsSummaryPath(const QString& path);

}  // namespace vellmar
