#include "inverse/Sensitivities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "app/CaseRunner.h"
#include "kernels/Error.h"
#include "laws/LawFromParameters.h"
#include "units/UnitError.h"

namespace vellmar {

namespace {

// The step. A central difference of a smooth y(x) with relative step h is off by O(h²)
// (its truncation), and each accurate solve is off by up to its relative tolerance tol,
// which the difference divides by 2h: the noise is O(tol / h). The sum is smallest near
// h = tol^(1/3). The solves run at tol = 1e-7, ten times tighter than they need to be for
// the digits a table shows, so that h = 4.6e-3 keeps both parts near 2e-5 — well below a
// hundredth of an elasticity of order one, with the solution's own error well clear of the
// difference (about 1e-2 of y between the two solves).
constexpr double kTolerance = SensitivityTolerance;

//! Kelvin of 0 ℃ [K]: temperatures are varied and compared as absolute temperatures.
constexpr double kZeroCelsius = 273.15;

//! One input: how to read it from a case and write it into one.
struct Variable {
    std::string name;
    Quantity quantity = Quantity::Dimensionless;
    std::string unit;
    bool temperature = false;  //!< varied in kelvin
    std::function<double(const Case&)> get;
    std::function<void(Case&, double)> set;
};

bool IsTemperature(InverseOutput output) {
    return OutputQuantity(output) == Quantity::Temperature;
}

//! The input variables of `c`: the case's own and its law's parameters.
std::vector<Variable> VariablesOf(const Case& c) {
    std::vector<Variable> variables;
    auto input = [&](InverseInput in) {
        variables.push_back({std::string(InputKey(in)), InputQuantity(in), "", !IsScaleInput(in),
                             [in](const Case& k) { return InputValue(k, in); },
                             [in](Case& k, double v) { k = WithInput(std::move(k), in, v); }});
    };
    input(InverseInput::TubeDiameter);
    input(InverseInput::TubeLength);
    input(InverseInput::FlowRate);
    input(InverseInput::WallTemperature);
    input(InverseInput::InletTemperature);
    // The thermal properties; the volumetric flow rate stays as it is, so that a flow given
    // by mass is a flow given by volume here.
    auto thermal = [&](const char* name, Quantity quantity, double ThermalInputs::*member) {
        variables.push_back({name, quantity, "", false,
                             [member](const Case& k) { return k.thermal.*member; },
                             [member](Case& k, double v) {
                                 k.thermal.*member = v;
                                 k.flow.massFlowRate.reset();
                             }});
    };
    thermal("density", Quantity::Density, &ThermalInputs::density);
    thermal("specific-heat", Quantity::SpecificHeat, &ThermalInputs::specificHeat);
    thermal("thermal-conductivity", Quantity::ThermalConductivity,
            &ThermalInputs::thermalConductivity);

    for (LawVariable& law : LawVariablesOf(c)) {
        variables.push_back({std::move(law.name), law.quantity, std::move(law.unit), false,
                             std::move(law.get), std::move(law.set)});
    }
    return variables;
}

//! ln of an output, in kelvin for a temperature.
double LogOf(InverseOutput output, double value) {
    return std::log(IsTemperature(output) ? value + kZeroCelsius : value);
}

double Largest(const SensitivityRow& row) {
    double largest = -1.0;
    for (double e : row.elasticity) {
        largest = std::max(largest, std::abs(e));
    }
    return largest;
}

}  // namespace

std::vector<LawVariable> LawVariablesOf(const Case& c) {
    std::vector<LawVariable> variables;
    const Material* material = c.material.material.get();
    if (material == nullptr || !material->law || material->law->Name() == "sutterby") {
        // The Sutterby law of the five fields, which the run takes its law from.
        struct Field {
            const char* name;
            const char* unit;
            Quantity quantity;
            double SutterbyFields::*member;
        };
        const Field fields[] = {
            {"eta0", "gf.s/cm2", Quantity::Viscosity, &SutterbyFields::eta0},
            {"A", "-", Quantity::Dimensionless, &SutterbyFields::a},
            {"B", "s", Quantity::Time, &SutterbyFields::b},
            {"AA", "K", Quantity::Dimensionless, &SutterbyFields::aa},
            {"BB", "-", Quantity::Dimensionless, &SutterbyFields::bb},
        };
        for (const Field& f : fields) {
            const auto member = f.member;
            variables.push_back({f.name, f.unit, f.quantity,
                                 [member](const Case& k) { return k.material.fields.*member; },
                                 [member](Case& k, double v) { k.material.fields.*member = v; }});
        }
        return variables;
    }
    // A material's own law: each parameter varied in a copy of the material.
    const std::vector<LawParameter> parameters = material->law->Parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        variables.push_back(
            {parameters[i].name, parameters[i].unit, Quantity::Dimensionless,
             [i](const Case& k) { return k.material.material->law->Parameters()[i].value; },
             [i](Case& k, double v) {
                 std::vector<LawParameter> changed = k.material.material->law->Parameters();
                 changed[i].value = v;
                 auto copy = std::make_shared<Material>(*k.material.material);
                 copy->law = LawFromParameters(copy->law->Name(), changed);
                 k.material.material = std::move(copy);
             }});
    }
    return variables;
}

std::vector<OutputValue> SensitivitySolve(
    Case c, std::span<const InverseOutput> outputs,
    const std::function<bool(const AccurateProgress&)>& progress) {
    c.solution.kind = SolutionKind::Accurate;
    c.solution.tolerance = SensitivityTolerance;
    CaseRunOptions options;
    options.progress = progress;
    const CaseResult result = RunCase(c, options);
    std::vector<OutputValue> values;
    for (InverseOutput output : outputs) {
        values.push_back(OutputOf(result, output));
    }
    return values;
}

std::vector<InverseOutput> SensitivityOutputs() {
    return {InverseOutput::PressureDrop,           InverseOutput::ExitBulkTemperature,
            InverseOutput::LargestMeltTemperature, InverseOutput::OutletWallShearRate,
            InverseOutput::OutletWallShearStress,  InverseOutput::ShortestResidenceTime};
}

SensitivityTable Sensitivities(const Case& c,
                               const std::function<bool(const AccurateProgress&)>& progress) {
    if (IsMoreThanOneTube(c.sections)) {
        // The headline's design quantities, and the tube's one length, bore and wall among
        // the inputs, are those of a single tube.
        throw CaseRejected(
            "The sensitivities are those of one straight tube with one wall "
            "temperature; a flow path of " +
            std::to_string(c.sections.size()) + " sections gives its numbers per section");
    }
    SensitivityTable table;
    table.outputs = SensitivityOutputs();
    table.tolerance = kTolerance;
    table.step = std::cbrt(kTolerance);
    const double h = table.step;
    table.baseline = SensitivitySolve(c, table.outputs, progress);
    table.solves = 1;
    for (const Variable& variable : VariablesOf(c)) {
        SensitivityRow row;
        row.name = variable.name;
        row.quantity = variable.quantity;
        row.unit = variable.unit;
        row.value = variable.get(c);
        // x± = x0 e^(±h), so that ln x+ − ln x− = 2h exactly.
        const double x0 = variable.temperature ? row.value + kZeroCelsius : row.value;
        if (!(x0 != 0.0) || !std::isfinite(x0)) {
            row.skipped = "its value is 0, which no percent change moves";
            table.rows.push_back(std::move(row));
            continue;
        }
        std::vector<OutputValue> sides[2];
        try {
            for (int side = 0; side < 2; ++side) {
                const double x = x0 * std::exp(side == 0 ? h : -h);
                Case varied = c;
                variable.set(varied, variable.temperature ? x - kZeroCelsius : x);
                ++table.solves;
                sides[side] = SensitivitySolve(std::move(varied), table.outputs, progress);
            }
        } catch (const CaseRejected& e) {
            row.skipped = std::string("the varied case is refused: ") + e.what();
        } catch (const ComputationError& e) {
            row.skipped = std::string("the varied case does not solve: ") + e.what();
        } catch (const UnitError& e) {
            row.skipped = std::string("the varied case is refused: ") + e.what();
        }
        if (row.skipped.empty()) {
            for (std::size_t k = 0; k < table.outputs.size(); ++k) {
                const InverseOutput output = table.outputs[k];
                const OutputValue& up = sides[0][k];
                const OutputValue& down = sides[1][k];
                row.elasticity.push_back((LogOf(output, up.value) - LogOf(output, down.value)) /
                                         (2.0 * h));
                const double shift = IsTemperature(output) ? kZeroCelsius : 0.0;
                row.elasticityError.push_back((up.error / std::abs(up.value + shift) +
                                               down.error / std::abs(down.value + shift)) /
                                              (2.0 * h));
            }
        }
        table.rows.push_back(std::move(row));
    }
    std::stable_sort(
        table.rows.begin(), table.rows.end(),
        [](const SensitivityRow& l, const SensitivityRow& r) { return Largest(l) > Largest(r); });
    return table;
}

}  // namespace vellmar
