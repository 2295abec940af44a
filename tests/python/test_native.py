"""The package as Python users expect it: version and metadata, named codes, data frames
with units, plots with depth downward, short repr, cone soundings and layer properties."""

import importlib.metadata
import subprocess

import numpy as np
import pytest

import korva
from conftest import EXAMPLES, SOURCE

CLAY_OVER_SAND = SOURCE / "examples" / "clay-over-sand-pipe" / "clay_over_sand.kv7d"
CPT_FOLDER = SOURCE / "examples" / "cpt-import-si"


def test_version_is_the_programs_and_the_metadatas(cli):
    assert korva.__version__ == importlib.metadata.version("korva")
    out = subprocess.run([cli, "--version"], capture_output=True, text=True, check=True).stdout
    assert out == f"korva {korva.__version__}\n"
    cmake = (SOURCE / "CMakeLists.txt").read_text()
    assert f"project(KORVA VERSION {korva.__version__} " in cmake


def test_named_codes_and_bare_numbers():
    p = korva.Project.read(CLAY_OVER_SAND)
    assert p.pile_type is korva.PileType.STEEL_PIPE and p.pile_type == 1
    p.pile_type = korva.PileType.H_PILE
    assert p.pile_type == 6 and p.pile_type is korva.PileType.H_PILE
    p.pile_type = 3
    assert p.pile_type is korva.PileType.PRECAST_CONCRETE
    assert korva.Method.API_RP_2A == 4 and korva.Method.USER_SPECIFIED == 5
    p.methods = [korva.Method.FHWA, "API RP 2A", 6]
    assert p.methods == [1, 4, 6]
    p.loading_type = korva.LoadingType.TENSION
    assert p.loading_type is korva.LoadingType.TENSION
    assert p.load_transfer_method in list(korva.Method)


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_every_listed_layer_property_reads(example):
    p = korva.Project.read(example)
    for layer in p.layers:
        for name in layer.property_names():
            value = getattr(layer, name)
            assert value is not None, name
        if layer.soil == "clay":
            assert all(isinstance(v, korva.AdhesionMethod) for v in layer.adhesion_method)
        else:
            top, bottom = layer.blow_count
            assert isinstance(top, int) and isinstance(bottom, int)
            assert layer.units("friction_angle") == "degrees"
            layer.blow_count = (top + 1, bottom + 1)
            assert layer.blow_count == (top + 1, bottom + 1)


def test_data_frames_carry_the_units_in_their_column_names():
    r = korva.run(korva.Project.read(CLAY_OVER_SAND))
    frame = r.to_dataframe()
    assert list(frame.columns) == ["method", "penetration [ft]", "skin friction [kips]", "end bearing [kips]",
                                   "ultimate capacity [kips]", "unit skin friction [ksf]", "plug controls"]
    api = r.methods["API RP 2A"]
    rows = frame[frame["method"] == "API RP 2A"]
    np.testing.assert_array_equal(rows["ultimate capacity [kips]"], api.total)
    np.testing.assert_array_equal(api.to_dataframe()["penetration [ft]"], api.penetration)
    settlement = r.to_dataframe("load_settlement")
    assert list(settlement.columns) == ["top load [kips]", "top movement [in]", "tip load [kips]", "tip movement [in]"]
    distribution = r.to_dataframe("load_distribution")
    assert len(distribution) == sum(len(d["depth"]) for d in r.load_distributions)
    with pytest.raises(ValueError):
        r.to_dataframe("report")


def test_si_and_tension_columns():
    p = korva.Project.read(CPT_FOLDER / "a2_pile_with_cpt.kv7d")
    p.loading_type = korva.LoadingType.TENSION
    r = korva.run(p)
    assert "self weight [kN]" in r.to_dataframe().columns and "penetration [m]" in r.to_dataframe().columns


def test_plot_returns_axes_with_depth_downward():
    import matplotlib

    matplotlib.use("Agg")
    r = korva.run(korva.Project.read(CLAY_OVER_SAND))
    ax = r.plot(methods=["API RP 2A", korva.Method.FHWA])
    low, high = ax.get_ylim()
    assert low > high  # penetration grows downward
    assert [line.get_label() for line in ax.get_lines()] == ["API RP 2A", "FHWA"]
    assert ax.get_ylabel() == "Penetration [ft]"


def test_repr_is_short_and_notebooks_get_tables():
    p = korva.Project.read(CLAY_OVER_SAND)
    r = korva.run(p)
    for thing in (p, r, r.methods["FHWA"]):
        assert len(repr(thing)) < 400, repr(thing)
    assert "API RP 2A" in repr(r) and "kips" in repr(r)
    assert "<table>" in r._repr_html_() and "<table>" in p._repr_html_()
    s = korva.study(p, [{"layer": 3, "property": "unit_weight", "distribution": "normal", "cov": 0.05}],
                    samples=3, seed=1)
    assert len(repr(s)) < 400 and "<table>" in s._repr_html_()
    frame = s.to_dataframe()
    assert {"method", "penetration [ft]", "P50 [kips]", "mean [kips]"} <= set(frame.columns)


def test_read_cpt_gives_the_sounding_and_converts_like_the_command_line(tmp_path, cli):
    with pytest.raises(ValueError, match="BH-12/CPT01"):
        korva.read_cpt(CPT_FOLDER / "site.ags")  # two soundings: the message names them
    cpt = korva.read_cpt(CPT_FOLDER / "site.ags", sounding="BH-12/CPT01")
    assert list(cpt.columns) == ["depth", "qc", "fs", "u2"]
    assert cpt.attrs["units"] == {"depth": "m", "qc": "MPa", "fs": "kPa", "u2": "kPa"}
    assert cpt.attrs["soundings"] == ["BH-12/CPT01", "BH-13/CPT01"] and len(cpt) == 120
    assert cpt["qc"].iloc[0] == pytest.approx(0.31)
    # The same import through `korva cpt import` and through project.cpt gives the same points.
    for f in ("a2_pile_with_cpt.kv7d", "a2_pile_with_cpt.cpt"):
        (tmp_path / f).write_bytes((CPT_FOLDER / f).read_bytes())
    subprocess.run([cli, "cpt", "import", str(CPT_FOLDER / "a2_cpt1.gef"), "--project",
                    str(tmp_path / "a2_pile_with_cpt.kv7d")], check=True, capture_output=True)
    imported = korva.Project.read(tmp_path / "a2_pile_with_cpt.kv7d").cpt
    p = korva.Project.read(CPT_FOLDER / "a2_pile_with_cpt.kv7d")
    p.cpt = korva.read_cpt(CPT_FOLDER / "a2_cpt1.gef")
    np.testing.assert_array_equal(p.cpt, imported)
    assert len(p.cpt) == 1000  # 3500 readings reduced as the desktop program does
    english = korva.Project.read(CLAY_OVER_SAND)
    english.cpt = cpt
    assert english.cpt[-1, 0] == pytest.approx(60 / 0.3048, rel=1e-4)  # ft


def test_read_cpt_corrected_depth_and_bad_input(tmp_path):
    corrected = korva.read_cpt(CPT_FOLDER / "a2_cpt1.gef", depth="corrected")
    along = korva.read_cpt(CPT_FOLDER / "a2_cpt1.gef")
    assert corrected["depth"].iloc[-1] < along["depth"].iloc[-1]
    with pytest.raises(ValueError, match="no corrected depth"):
        korva.read_cpt(CPT_FOLDER / "cone.csv", depth="corrected")
    with pytest.raises(ValueError):
        korva.read_cpt(tmp_path / "missing.gef")
    p = korva.Project.read(CLAY_OVER_SAND)
    frame = along.copy()
    frame.attrs = {}
    with pytest.raises(ValueError, match="units"):
        p.cpt = frame
