// The [uncertainty] table of a material file: conversion of the covariance with its
// parameters, the round trip through the writer, and a message for every kind of bad table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material/MaterialFile.h"
#include "material/MaterialTexts.h"

namespace vellmar {
namespace {

using testing::kCarreau;
using testing::kCross;

// 1 Pa = 10 dyn/cm² = 10/980.665 gf/cm², so a variance in Pa² is divided by 98.0665², a
// covariance of a dimensionless n with τ* in Pa once by 98.0665.
TEST(MaterialUncertainty, ConvertsAnSiCovarianceWithItsParameters) {
    // The three keys cover the ways a unit can enter: n and A2 are dimensionless, tau_star is a
    // stress. An entry is divided by 98.0665 once for its row and once for its column if that is
    // tau_star, so (n, A2) stays 1e-4, (n, tau_star) becomes 0.5/98.0665 = 0.0051 and the variance
    // of tau_star 250000/98.0665² = 26.0.
    const std::string text = std::string(kCross) +
                             "\n[uncertainty]\n"
                             "parameters = [\"n\", \"tau_star\", \"A2\"]\n"
                             "covariance = [[4e-6, 0.5, 1e-4], [0.5, 250000.0, 3.0],\n"
                             "              [1e-4, 3.0, 0.25]]\n"
                             "dof = 37\n"
                             "source = \"a fit\"\n";
    const Material m = ParseMaterial(text, "m.toml");
    ASSERT_TRUE(m.uncertainty);
    const MaterialUncertainty& u = *m.uncertainty;
    EXPECT_EQ(u.parameters, (std::vector<std::string>{"n", "tau_star", "A2"}));
    // No unit enters the variance of n, so the double must come through unchanged and is compared
    // exactly; the converted entries get a tolerance for rounding.
    EXPECT_EQ(u.covariance[0][0], 4e-6);
    EXPECT_NEAR(u.covariance[0][1], 0.5 / 98.0665, 1e-15);
    EXPECT_NEAR(u.covariance[1][1], 250000.0 / (98.0665 * 98.0665), 1e-10);
    EXPECT_NEAR(u.covariance[1][2], 3.0 / 98.0665, 1e-14);
    EXPECT_EQ(u.covariance[2][2], 0.25);
    EXPECT_EQ(u.dof, 37);
    EXPECT_EQ(u.source, "a fit");
    // The deviation is the square root of the converted variance: sqrt(250000) = 500 Pa, which is
    // 5.0986 gf/cm². The factor enters it once, not twice.
    EXPECT_NEAR(*StandardDeviation(u, "tau_star"), 500.0 / 98.0665, 1e-12);
    // D1 is a parameter of the law but not of this table, so the lookup gives an empty result
    // instead of a deviation of 0, which would read as exactly known.
    EXPECT_FALSE(StandardDeviation(u, "D1"));
}

// A shift's key goes by its dotted path; what is written reads back as the same doubles.
TEST(MaterialUncertainty, NamesShiftKeysByTheirPathAndSurvivesTheWriter) {
    // The off-diagonal value has 17 significant digits, as many as a double can need to be told
    // from its neighbours, so a writer that rounds fails the exact comparison below. The matrix
    // itself is valid: the correlation is -1.2346/sqrt(0.1 * 400) = -0.195.
    const std::string text = std::string(kCarreau) +
                             "\n[uncertainty]\n"
                             "parameters = [\"eta0\", \"shift.E_over_R\"]\n"
                             "covariance = [[0.1, -1.2345678901234567], "
                             "[-1.2345678901234567, 400.0]]\n";
    const Material m = ParseMaterial(text, "c.toml");
    ASSERT_TRUE(m.uncertainty);
    EXPECT_FALSE(m.uncertainty->dof);
    const std::string written = MaterialFileText(m);
    // The text is sought as one piece, so the parameter line has to follow the header directly.
    EXPECT_NE(written.find("[uncertainty]\nparameters = [\"eta0\", \"shift.E_over_R\"]"),
              std::string::npos)
        << written;
    const Material back = ParseMaterial(written, "back.toml");
    ASSERT_TRUE(back.uncertainty);
    EXPECT_EQ(back.uncertainty->parameters, m.uncertainty->parameters);
    EXPECT_EQ(back.uncertainty->covariance, m.uncertainty->covariance);
    EXPECT_TRUE(back.uncertainty->logarithmic.empty());
    // Without a table, the writer adds none.
    EXPECT_EQ(MaterialFileText(ParseMaterial(kCarreau, "c.toml")).find("uncertainty"),
              std::string::npos);
}

// The parameters normal in their logarithms are named, kept through the writer on the
// line after the parameters, and leave the covariance itself as it was written.
TEST(MaterialUncertainty, KeepsTheLogarithmicParametersThroughTheWriter) {
    // The logarithmic list names its keys in another order than the parameters and leaves n out.
    // The expectations below hold that order, so the list has to be kept as written, not sorted or
    // derived from the parameters.
    const std::string text = std::string(kCross) +
                             "\n[uncertainty]\n"
                             "parameters = [\"n\", \"tau_star\", \"D1\"]\n"
                             "logarithmic = [\"D1\", \"tau_star\"]\n"
                             "covariance = [[4e-6, 0.0, 0.0], [0.0, 250000.0, 0.0],\n"
                             "              [0.0, 0.0, 1e30]]\n";
    const Material m = ParseMaterial(text, "m.toml");
    ASSERT_TRUE(m.uncertainty);
    EXPECT_EQ(m.uncertainty->logarithmic, (std::vector<std::string>{"D1", "tau_star"}));
    // Being logarithmic does not change the conversion: the variance is still that of tau_star
    // itself, in Pa², and becomes 26.0. A variance of ln(tau_star) would have no unit and would
    // not be divided.
    EXPECT_NEAR(m.uncertainty->covariance[1][1], 250000.0 / (98.0665 * 98.0665), 1e-10);
    const std::string written = MaterialFileText(m);
    EXPECT_NE(written.find("parameters = [\"n\", \"tau_star\", \"D1\"]\n"
                           "logarithmic = [\"D1\", \"tau_star\"]\ncovariance = [\n"),
              std::string::npos)
        << written;
    const Material back = ParseMaterial(written, "back.toml");
    ASSERT_TRUE(back.uncertainty);
    EXPECT_EQ(back.uncertainty->logarithmic, m.uncertainty->logarithmic);
    // The diagonal runs from 4e-6 for n to the huge variance of D1, so exact equality asks the
    // writer for full precision at both ends, which a fixed number of decimals would not give.
    EXPECT_EQ(back.uncertainty->covariance, m.uncertainty->covariance);
}

// Some tables break several rules at once, and the message fixes which one is reported. A variance
// of -1 also makes the matrix indefinite, and so does n without variance but with a covariance of
// 0.1, where the determinant is 0 * 1 - 0.1² = -0.01; both must be reported by parameter name, not
// by eigenvalue. The eigenvalue message belongs to [[1, 2], [2, 1]], whose eigenvalues are 1 + 2 =
// 3 and 1 - 2 = -1.
TEST(MaterialUncertainty, RefusesABadTableNamingTheKeyAndLine) {
    struct Case {
        const char* table;  // the lines after the [uncertainty] header, at line 12 of kCross
        // The whole text of the error, line number included: the table's first line is 12, the
        // next 13, then 14. A missing covariance has no line of its own and is reported at the
        // header, 11. Rows and entries count from 1.
        const char* message;
    };
    // kCross has 9 lines and a blank; the header is line 11.
    const Case cases[] = {
        {"parameters = [\"n\", \"eta0\"]\ncovariance = [[1.0, 0.0], [0.0, 1.0]]\n",
         "m.toml:12: key \"uncertainty.parameters\": \"eta0\" is not a parameter of the "
         "cross-wlf law; its parameters are n, tau_star, D1, D2, D3, A1, A2"},
        {"parameters = [\"n\", \"n\"]\ncovariance = [[1.0, 0.0], [0.0, 1.0]]\n",
         "m.toml:12: key \"uncertainty.parameters\": \"n\" is named twice"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[1.0, 0.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": has 1 rows for 2 parameters"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[1.0, 0.0], [0.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": row 2 has 1 entries for 2 parameters"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[1.0, 0.5], [0.4, 1.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": is not symmetric: entry (2, 1) is 0.4 but "
         "(1, 2) is 0.5"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[1.0, 2.0], [2.0, 1.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": is not positive semi-definite (its "
         "correlation matrix has the eigenvalue -1): no set of parameters can vary so"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[-1.0, 0.0], [0.0, 1.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": the variance of n, -1, is negative"},
        {"parameters = [\"n\", \"A1\"]\ncovariance = [[0.0, 0.1], [0.1, 1.0]]\n",
         "m.toml:13: key \"uncertainty.covariance\": n and A1 covary although one of them has "
         "no variance"},
        {"parameters = [\"n\"]\ncovariance = [[nan]]\n",
         "m.toml:13: key \"uncertainty.covariance\": must be a finite number"},
        {"parameters = [\"n\"]\ncovariance = [[1.0]]\ndof = 0\n",
         "m.toml:14: key \"uncertainty.dof\": must be a whole number of at least 1"},
        {"parameters = [\"n\"]\ncovariance = [[1.0]]\nsigma = 1\n",
         "m.toml:14: key \"uncertainty.sigma\": is not a key of [uncertainty]; its keys are "
         "parameters, logarithmic, covariance, dof and source"},
        {"parameters = [\"n\", \"D1\"]\nlogarithmic = [\"A1\"]\n"
         "covariance = [[1.0, 0.0], [0.0, 1.0]]\n",
         "m.toml:13: key \"uncertainty.logarithmic\": \"A1\" is not one of the parameters of "
         "the covariance"},
        {"parameters = [\"n\", \"D1\"]\nlogarithmic = [\"D1\", \"D1\"]\n"
         "covariance = [[1.0, 0.0], [0.0, 1.0]]\n",
         "m.toml:13: key \"uncertainty.logarithmic\": \"D1\" is named twice"},
        // D3 is 0 K/Pa in kCross: a value without a logarithm.
        {"parameters = [\"D3\"]\nlogarithmic = [\"D3\"]\ncovariance = [[1.0]]\n",
         "m.toml:13: key \"uncertainty.logarithmic\": \"D3\" is 0, which has no logarithm"},
        {"parameters = [\"D1\"]\nlogarithmic = \"D1\"\ncovariance = [[1.0]]\n",
         "m.toml:13: key \"uncertainty.logarithmic\": must be a list of the parameters' keys in "
         "double quotes"},
        {"parameters = [\"n\"]\n",
         "m.toml:11: key \"uncertainty.covariance\": is missing: give the covariance as a list "
         "of rows"},
        {"parameters = []\ncovariance = []\n",
         "m.toml:12: key \"uncertainty.parameters\": names no parameter; the law's are n, "
         "tau_star, D1, D2, D3, A1, A2"},
        {"parameters = \"n\"\ncovariance = [[1.0]]\n",
         "m.toml:12: key \"uncertainty.parameters\": must be a list of the law's keys in "
         "double quotes"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(kCross) + "\n[uncertainty]\n" + c.table;
        try {
            ParseMaterial(text, "m.toml");
            // Reached only if the bad table was read. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read: " << c.table;
        } catch (const MaterialError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.table;
        }
    }
}

}  // namespace
}  // namespace vellmar
