/*
 * Builds a law by consuming its parameters: ParameterSet holds them by name, the branch chosen by
 * the law's name takes out what it needs, and whatever remains at the end is an error. A name with
 * a slash is split into a curve, built by TakeCurve, and a shift kind, checked against what
 * TakeShift finds. A name without one must be one of the four fixed laws.
 */
#include "laws/LawFromParameters.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernels/Error.h"
#include "laws/CarreauYasudaLaw.h"
#include "laws/CrossWlfLaw.h"
#include "laws/FlowCurve.h"
#include "laws/PowerLaw.h"
#include "laws/ShiftedLaw.h"
#include "laws/SutterbyLaw.h"
#include "laws/TemperatureShift.h"

namespace vellmar {

namespace {

constexpr std::string_view kShiftPrefix = "shift.";

// The parameters of one law by name, each taken once: what is left over after the law has
// taken its own is an error.
class ParameterSet {
  public:
    ParameterSet(std::string law, std::span<const LawParameter> parameters) : law_(std::move(law)) {
        for (const LawParameter& parameter : parameters) {
            // emplace keeps the first value and reports false for a repeated name, so a duplicate
            // is refused rather than silently dropped.
            if (!values_.emplace(parameter.name, parameter.value).second) {
                throw VellmarError("the " + law_ + " law's parameter \"" + parameter.name +
                                   "\" is given twice");
            }
        }
    }

    // Erasing the entry is what lets CheckAllTaken recognise leftovers; it also means a second
    // Take of the same name throws as if it were missing.
    double Take(const std::string& name) {
        const auto found = values_.find(name);
        if (found == values_.end()) {
            throw VellmarError("the " + law_ + " law needs the parameter \"" + name + "\"");
        }
        const double value = found->second;
        values_.erase(found);
        return value;
    }

    bool Has(const std::string& name) const { return values_.count(name) != 0; }

    //! The shift its parameters name, taking them; no shift when none is named.
    TemperatureShift TakeShift() {
        // The kinds are tried in order and the first match wins. If shift.C1 comes along with
        // shift.E_over_R and shift.T_ref, an Arrhenius shift is built and shift.C1 stays behind
        // for CheckAllTaken to refuse.
        if (Has("shift.E_over_R")) {
            // C++ leaves the order of evaluating arguments open, so at most one Take stands in a
            // call and the others go into locals first. That fixes which parameter is reported
            // when several are missing.
            const double eOverR = Take("shift.E_over_R");
            return TemperatureShift::Arrhenius(eOverR, Take("shift.T_ref"));
        }
        // Either constant selects the kind, so a lone shift.C1 is reported as a missing shift.C2
        // and not as an unknown parameter.
        if (Has("shift.C1") || Has("shift.C2")) {
            const double c1 = Take("shift.C1");
            const double c2 = Take("shift.C2");
            return TemperatureShift::Wlf(c1, c2, Take("shift.T_ref"));
        }
        if (Has("shift.beta")) {
            const double beta = Take("shift.beta");
            return TemperatureShift::Exponential(beta, Take("shift.T_ref"));
        }
        if (Has("shift.AA") || Has("shift.BB")) {
            const double aa = Take("shift.AA");
            return TemperatureShift::Sutterby(aa, Take("shift.BB"));
        }
        if (Has("shift.D2") || Has("shift.A1") || Has("shift.A2")) {
            const double d2 = Take("shift.D2");
            const double a1 = Take("shift.A1");
            return TemperatureShift::CrossWlf(d2, a1, Take("shift.A2"));
        }
        // A shift.T_ref on its own selects no kind and ends here; it stays in the set and
        // CheckAllTaken refuses it.
        return {};
    }

    //! Refuses whatever the law has not taken.
    void CheckAllTaken() const {
        if (!values_.empty()) {
            // The map is sorted, so with several leftovers the first by name is reported, whatever
            // order the caller gave them in.
            const std::string& name = values_.begin()->first;
            const bool shift = name.compare(0, kShiftPrefix.size(), kShiftPrefix) == 0;
            throw VellmarError("\"" + name + "\" is no parameter of the " + law_ + " law" +
                               (shift ? " (or of its shift)" : ""));
        }
    }

  private:
    std::string law_;
    std::map<std::string, double> values_;
};

// Takes only the curve's own parameters and leaves the shift's in the set for TakeShift. The full
// law name serves the error message alone. Parameter names are case-sensitive: the Sutterby
// exponent is "A", the Yasuda exponent "a".
std::unique_ptr<FlowCurve> TakeCurve(const std::string& curve, const std::string& law,
                                     ParameterSet& p) {
    if (curve == "sutterby") {
        const double eta0 = p.Take("eta0");
        const double a = p.Take("A");
        return std::make_unique<SutterbyCurve>(eta0, a, p.Take("B"));
    }
    if (curve == "cross") {
        const double eta0 = p.Take("eta0");
        const double tauStar = p.Take("tau_star");
        return std::make_unique<CrossCurve>(eta0, tauStar, p.Take("n"));
    }
    if (curve == "carreau-yasuda") {
        const double eta0 = p.Take("eta0");
        const double etaInf = p.Take("eta_inf");
        const double lambda = p.Take("lambda");
        const double a = p.Take("a");
        return std::make_unique<CarreauYasudaCurve>(eta0, etaInf, lambda, a, p.Take("n"));
    }
    if (curve == "power-law") {
        const double k = p.Take("K");
        const double n = p.Take("n");
        return std::make_unique<PowerLawCurve>(k, n, p.Take("shear_rate_cutoff"));
    }
    if (curve == "ellis") {
        const double eta0 = p.Take("eta0");
        const double tauHalf = p.Take("tau_half");
        return std::make_unique<EllisCurve>(eta0, tauHalf, p.Take("alpha"));
    }
    throw VellmarError("law \"" + law + "\" has an unknown flow curve \"" + curve +
                       "\"; the curves are \"sutterby\", \"cross\", \"carreau-yasuda\", "
                       "\"power-law\" and \"ellis\"");
}

}  // namespace

std::unique_ptr<ViscosityLaw> LawFromParameters(std::string_view name,
                                                std::span<const LawParameter> parameters) {
    const std::string law(name);
    ParameterSet p(law, parameters);
    std::unique_ptr<ViscosityLaw> built;
    // For "cross/arrhenius" the slash is at 5, so the curve is "cross" and the kind to match is
    // "arrhenius".
    if (const std::size_t slash = law.find('/'); slash != std::string::npos) {
        std::unique_ptr<FlowCurve> curve = TakeCurve(law.substr(0, slash), law, p);
        const TemperatureShift shift = p.TakeShift();
        // The shift is built from the parameter names, not from the law's name, so the two can
        // disagree: "cross/wlf" given shift.E_over_R and shift.T_ref is refused here.
        if (shift.KindName() != law.substr(slash + 1)) {
            throw VellmarError("the " + law + " law's shift parameters are those of a \"" +
                               shift.KindName() + "\" shift");
        }
        built = std::make_unique<ShiftedLaw>(std::move(curve), shift);
    } else if (law == "sutterby") {
        const double eta0 = p.Take("eta0");
        const double a = p.Take("A");
        const double b = p.Take("B");
        const double aa = p.Take("AA");
        built = std::make_unique<SutterbyLaw>(eta0, a, b, aa, p.Take("BB"));
    } else if (law == "cross-wlf") {
        const double n = p.Take("n");
        const double tauStar = p.Take("tau_star");
        const double d1 = p.Take("D1");
        const double d2 = p.Take("D2");
        const double d3 = p.Take("D3");
        const double a1 = p.Take("A1");
        built = std::make_unique<CrossWlfLaw>(n, tauStar, d1, d2, d3, a1, p.Take("A2"));
    } else if (law == "carreau-yasuda") {
        const double eta0 = p.Take("eta0");
        const double etaInf = p.Take("eta_inf");
        const double lambda = p.Take("lambda");
        const double a = p.Take("a");
        const double n = p.Take("n");
        // TakeShift is the only call among these arguments that changes the set, and the law's own
        // parameters are already out of it.
        built = std::make_unique<CarreauYasudaLaw>(eta0, etaInf, lambda, a, n, p.TakeShift());
    } else if (law == "power-law") {
        const double k = p.Take("K");
        const double n = p.Take("n");
        const double cutoff = p.Take("shear_rate_cutoff");
        built = std::make_unique<PowerLaw>(k, n, cutoff, p.TakeShift());
    } else {
        throw VellmarError("law \"" + law +
                           "\" is unknown; the laws are \"sutterby\", \"cross-wlf\", "
                           "\"carreau-yasuda\" and \"power-law\", or a flow curve and a shift "
                           "such as \"cross/arrhenius\"");
    }
    // Must come after the branches, since before them every parameter would count as left over. If
    // it throws, the unique_ptr frees the finished law.
    p.CheckAllTaken();
    return built;
}

}  // namespace vellmar
