"""Projects read, built and written from Python, and in-process runs against `korva run`."""

import concurrent.futures
import json
import pickle
import subprocess

import numpy as np
import pytest

import korva
from conftest import EXAMPLES, SOURCE


def cli_results(cli, project, tmp_path):
    out = tmp_path / "cli"
    subprocess.run([cli, "run", str(project), "--out", str(out), "--json", str(out / "r.json")],
                   check=True, capture_output=True)
    with open(out / "r.json") as f:
        return json.load(f), (out / (project.stem + ".kv7o")).read_bytes()


def masked(report: str) -> list:
    # The date, time and folder lines of a report differ between any two runs.
    return [line for line in report.splitlines()
            if not any(k in line.lower() for k in ("date", "time", "folder", "directory", ":\\", "/"))]


@pytest.mark.parametrize("example", EXAMPLES, ids=[e.stem for e in EXAMPLES])
def test_results_equal_the_command_line_on_every_example(example, cli, tmp_path, example_copy):
    project_path = example_copy(example)
    expected, report = cli_results(cli, project_path, tmp_path)
    r = korva.run(korva.Project.read(project_path))

    assert r.status == expected["status"] == 0
    assert [m["name"] for m in expected["capacity"]] == list(r.methods)
    for m in expected["capacity"]:
        got = r.methods[m["name"]]
        rows = m["rows"]
        np.testing.assert_array_equal(got.penetration, [x["penetration"] for x in rows])
        np.testing.assert_array_equal(got.skin_friction, [x["skinFriction"] for x in rows])
        key = "selfWeight" if r.tension else "endBearing"
        np.testing.assert_array_equal(got.end_bearing, [x[key] for x in rows])
        np.testing.assert_array_equal(got.total, [x["ultimateCapacity"] for x in rows])
        np.testing.assert_array_equal(got.unit_skin_friction, [x["unitSkinFriction"] for x in rows])
    assert len(r.tz_curves) == len(expected["tzCurves"])
    for got, want in zip(r.tz_curves, expected["tzCurves"]):
        assert got.depth == want["depth"]
        np.testing.assert_array_equal(got.x, [p["t"] for p in want["points"]])
        np.testing.assert_array_equal(got.y, [p["z"] for p in want["points"]])
    np.testing.assert_array_equal(r.tip_curve.x, [p["load"] for p in expected["tipCurve"]])
    np.testing.assert_array_equal(r.load_settlement["top_load"], [p["topLoad"] for p in expected["loadSettlement"]])
    np.testing.assert_array_equal(r.load_settlement["top_movement"],
                                  [p["topMovement"] for p in expected["loadSettlement"]])
    assert len(r.load_distributions) == len(expected["loadDistributions"])
    for got, want in zip(r.load_distributions, expected["loadDistributions"]):
        np.testing.assert_array_equal(got["load"], [x["load"] for x in want])
    assert masked(r.report) == masked(report.decode("cp1252"))
    # The warnings are the command line's, each once.
    assert r.messages == expected.get("warnings", [])
    # A run that formats no text hands over the same numbers from the engine's arrays.
    lean = korva.run(korva.Project.read(project_path), report=False)
    assert lean.report == "" and lean.messages == r.messages and list(lean.methods) == list(r.methods)
    for name, m in r.methods.items():
        for column in ("penetration", "skin_friction", "end_bearing", "total", "unit_skin_friction", "plug_flag"):
            np.testing.assert_array_equal(getattr(lean.methods[name], column), getattr(m, column))
    for a, b in zip(lean.tz_curves + [lean.tip_curve], r.tz_curves + [r.tip_curve]):
        np.testing.assert_array_equal(a.x, b.x)
        np.testing.assert_array_equal(a.y, b.y)
    for key in r.load_settlement:
        np.testing.assert_array_equal(lean.load_settlement[key], r.load_settlement[key])
    # The load-transfer parts, converted when first read, travel whole in a pickle.
    copy = pickle.loads(pickle.dumps(korva.run(korva.Project.read(project_path), report=False)))
    assert len(copy.tz_curves) == len(r.tz_curves) and len(copy.load_distributions) == len(r.load_distributions)
    np.testing.assert_array_equal(copy.tip_curve.y, r.tip_curve.y)
    np.testing.assert_array_equal(copy.load_settlement["tip_movement"], r.load_settlement["tip_movement"])
    assert copy.methods.keys() == r.methods.keys() and copy.messages == r.messages


def test_messages_name_an_unused_sounding_and_missing_values(example_copy):
    # The offshore example types qc in every layer, so its sounding changes nothing.
    offshore = korva.Project.read(example_copy(next(e for e in EXAMPLES if e.stem == "offshore_pipe")))
    r = korva.run(offshore)
    assert len(r.messages) == 1 and "IS NOT USED" in r.messages[0]
    # A remolded strength of 0 runs under the engine's rule, as on the command line, and
    # says so once per method and layer.
    clay = next(layer for layer in offshore.layers if layer.soil == "clay")
    clay.remolded_shear_strength = (0.0, 0.0)
    korva.check(offshore)
    r = korva.run(offshore)
    missing = [m for m in r.messages if "NO REMOLDED SHEAR STRENGTH" in m]
    assert sorted(m.split(":")[0] for m in missing) == ["WARNING - Fugro", "WARNING - ICP/MTD", "WARNING - UWA"]


def test_run_writes_no_files_unless_asked(typical, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    project = korva.Project.read(typical)
    before = sorted(p.name for p in typical.parent.iterdir())
    korva.run(project)
    assert sorted(p.name for p in typical.parent.iterdir()) == before
    assert list(tmp_path.iterdir()) == []

    korva.run(project, out_dir=tmp_path / "out")
    assert sorted(p.name for p in (tmp_path / "out").iterdir()) == ["typical.kv7o", "typical.kv7p"]


def test_write_then_read_keeps_the_project_and_its_cpt(example_copy, tmp_path):
    source = example_copy(EXAMPLES[-1])  # the SI offshore pile with CPT data
    project = korva.Project.read(source)
    assert project.cpt.shape[0] > 0
    project.write(tmp_path / "copy.kv7d")
    again = korva.Project.read(tmp_path / "copy.kv7d")
    assert again.input_text() == project.input_text()
    np.testing.assert_allclose(again.cpt, project.cpt, rtol=1e-6)
    assert pickle.loads(pickle.dumps(project)).input_text() == project.input_text()


def test_project_built_in_code_runs_and_states_its_units(tmp_path):
    p = korva.Project()
    p.title = "Pipe pile from code"
    p.outer_diameter, p.inner_diameter, p.elastic_modulus = 24.0, 23.0, 29e6
    p.total_length, p.increment_length = 60.0, 1.0
    p.methods = ["API RP 2A", 1]
    p.layers[0].bottom = 30.0  # a new project has one empty sand layer
    sand = p.layers[0]
    sand.unit_weight, sand.friction_angle, sand.ko, sand.nq = 110.0, 30.0, 1.0, 20.0
    p.add_layer("clay", 100.0, unit_weight=(115.0, 120.0), undrained_shear_strength=(1000.0, 2000.0))
    assert [layer.soil for layer in p.layers] == ["sand", "clay"]
    assert p.layers[1].top == 30.0
    assert p.layers[1].undrained_shear_strength == (1000.0, 2000.0)
    assert p.units["outer_diameter"] == "in" and p.units["total_length"] == "ft"
    assert p.layers[1].units("undrained_shear_strength") == "lbs/ft^2"

    r = korva.run(p)
    assert set(r.methods) == {"FHWA", "API RP 2A"}
    api = r.methods["API RP 2A"]
    assert api.penetration[-1] == pytest.approx(60.0)
    assert api.total[-1] > api.total[30] > 0

    p.write(tmp_path / "code.kv7d")
    np.testing.assert_array_equal(korva.run(korva.Project.read(tmp_path / "code.kv7d")).methods["API RP 2A"].total,
                                  api.total)


def test_bad_input_raises_clear_exceptions(typical, tmp_path):
    with pytest.raises(korva.ProjectError, match="not found"):
        korva.Project.read(tmp_path / "missing.kv7d")
    (tmp_path / "bad.kv7d").write_text("title\n\n\n1 1 x 1\n")
    with pytest.raises(korva.ProjectError, match="bad.kv7d"):
        korva.Project.read(tmp_path / "bad.kv7d")
    p = korva.Project.read(typical)
    with pytest.raises(AttributeError, match="undrained_shear_strength"):
        p.layers[1].undrained_shear_strength  # a sand layer
    with pytest.raises(AttributeError):
        p.pile_colour = 3
    with pytest.raises(IndexError):
        p._core.layer_value(7, "unit_weight")
    with pytest.raises(ValueError, match="unknown method"):
        p.methods = ["Euler"]
    with pytest.raises(ValueError, match="below"):
        p.add_layer("sand", 5.0)
    with pytest.raises(ValueError, match="units"):
        p.set_units("imperial")

    # The desktop program's checks before a run; the project itself stays as it was.
    p.elastic_modulus = 0.0
    with pytest.raises(korva.ProjectError, match="Modulus of Elasticity"):
        korva.run(p)
    p.elastic_modulus = 29e6

    # A pile longer than its soil profile stops the run with the engine's message.
    p.total_length = 150.0
    with pytest.raises(korva.AnalysisError) as stopped:
        korva.run(p)
    assert stopped.value.results.status == 1
    assert "DEEPEST SOIL PROFILE" in stopped.value.message
    assert "DEEPEST SOIL PROFILE" in stopped.value.results.report


def test_parallel_runs_equal_serial_runs(typical):
    base = korva.Project.read(typical)
    projects = []
    for length in (60.0, 70.0, 80.0, 90.0, 100.0, 65.0, 75.0, 85.0):
        p = base.copy()
        p.total_length = length
        projects.append(p)
    serial = [korva.run(p, report=False) for p in projects]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(lambda p: korva.run(p, report=False), projects))
    for a, b in zip(serial, parallel):
        assert list(a.methods) == list(b.methods)
        for name in a.methods:
            np.testing.assert_array_equal(a.methods[name].total, b.methods[name].total)
        np.testing.assert_array_equal(a.load_settlement["top_load"], b.load_settlement["top_load"])


def test_a_silt_blow_count_gives_the_same_capacity_in_both_unit_systems():
    # An open 24 x 22 in pipe in silt (cu 1000 psf, blow count 12), USACE. The blow count is
    # a count in both unit systems, never a remolded strength, so the plug carries no
    # friction and the coring tip is 9 cu on the wall annulus:
    # 9 x 1 ksf x 0.7853975 x (24^2 - 22^2)/144 ft^2 = 4.5160 kips (20.088 kN). The project
    # converted to SI gives the same capacities (the count used to become 12 kPa in SI
    # against 12 psf in English).
    p = korva.Project("english")
    p.clear_layers()
    p.add_layer("silt", 40.0, unit_weight=110, friction_angle=28, blow_count=12, ko=0.8,
                undrained_shear_strength=1000)
    p.outer_diameter, p.inner_diameter, p.elastic_modulus = 24.0, 22.0, 29e6
    p.total_length, p.increment_length = 30.0, 1.0
    p.methods, p.load_transfer_method = ["USACE"], 2
    english = korva.run(p).methods["USACE"]
    si_project = p.copy()
    si_project.set_units("si")
    si = korva.run(si_project).methods["USACE"]
    assert english.end_bearing[-1] == pytest.approx(9 * 0.7853975 * (24**2 - 22**2) / 144, rel=1e-6)
    kn_per_kip = 4.448222
    assert si.end_bearing[-1] == pytest.approx(english.end_bearing[-1] * kn_per_kip, rel=1e-5)
    np.testing.assert_allclose(np.asarray(si.total)[1:], np.asarray(english.total)[1:] * kn_per_kip, rtol=5e-3)


def test_reading_completes_an_interrupted_save_under_any_spelling(tmp_path, monkeypatch):
    # A save cut between its renames: the new files and a complete journal beside the old pair.
    p = korva.Project.read(EXAMPLES[0])
    p.write(tmp_path / "pile.kv7d")
    p.title = "Saved after the cut"
    p.write(tmp_path / "new.kv7d")
    folder = tmp_path.resolve()
    (folder / "pile.kv7d.saving-00000001").write_bytes((folder / "new.kv7d").read_bytes())
    (folder / "pile.cpt.saving-00000001").write_bytes((folder / "new.cpt").read_bytes())
    fields = [folder / "pile.kv7d.saving-00000001", folder / "pile.kv7d",
              folder / "pile.cpt.saving-00000001", folder / "pile.cpt"]
    journal = "KORVA SAVE JOURNAL\n" + "".join(f"{len(str(f).encode())} {f}\n" for f in fields) + "END\n"
    (folder / "pile.kv7d.journal").write_bytes(journal.encode())

    (tmp_path / "sub").mkdir()
    monkeypatch.chdir(tmp_path / "sub")
    with pytest.warns(UserWarning, match="has now been completed"):
        q = korva.Project.read("../pile.kv7d")
    assert q.title == "Saved after the cut"
    assert not (folder / "pile.kv7d.journal").exists()


@pytest.mark.parametrize("name, title, message", [
    ("", "Pile", "names no file"),
    ("pile.kv7d", "Pile\nA", "title holds a line break"),
    ("pile.kv7d", "Pile\r", "title holds a line break"),
])
def test_writes_that_could_not_be_read_back_are_refused(tmp_path, monkeypatch, name, title, message):
    monkeypatch.chdir(tmp_path)
    p = korva.Project.read(EXAMPLES[0])
    p.title = title
    with pytest.raises(korva.ProjectError, match=message):
        p.write(name)
    assert list(tmp_path.iterdir()) == []


def test_the_package_modules_import_one_way_and_init_only_hands_names_on():
    import ast
    import pathlib

    package = pathlib.Path(korva.__file__).parent
    graph = {}
    for path in package.glob("*.py"):
        tree = ast.parse(path.read_text())
        uses = set()
        for node in ast.walk(tree):
            if isinstance(node, ast.ImportFrom) and node.level == 1:
                uses |= {node.module} if node.module else {a.name for a in node.names}
        graph[path.stem] = uses - {"_korva"}
        if path.stem == "__init__":
            kinds = {type(n) for n in tree.body}
            assert kinds <= {ast.Expr, ast.ImportFrom, ast.Assign, ast.AnnAssign}, kinds
        elif path.stem != "__main__":
            # Imports of the package's own modules sit at the top, not inside functions.
            for node in ast.walk(tree):
                if isinstance(node, (ast.FunctionDef, ast.AsyncFunctionDef)):
                    for inner in ast.walk(node):
                        assert not (isinstance(inner, ast.ImportFrom) and inner.level == 1), (path.name, node.name)
    graph.pop("__main__", None)
    graph.pop("__init__")
    order, seen = [], set()

    def visit(name, stack=()):
        assert name not in stack, f"import cycle: {' -> '.join(stack + (name,))}"
        if name in seen:
            return
        for used in graph.get(name, ()):
            visit(used, stack + (name,))
        seen.add(name)

    for name in graph:
        visit(name)


def test_unified_method_by_name_and_in_the_results(example_copy):
    project = korva.Project.read(example_copy(SOURCE / "examples/unified-offshore-si/unified_offshore.kv7d"))
    assert korva.METHODS[10] == "Unified"
    r = korva.run(project)
    unified = r.methods["Unified"]
    assert unified.code == 10
    assert r.load_transfer_method == 10
    # Selected by name alone, its numbers do not change.
    project.methods = ["Unified"]
    assert project.methods == [10]
    again = korva.run(project)
    assert list(again.methods) == ["Unified"]
    np.testing.assert_array_equal(again.methods["Unified"].total, unified.total)
