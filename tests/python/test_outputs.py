"""The documented outputs: every JSON output against its JSON Schema, one key style, the
version keys, numbers from single-precision inputs as typed, and every CSV column named in
the user guide."""

import csv
import json
import re
import subprocess

import pytest

import korva
from conftest import EXAMPLES, SOURCE

jsonschema = pytest.importorskip("jsonschema")
SCHEMAS = SOURCE / "docs" / "schemas"
GUIDE = (SOURCE / "docs" / "user-guide.html").read_text(encoding="utf-8")


def check(document, name):
    schema = json.loads((SCHEMAS / name).read_text())
    jsonschema.Draft202012Validator.check_schema(schema)
    jsonschema.validate(document, schema, cls=jsonschema.Draft202012Validator)
    assert document["schemaVersion"] == schema["properties"]["schemaVersion"]["const"]
    keys = []

    def walk(node, data_keys=False):
        if isinstance(node, dict):
            for k, v in node.items():
                if not data_keys:
                    keys.append(k)
                # Method names and input names are data, not keys of the layout.
                walk(v, data_keys=k in ("methods", "stopMessages", "redrawnSamples", "validRanges",
                                         "capacityPercentiles") and isinstance(v, dict))
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(document)
    for k in keys:
        assert re.fullmatch(r"[a-z][A-Za-z0-9]*|P[0-9.]+", k), f"{name}: key {k!r} is not camelCase"


def run_json(cli, project, tmp_path, *extra):
    out = tmp_path / (project.stem + ".json")
    done = subprocess.run([cli, "run", str(project), "--out", str(tmp_path), "--json", str(out), *extra],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    return json.loads(out.read_text()), out.read_text()


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda p: p.stem)
def test_run_json_of_every_example_follows_its_schema(example, example_copy, tmp_path, cli):
    doc, _ = run_json(cli, example_copy(example), tmp_path, "--design-load", "100")
    assert doc["korvaVersion"] == korva.__version__ and "design" in doc
    check(doc, "run.schema.json")


def test_tension_run_and_resistance_factors_follow_the_schema(tmp_path, cli):
    p = korva.Project.read(SOURCE / "examples" / "clay-over-sand-pipe" / "clay_over_sand.kv7d")
    p.loading_type = korva.LoadingType.TENSION
    p.write(tmp_path / "tension.kv7d")
    doc, _ = run_json(cli, tmp_path / "tension.kv7d", tmp_path, "--design-load", "50",
                      "--resistance-factors", "0.4")
    assert "selfWeight" in doc["capacity"][0]["rows"][0] and doc["loading"] == "tension"
    check(doc, "run.schema.json")


def test_numbers_from_single_precision_inputs_are_written_as_typed(tmp_path, cli):
    """The engine holds the extra t-z depths in single precision: 10.1 comes back as
    10.100000381469727 unless written as the shortest text of the float."""
    p = korva.Project.read(SOURCE / "examples" / "clay-over-sand-pipe" / "clay_over_sand.kv7d")
    p.extra_tz_depths = [10.1, 20.7]
    p.write(tmp_path / "typed.kv7d")
    doc, text = run_json(cli, tmp_path / "typed.kv7d", tmp_path)
    assert [c["depth"] for c in doc["extraTzCurves"]] == [10.1, 20.7]
    assert '"depth": 10.1,' in text
    assert [c.depth for c in korva.run(p).extra_tz_curves] == [10.1, 20.7]  # Python gives the same
    subprocess.run([cli, "run", str(tmp_path / "typed.kv7d"), "--out", str(tmp_path), "--csv", str(tmp_path / "csv")],
                   check=True, capture_output=True)
    rows = list(csv.reader((tmp_path / "csv" / "extra_tz_curves.csv").read_text().splitlines()))
    assert {row[1] for row in rows[1:]} == {"10.1", "20.7"}


def test_study_json_follows_its_schema(tmp_path, typical):
    p = korva.Project.read(typical)
    r = korva.study(p, [{"layer": 1, "property": "undrained_shear_strength", "distribution": "lognormal",
                         "cov": 0.3}], samples=6, seed=3, design_penetration=50.0, required_load=100.0)
    r.to_json(tmp_path / "study.json")
    doc = json.loads((tmp_path / "study.json").read_text())
    assert doc["korvaVersion"] == korva.__version__
    check(doc, "study.schema.json")


def test_every_csv_column_is_in_the_user_guide(tmp_path, cli, typical, example_copy):
    project = example_copy(SOURCE / "examples" / "clay-over-sand-pipe" / "clay_over_sand.kv7d")
    subprocess.run([cli, "run", str(project), "--csv", str(tmp_path / "csv"), "--design-load", "100"],
                   check=True, capture_output=True)
    subprocess.run([cli, "batch", str(project), "--summary", str(tmp_path / "batch.csv")],
                   check=True, capture_output=True)
    p = korva.Project.read(typical)
    r = korva.study(p, [{"layer": 1, "property": "unit_weight", "distribution": "normal", "cov": 0.05}],
                    samples=2, seed=1)
    r.to_csv(tmp_path / "study.csv")
    files = sorted((tmp_path / "csv").glob("*.csv")) + [tmp_path / "batch.csv", tmp_path / "study.csv"]
    assert len(files) == 9
    section = GUIDE[GUIDE.index('id="outputs"'):]
    for f in files:
        if f.parent.name == "csv":
            assert f"<code>{f.name}" in section, f.name
        with open(f, newline="") as stream:
            header = next(csv.reader(stream))
        for column in header:
            name = re.sub(r"_(ft|m|kips|kN|ksf|kPa|psi|in)$", "", column)
            assert f"<code>{name}</code>" in section, f"{f.name}: column {column} is not documented"
