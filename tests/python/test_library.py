"""The material library through vellmar: materials() lists the shipped sets, a bare name
runs the library's material as its file does, a material's thermal data fill the keywords
not given, and Law.from_parameters composes any flow curve with any shift. Expected values
come from the published forms written out here (SI, 1 Pa.s = 1/98.0665 gf.s/cm2)."""

import math

import numpy
import pytest

import vellmar
from conftest import REPOSITORY

LIBRARY = REPOSITORY / "materials"
PA = 1 / 98.0665
SMALL = {"layers": 4, "length_divisions": 5}


def test_materials_lists_every_library_file_with_its_source():
    listed = vellmar.materials()
    names = sorted(p.stem for p in LIBRARY.glob("*.toml"))
    assert [m.file.rsplit("/", 1)[-1][:-5] for m in listed] == names
    assert all(len(m.source) > 20 for m in listed)
    ps = next(m for m in listed if m.file.endswith("ps-styron-678e.toml"))
    # Cross-WLF at 230 degC: eta0 = D1 exp(-A1 (T - D2) / (A2 + T - D2)), p = 0.
    t = 230 + 273.15
    eta0 = 4.76e10 * math.exp(-25.7 * (t - 373.15) / (61.06 + t - 373.15))
    assert ps.viscosity(230, 0.0) == pytest.approx(eta0 * PA, rel=1e-12)
    assert eta0 == pytest.approx(1211, abs=0.5)


def test_a_bare_name_runs_the_library_material_as_its_file(tmp_path):
    by_name = vellmar.run(material="hdpe-cross-wlf", accurate=True, tolerance=1e-3, **SMALL)
    by_file = vellmar.run(material=str(LIBRARY / "hdpe-cross-wlf.toml"), accurate=True,
                          tolerance=1e-3, **SMALL)
    assert numpy.array_equal(by_name.pressure_drop, by_file.pressure_drop)
    with pytest.raises(vellmar.MaterialError, match="neither a material of the library"):
        vellmar.read_material("no-such-melt")


def test_thermal_data_fill_the_keywords_not_given(tmp_path):
    melt = tmp_path / "warm.toml"
    melt.write_text('law = "sutterby"\nunits = "cgs"\neta0 = 1.47\nA = 0.24\nB = 0.0156\n'
                    'AA = 13740.0\nBB = -24.86\n[thermal]\ndensity = 0.95\n'
                    'density_source = "test"\nspecific_heat = 0.61\n')
    material = vellmar.read_material(melt)
    assert material.thermal == {
        "density": {"value": 0.95, "unit": "g/cm3", "source": "test"},
        "specific_heat": {"value": 0.61, "unit": "cal/(g.degC)", "source": ""}}
    run = vellmar.run(material=melt, **SMALL)
    typed = vellmar.run(density=0.95, specific_heat=0.61, **SMALL)
    assert numpy.array_equal(run.bulk_temperature, typed.bulk_temperature)
    assert not numpy.array_equal(run.bulk_temperature, vellmar.run(**SMALL).bulk_temperature)
    wins = vellmar.run(material=melt, density=1.1, **SMALL)
    assert numpy.array_equal(wins.bulk_temperature,
                             vellmar.run(density=1.1, specific_heat=0.61, **SMALL).bulk_temperature)


def test_any_curve_with_any_shift_from_parameters():
    law = vellmar.Law.from_parameters("ellis/exponential", {
        "eta0": 50.0, "tau_half": 300.0, "alpha": 2.5, "shift.beta": 0.02,
        "shift.T_ref": 493.15})
    assert law.name == "ellis/exponential"
    # Ellis at the reference temperature: gamma = tau (1 + (tau/tau_half)^(alpha-1)) / eta0,
    # so at tau = 600 gf/cm2 the shear rate is 600 * (1 + 2^1.5) / 50 and eta = tau / gamma.
    gamma = 600 * (1 + 2 ** 1.5) / 50
    assert law.viscosity(220.0, gamma) == pytest.approx(600 / gamma, rel=1e-12)
    with pytest.raises(ValueError, match="exponential"):
        vellmar.Law.from_parameters("ellis/arrhenius", {
            "eta0": 50.0, "tau_half": 300.0, "alpha": 2.5, "shift.beta": 0.02,
            "shift.T_ref": 493.15})


def test_a_composed_law_runs_as_the_fixed_combination_it_spells(tmp_path):
    # law = "cross" with a Cross-WLF shift is the cross-wlf law: the accurate solution of
    # the one is that of the other to the last bit.
    composed = tmp_path / "composed.toml"
    composed.write_text('law = "cross"\nunits = "SI"\neta0 = 3.76e15\ntau_star = 64569.0\n'
                        'n = 0.3935\n[shift]\nkind = "cross-wlf"\nD2 = 153.15\nA1 = 33.21\n'
                        'A2 = 51.6\n')
    fixed = REPOSITORY / "examples" / "materials" / "hdpe-cross-wlf.toml"
    runs = [vellmar.run(material=m, accurate=True, tolerance=1e-3, wall_temperature=240,
                        initial_temperature=230, **SMALL) for m in (composed, fixed)]
    assert vellmar.read_material(composed).law == "cross/cross-wlf"
    assert numpy.array_equal(runs[0].pressure_drop, runs[1].pressure_drop)
    assert numpy.array_equal(runs[0].bulk_temperature, runs[1].bulk_temperature)
