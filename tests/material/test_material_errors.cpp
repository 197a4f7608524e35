// Every kind of bad material file gets a message naming the file, the line and the key.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "common/TestFiles.h"
#include "material/MaterialFile.h"
#include "material/MaterialTexts.h"

namespace vellmar {
namespace {

using testing::kCarreau;
using testing::kCross;
using testing::With;

// Pins down the exact error text for material files that must be refused. The first part feeds
// faulty texts, mostly one-line edits of kCross or kCarreau, to ParseMaterial and compares the
// whole message of the MaterialError. The second part goes through ReadMaterialFile with real
// paths, to cover refusals that depend on the kind or size of the file and not on its content.
// Both expect the same layout: file, line, quoted key, then the reason.
struct BadFile {
    std::string text;
    // The complete what() text, not a fragment, so a change of wording, line number or number
    // format in the parser has to be repeated here.
    std::string message;
};

// Carries only the parameter type. Each BadFile becomes a test of its own, so one wrong message
// does not hide the others.
class BadMaterialFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadMaterialFile, IsRefusedWithFileLineAndKey) {
    try {
        // The second argument is the name that the messages start with; the text itself comes from
        // the table.
        ParseMaterial(GetParam().text, "m.toml");
        // Reached only when the parser accepted the text. An exception other than MaterialError is
        // not caught below and fails the test as well.
        ADD_FAILURE() << "accepted:\n" << GetParam().text;
    } catch (const MaterialError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadMaterialFile,
    ::testing::Values(
        BadFile{With(kCross, "n", "n = = 0.3"),
                "m.toml:3: key \"\": not a TOML file: Error while parsing value: could not "
                "determine value type"},
        BadFile{With(kCross, "law", ""),
                "m.toml:1: key \"law\": is missing: name the law, one of \"sutterby\", "
                "\"cross-wlf\", \"carreau-yasuda\", \"power-law\", \"cross\", \"carreau\", \"ellis\""},
        BadFile{With(kCross, "law", "law = \"crosswlf\""),
                "m.toml:1: key \"law\": law \"crosswlf\" is unknown; the laws are \"sutterby\", "
                "\"cross-wlf\", \"carreau-yasuda\", \"power-law\", \"cross\", \"carreau\", \"ellis\""},
        BadFile{With(kCross, "law", "law = 3"),
                "m.toml:1: key \"law\": must be a text in double quotes"},
        BadFile{With(kCross, "units", ""),
                "m.toml:1: key \"units\": is missing: name the unit system, units = \"SI\" or "
                "units = \"cgs\""},
        BadFile{With(kCross, "units", "units = \"mks\""),
                "m.toml:2: key \"units\": unit system \"mks\" is not one of \"SI\" (Pa.s, Pa, "
                "K, s) or \"cgs\" (gf.s/cm2, gf/cm2, K, s)"},
        BadFile{With(kCross, "tau_star", "tau = 64569.0"),
                "m.toml:4: key \"tau\": is not a key of a cross-wlf material; its keys are n, "
                "tau_star, D1, D2, D3, A1, A2 (and name, source, [range], [thermal])"},
        BadFile{With(kCross, "A2", ""), "m.toml:1: key \"A2\": is missing: a cross-wlf needs A2"},
        BadFile{With(kCross, "n", "n = 1.5"),
                "m.toml:3: key \"n\": 1.5 is out of its physical range 0 <= n <= 1"},
        BadFile{With(kCross, "D1", "D1 = -3.76e15"),
                "m.toml:5: key \"D1\": -3.76e+15 is out of its physical range 0 < D1"},
        BadFile{With(kCross, "n", "n = \"0.39\""), "m.toml:3: key \"n\": must be a number"},
        BadFile{With(kCross, "n", "n = nan"), "m.toml:3: key \"n\": must be a finite number"},
        BadFile{With(kCross, "name", "name = 7"),
                "m.toml:10: key \"name\": must be a text in double quotes"},
        BadFile{std::string(kCross) + "[shift]\nkind = \"wlf\"\n",
                "m.toml:10: key \"shift\": is not a key of a cross-wlf material; its keys are n, "
                "tau_star, D1, D2, D3, A1, A2 (and name, source, [range], [thermal])"},
        BadFile{R"(law = "sutterby"
units = "cgs"
eta0 = 1.47
A = 0.24
B = 0.0
AA = 13740.0
BB = -24.86
)",
                "m.toml:5: key \"B\": 0 is out of its physical range 0 < B"},
        BadFile{R"(law = "sutterby"
units = "cgs"
eta0 = 1.47
A = 1.0
B = 0.0156
AA = 13740.0
BB = -24.86
)",
                "m.toml:4: key \"A\": 1 is out of its physical range 0 <= A < 1"},
        BadFile{std::string(kCarreau).substr(0, std::string(kCarreau).find("\n[shift]")),
                "m.toml:1: key \"shift\": a carreau-yasuda material needs a [shift] table with "
                "its kind, kind = one of \"none\", \"arrhenius\", \"wlf\", \"exponential\", "
                "\"sutterby\", \"cross-wlf\""},
        BadFile{With(kCarreau, "kind", "kind = \"vft\""),
                "m.toml:10: key \"shift.kind\": shift \"vft\" is unknown; the shifts are "
                "\"none\", \"arrhenius\", \"wlf\", \"exponential\", \"sutterby\", \"cross-wlf\""},
        BadFile{With(kCarreau, "kind", ""),
                "m.toml:9: key \"kind\": is missing: kind = one of \"none\", \"arrhenius\", "
                "\"wlf\", \"exponential\", \"sutterby\", \"cross-wlf\""},
        BadFile{With(kCarreau, "E_over_R", "C1 = 8.86"),
                "m.toml:11: key \"shift.C1\": is not a key of a arrhenius shift; its keys are "
                "kind, E_over_R, T_ref"},
        BadFile{With(kCarreau, "T_ref", ""),
                "m.toml:9: key \"shift.T_ref\": is missing: a arrhenius shift needs T_ref"},
        BadFile{With(kCarreau, "T_ref", "T_ref = -3.0"),
                "m.toml:12: key \"shift.T_ref\": -3 is out of its physical range 0 < T_ref"},
        BadFile{With(kCarreau, "eta_inf", "eta_inf = 50.0"),
                "m.toml:4: key \"eta_inf\": must be below eta0: the law thins from eta0 towards "
                "eta_inf"},
        BadFile{std::string(kCross) + "[range]\ntemperature = [553.15, 473.15]\n",
                "m.toml:11: key \"range.temperature\": its high end 473.15 must be above its "
                "low end 553.15"},
        BadFile{std::string(kCross) + "[range]\nshear_rate = [1.0]\n",
                "m.toml:11: key \"range.shear_rate\": must be two numbers [low, high]"},
        BadFile{std::string(kCross) + "[range]\nshear_rate = [0.0, 10.0]\n",
                "m.toml:11: key \"range.shear_rate\": its low end 0 must be above 0"},
        BadFile{std::string(kCross) + "[range]\npressure = [1.0, 2.0]\n",
                "m.toml:11: key \"range.pressure\": is not a key of [range]; its keys are "
                "temperature [K] and shear_rate [1/s]"}));

// Only a regular file of at most 1 MiB is read: a pipe is not waited on, a device not read
// without end, and each is named with the reason.
TEST(MaterialFile, ReadsRegularFilesOfBoundedSizeOnly) {
    testing::ScratchDir dir;
    const std::string fifo = dir.File("fifo.toml");
    // An ASSERT, because without the pipe its row below would test a missing path instead. Nothing
    // ever writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.File("large.toml");
    // One byte over the limit: the padding brings the total to 1048576 + 1. Newlines are blank
    // lines in TOML, so the content stays valid and only the size can cause the refusal.
    testing::WriteBytes(large, std::string(kCross) +
                                   std::string((1u << 20) - std::string(kCross).size() + 1, '\n'));
    const std::string largest = dir.File("largest.toml");
    // Exactly 1048576 bytes, the largest size that must still be accepted.
    testing::WriteBytes(
        largest, std::string(kCross) + std::string((1u << 20) - std::string(kCross).size(), '\n'));
    const std::string notAFile =
        " is not a regular file (a pipe, a device or a socket cannot be read here)";
    // Each reason starts with a space because it is joined directly after the colon that follows
    // the empty key. The first one includes the system's own text for a path that does not exist.
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/m.toml", " cannot be opened for reading (No such file or directory)"},
        {dir.Path().string(), " is a directory, not a file"},
        {fifo, notAFile},
        {"/dev/zero", notAFile},
        {large, " is too large: more than 1 MiB, the most it may hold"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            ReadMaterialFile(path);
            ADD_FAILURE() << path;
        } catch (const MaterialError& error) {
            // These refusals concern the file as a whole, so the line is 0 and the key is empty.
            // File() and Line() must agree with the text, for callers that use them instead of the
            // message.
            EXPECT_EQ(std::string(error.what()), path + ":0: key \"\":" + reason);
            EXPECT_EQ(error.File(), path);
            EXPECT_EQ(error.Line(), 0);
        }
    }
    // The other side of the size limit: the file of exactly 1 MiB is read and still yields the law
    // of kCross.
    EXPECT_EQ(ReadMaterialFile(largest).law->Name(), "cross-wlf");
}

}  // namespace
}  // namespace vellmar
