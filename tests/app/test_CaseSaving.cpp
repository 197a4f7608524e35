// A case an editor saves reads back to the very same case: the same sixteen doubles (values
// whose shortest text is long, like 0.1 + 0.2, included), the same material by file or
// embedded, the same solution and tolerance and the summary's name. The expected values are
// the case's own inputs: what goes in must come out.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/CaseEntry.h"
#include "case/CaseFile.h"
#include "case/CaseSaving.h"
#include "files/OutputFile.h"
#include "material/MaterialFile.h"

namespace vellmar {
namespace {

const std::string kExamples = std::string(VELLMAR_TEST_DATA_DIR) + "/../../examples";

//! A case whose every input differs from the defaults and from every other input.
Case DistinctCase() {
    RunParameters p;
    p.TubeDiameter = 0.1 + 0.2;  // 0.30000000000000004: seventeen digits to read back
    p.TubeLength = 12.345678901234567;
    p.FlowRate = 1.0 / 3.0;
    p.NumLayers = 13;
    p.NumLengthDivisions = 77;
    p.Eta0 = 2.2250738585072014e-3;
    p.SutterbyA = 0.31;
    p.SutterbyB = 0.0271;
    p.ShiftAA = 12001.5;
    p.ShiftBB = -21.125;
    p.Density = 0.9013;
    p.SpecificHeat = 0.4407;
    p.ThermalConductivity = 6.1e-4;
    p.WallTemperature = 231.7;
    p.InitialTemperature = 219.3;
    p.SaveFileName = "distinct.txt";
    return CaseOf(p);
}

//! The case that `text`, written as a case file at `path`, opens to in an editor.
Case Reopened(const std::string& text, const std::string& path, CaseFile* file = nullptr) {
    testing::WriteBytes(path, text);
    const CaseFile read = ReadCaseFile(path);
    const std::optional<Case> c = CaseOfEntry(CaseEntryOf(read));
    if (file != nullptr) {
        *file = read;
    }
    if (!c) {
        ADD_FAILURE() << "the saved case does not open:\n" << text;
        return {};
    }
    return *c;
}

void ExpectSameInputs(const Case& read, const Case& saved) {
    const RunParameters a = ParametersOf(read);
    const RunParameters b = ParametersOf(saved);
    EXPECT_EQ(a.TubeDiameter, b.TubeDiameter);
    EXPECT_EQ(a.TubeLength, b.TubeLength);
    EXPECT_EQ(a.FlowRate, b.FlowRate);
    EXPECT_EQ(a.NumLayers, b.NumLayers);
    EXPECT_EQ(a.NumLengthDivisions, b.NumLengthDivisions);
    if (!saved.material.material) {
        // With a material its law runs, and the five fields are not part of the case.
        EXPECT_EQ(a.Eta0, b.Eta0);
        EXPECT_EQ(a.SutterbyA, b.SutterbyA);
        EXPECT_EQ(a.SutterbyB, b.SutterbyB);
        EXPECT_EQ(a.ShiftAA, b.ShiftAA);
        EXPECT_EQ(a.ShiftBB, b.ShiftBB);
    }
    EXPECT_EQ(a.Density, b.Density);
    EXPECT_EQ(a.SpecificHeat, b.SpecificHeat);
    EXPECT_EQ(a.ThermalConductivity, b.ThermalConductivity);
    EXPECT_EQ(a.WallTemperature, b.WallTemperature);
    EXPECT_EQ(a.InitialTemperature, b.InitialTemperature);
    EXPECT_EQ(read.solution.kind, saved.solution.kind);
    if (saved.solution.kind == SolutionKind::Accurate) {
        EXPECT_EQ(read.solution.tolerance, saved.solution.tolerance);
    }
}

void ExpectSameLaw(const Case& read, const Material& saved) {
    ASSERT_TRUE(read.material.material);
    ASSERT_TRUE(read.material.material->law);
    EXPECT_EQ(read.material.material->law->Name(), saved.law->Name());
    const std::vector<LawParameter> a = read.material.material->law->Parameters();
    const std::vector<LawParameter> b = saved.law->Parameters();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].value, b[i].value) << a[i].name;
    }
}

TEST(CaseSaving, FieldLawCaseReadsBackToTheSameDoubles) {
    const testing::ScratchDir dir;
    struct Row {
        const char* name;
        SolutionKind kind;
        double tolerance;
    };
    for (const Row& row : {Row{"standard", SolutionKind::Standard, 1e-5},
                           Row{"accurate", SolutionKind::Accurate, 3.7e-7}}) {
        SCOPED_TRACE(row.name);
        Case c = DistinctCase();
        c.solution.kind = row.kind;
        c.solution.tolerance = row.tolerance;
        c.output.summaryFile = "distinct.json";
        const std::string path = dir.File(std::string(row.name) + ".toml");
        CaseFile file;
        const Case read = Reopened(CaseFileTextOf(c, path), path, &file);
        ExpectSameInputs(read, c);
        EXPECT_FALSE(read.material.material);
        // The file keeps the names of the run's outputs.
        ASSERT_TRUE(file.field[CaseFieldCount - 1]);
        EXPECT_EQ(file.field[CaseFieldCount - 1]->text, "distinct.txt");
        ASSERT_TRUE(file.summary);
        EXPECT_EQ(file.summary->text, "distinct.json");
    }
}

// A flow path is saved as its sections, each value the very double it was, every wall kind
// with its own values; the tube's fields are the path's, not written.
TEST(CaseSaving, FlowPathReadsBackToTheSameSections) {
    const testing::ScratchDir dir;
    Case c = DistinctCase();
    c.solution.kind = SolutionKind::Accurate;
    PathSection zone{0.1 + 0.2, 0.8, 0.8, {WallKind::Temperature, 240.1, 0.0, 0.0, 0.0}};
    PathSection insulated{1.0 / 3.0, 0.8, 0.8, {WallKind::Adiabatic, 0.0, 0.0, 0.0, 0.0}};
    PathSection flux{2.5, 0.8, 0.7, {WallKind::HeatFlux, 0.0, -1.0 / 7.0, 0.0, 0.0}};
    PathSection air{3.0, 0.7, 0.4, {WallKind::HeatTransfer, 0.0, 0.0, 2.3868085410152102e-4, 25.5}};
    c.sections = {zone, insulated, flux, air};
    const std::string path = dir.File("path.toml");
    CaseFile file;
    const Case read = Reopened(CaseFileTextOf(c, path), path, &file);
    ASSERT_EQ(file.sections.size(), c.sections.size());
    ASSERT_EQ(read.sections.size(), c.sections.size());
    for (std::size_t k = 0; k < c.sections.size(); ++k) {
        SCOPED_TRACE(k);
        const PathSection& a = read.sections[k];
        const PathSection& b = c.sections[k];
        EXPECT_EQ(a.length, b.length);
        EXPECT_EQ(a.diameterIn, b.diameterIn);
        EXPECT_EQ(a.diameterOut, b.diameterOut);
        EXPECT_EQ(a.wall.kind, b.wall.kind);
        EXPECT_EQ(a.wall.temperature, b.wall.temperature);
        EXPECT_EQ(a.wall.heatFlux, b.wall.heatFlux);
        EXPECT_EQ(a.wall.transferCoefficient, b.wall.transferCoefficient);
        EXPECT_EQ(a.wall.ambientTemperature, b.wall.ambientTemperature);
    }
    EXPECT_EQ(ParametersOf(read).FlowRate, ParametersOf(c).FlowRate);
    EXPECT_EQ(read.solution.kind, SolutionKind::Accurate);
}

TEST(CaseSaving, MaterialFileIsNamedFromTheCaseFilesDirectory) {
    const testing::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "cases");
    const std::string materialPath = kExamples + "/materials/hdpe-cross-wlf.toml";
    Case c = DistinctCase();
    c.material.material = std::make_shared<const Material>(ReadMaterialFile(materialPath));
    c.material.file = materialPath;
    c.solution.kind = SolutionKind::Accurate;
    c.solution.tolerance = 2e-6;
    const std::string path = dir.File("cases/with-file.toml");
    const std::string text = CaseFileTextOf(c, path);
    const Case read = Reopened(text, path);
    ExpectSameInputs(read, c);
    ExpectSameLaw(read, *c.material.material);
    ASSERT_TRUE(read.material.file);
    EXPECT_TRUE(SameFile(*read.material.file, materialPath)) << *read.material.file;
    // By its name, not copied into the case.
    EXPECT_EQ(text.find("[material]"), std::string::npos) << text;
}

TEST(CaseSaving, MaterialWithoutFileIsWrittenIntoTheCase) {
    const testing::ScratchDir dir;
    Case c = DistinctCase();
    c.material.material = std::make_shared<const Material>(
        ReadMaterialFile(kExamples + "/materials/melt-carreau-yasuda.toml"));
    c.solution.kind = SolutionKind::Accurate;
    const std::string path = dir.File("embedded.toml");
    const Case read = Reopened(CaseFileTextOf(c, path), path);
    ExpectSameInputs(read, c);
    ExpectSameLaw(read, *c.material.material);
    EXPECT_FALSE(read.material.file);
}

TEST(CaseSaving, FlowGivenByMassReadsBackAsTheSameVolumetricRate) {
    const testing::ScratchDir dir;
    Case c = DistinctCase();
    c.flow.massFlowRate = 20.0 * 1000.0 / 3600.0;  // 20 kg/h [g/s]
    c.flow.volumetricFlowRate = *c.flow.massFlowRate / c.thermal.density;
    const std::string path = dir.File("mass.toml");
    ExpectSameInputs(Reopened(CaseFileTextOf(c, path), path), c);
}

}  // namespace
}  // namespace vellmar
