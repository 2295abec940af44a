"""Probabilistic studies: sampling, statistics, study files and the command line."""

import json
import subprocess

import numpy as np
import pytest

import korva

# The typical project: clay from 0 to 30 ft over sand down to 110 ft.
UNCERTAIN = [
    {"layer": 2, "property": "friction_angle", "distribution": "normal", "cov": 0.08},
    {"layer": 1, "property": "undrained_shear_strength", "distribution": "lognormal", "cov": 0.2},
    {"layer": 2, "property": "unit_weight", "distribution": "uniform", "cov": 0.05},
]


def test_same_seed_same_results_and_ordered_percentiles(typical):
    p = korva.Project.read(typical)
    a = korva.study(p, UNCERTAIN, samples=60, seed=7)
    b = korva.study(p, UNCERTAIN, samples=60, seed=7)
    c = korva.study(p, UNCERTAIN, samples=60, seed=8)
    np.testing.assert_array_equal(a.capacity, b.capacity)
    assert not np.array_equal(a.capacity, c.capacity)
    assert a.completed == 60 and a.stopped == 0
    for name in a.methods:
        p5, p50, p95 = a.percentile_values[name]
        assert np.all(p5 <= p50) and np.all(p50 <= p95)
        assert np.any(p5 < p95)


def test_zero_spread_gives_the_base_run_everywhere(typical):
    p = korva.Project.read(typical)
    base = korva.run(p)
    flat = [{"layer": 2, "property": "friction_angle", "distribution": "lognormal", "cov": 0.0}]
    r = korva.study(p, flat, samples=5, seed=1, design_penetration=50.0, required_load=0.0,
                    required_probability=0.9)
    assert r.methods == list(base.methods)
    for m, name in enumerate(r.methods):
        for s in range(5):
            np.testing.assert_array_equal(r.capacity[s, m], base.methods[name].total)
        np.testing.assert_array_equal(r.penetration, base.methods[name].penetration)
    # Every capacity above 0 at 50 ft: probability 1; the load 0 is reached at the top.
    assert all(v == 1.0 for v in r.probability.values())
    load = float(np.interp(42.5, r.penetration, base.methods[r.methods[0]].total))
    r2 = korva.study(p, flat, samples=3, seed=1, required_load=load, methods=[r.methods[0]])
    assert r2.required_penetration[r.methods[0]] == pytest.approx(42.5, abs=1e-9)


def test_correlated_inputs_and_values_outside_the_valid_range(typical):
    p = korva.Project.read(typical)
    wide = [
        {"layer": 2, "property": "friction_angle", "distribution": "normal", "cov": 0.5},
        {"layer": 1, "property": "unit_weight", "distribution": "lognormal", "cov": 0.3},
        {"layer": 2, "property": "unit_weight", "distribution": "lognormal", "cov": 0.3},
    ]
    r = korva.study(p, wide, samples=400, seed=3, layer_correlation=0.8)
    assert r.redrawn["layer 2 friction_angle"] > 0
    assert r.redrawn["layer 1 unit_weight"] == 0
    assert r.summary()["valid_ranges"]["layer 2 friction_angle"] == "> 0 and <= 50"
    top, bottom = p.layers[1].friction_angle
    assert np.all(r.factors[:, 0] * max(top, bottom) <= 50.0)
    assert np.all(r.factors[:, 0] * min(top, bottom) > 0.0)
    z = np.log(r.factors[:, 1:])
    assert np.corrcoef(z[:, 0], z[:, 1])[0, 1] > 0.7
    assert abs(np.corrcoef(r.factors[:, 0], z[:, 0])[0, 1]) < 0.2


def test_stopped_runs_are_counted_not_dropped(typical):
    p = korva.Project.read(typical)
    p.total_length = 150.0  # deeper than the soil profile: every run stops
    r = korva.study(p, UNCERTAIN, samples=4, seed=1, required_load=100.0)
    assert r.completed == 0 and r.stopped == 4
    assert sum(r.stop_messages().values()) == 4
    assert r.summary()["stopped_runs"] == 4
    assert r.summary()["stopped_samples"] == [0, 1, 2, 3]


@pytest.mark.parametrize("change, field", [
    ({"project": None}, "project"),
    ({"bogus": 1}, "bogus"),
    ({"samples": 0}, "samples"),
    ({"uncertain": []}, "uncertain"),
    ({"uncertain": [{"layer": 9, "property": "unit_weight", "distribution": "normal", "cov": 0.1}]},
     "uncertain[0].layer"),
    ({"uncertain": [{"layer": 2, "property": "undrained_shear_strength", "distribution": "normal", "cov": 0.1}]},
     "uncertain[0].property"),
    ({"uncertain": [{"layer": 1, "property": "unit_weight", "distribution": "weibull", "cov": 0.1}]},
     "uncertain[0].distribution"),
    ({"uncertain": [{"layer": 1, "property": "unit_weight", "distribution": "normal"}]}, "uncertain[0].cov"),
    ({"correlation": [[1, 2], [2, 1]]}, "correlation"),
    ({"design_penetration": 500, "required_load": 10}, "design_penetration"),
])
def test_bad_study_files_name_the_field(typical, tmp_path, change, field):
    data = {"project": str(typical), "samples": 3, "uncertain": UNCERTAIN}
    data.update(change)
    if data["project"] is None:
        del data["project"]
    path = tmp_path / "study.json"
    path.write_text(json.dumps(data))
    with pytest.raises(korva.StudyError, match=field.replace("[", r"\[").replace("]", r"\]")):
        korva.study(path)


def test_outputs_and_the_command_line_give_the_same_numbers(typical, cli, tmp_path):
    study = {
        "project": str(typical), "samples": 40, "seed": 11, "uncertain": UNCERTAIN,
        "methods": ["API RP 2A", "FHWA"], "design_penetration": 90, "required_load": 300,
        "required_probability": 0.9,
        "output": {"csv": "s.csv", "json": "s.json", "plot": "s.svg"},
    }
    path = tmp_path / "study.json"
    path.write_text(json.dumps(study))
    done = subprocess.run([cli, "study", str(path), "--plot", str(tmp_path / "s.png")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert "completed 40, stopped 0" in done.stdout

    r = korva.study(path)
    r.to_json(tmp_path / "py.json")
    assert json.loads((tmp_path / "s.json").read_text()) == json.loads((tmp_path / "py.json").read_text())
    csv = (tmp_path / "s.csv").read_text().splitlines()
    assert csv[0] == "method,penetration_ft,P5_kips,P50_kips,P95_kips,mean_kips,std_kips"
    assert len(csv) == 1 + 2 * len(r.penetration)
    assert (tmp_path / "s.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert not (tmp_path / "s.svg").exists()  # the command's --plot replaces the file's
    doc = json.loads((tmp_path / "s.json").read_text())
    assert set(doc["methods"]) == {"API RP 2A", "FHWA"}
    assert 0.0 <= doc["methods"]["FHWA"]["probabilityCapacityExceedsLoad"] <= 1.0

    (tmp_path / "broken.json").write_text('{"project": 3}')
    bad = subprocess.run([cli, "study", str(tmp_path / "broken.json")], capture_output=True, text=True)
    assert bad.returncode == 2 and "'project'" in bad.stderr


def test_cone_resistance_factor_moves_only_the_cone_methods():
    from conftest import SOURCE

    p = korva.Project.read(SOURCE / "examples" / "offshore-pipe-si" / "offshore_pipe.kv7d")
    cone = [{"layer": i + 1, "property": "qc_scale", "distribution": "lognormal", "cov": 0.3}
            for i in range(len(p.layers))]
    r = korva.study(p, cone, samples=20, seed=1)
    assert r.units == {"length": "m", "force": "kN"}
    api = r.capacity[:, r.methods.index("API RP 2A"), -1]
    assert np.all(api == api[0])  # API RP 2A does not use the cone resistance
    for name in ("NGI", "ICP/MTD", "Fugro", "UWA"):
        assert np.ptp(r.capacity[:, r.methods.index(name), -1]) > 0
    flat = [dict(c, cov=0.0) for c in cone]
    base = korva.run(p)
    same = korva.study(p, flat, samples=2, seed=1)
    for m, name in enumerate(same.methods):
        np.testing.assert_array_equal(same.capacity[1, m], base.methods[name].total)


class _NoRuns:
    """An executor that fails the test if the study starts a run."""

    def submit(self, *args, **kwargs):
        raise AssertionError("a run was started before the study inputs were checked")


def test_a_capacity_equal_to_the_load_reaches_it(typical):
    # Zero spread: every run is the base run. At a printed penetration whose capacity is
    # the load itself, the capacity reaches the load in every run (P = 1), and that
    # penetration is the required one, by the same comparison (capacity >= load).
    p = korva.Project.read(typical)
    base = korva.run(p)
    name = list(base.methods)[0]
    flat = [{"layer": 2, "property": "friction_angle", "distribution": "lognormal", "cov": 0.0}]
    penetration = base.methods[name].penetration
    i = len(penetration) // 2
    z, load = float(penetration[i]), float(base.methods[name].total[i])
    assert load > float(base.methods[name].total[i - 1])  # the capacity grows there
    r = korva.study(p, flat, samples=3, seed=1, methods=[name], design_penetration=z, required_load=load)
    assert r.probability[name] == 1.0 and r.probability_all_runs[name] == 1.0
    assert r.required_penetration[name] == pytest.approx(z, abs=1e-9)
    above = korva.study(p, flat, samples=3, seed=1, methods=[name], design_penetration=z,
                        required_load=load * (1 + 1e-9))
    assert above.probability[name] == 0.0


def test_uniform_bounds_hold_for_the_top_and_the_bottom_of_the_layer(typical):
    # Friction angle 32 at the top and 36 at the bottom, bounds [31, 37]: one factor per
    # sample, from 31/32 = 0.96875 to 37/36 = 1.02778, so the top stays within 31 to 32.9
    # and the bottom within 34.9 to 37 (bounds read on the mean, 34, let the bottom reach
    # 36 x 37/34 = 39.2).
    p = korva.Project.read(typical)
    p.layers[1].friction_angle = (32.0, 36.0)
    u = [{"layer": 2, "property": "friction_angle", "distribution": "uniform", "bounds": [31, 37]}]
    r = korva.study(p, u, samples=60, seed=5, methods=["API RP 2A"])
    f = r.factors[:, 0]
    assert np.all(32.0 * f >= 31.0 - 1e-9) and np.all(36.0 * f <= 37.0 + 1e-9)
    assert f.min() < 31.0 / 32.0 + 0.02 and f.max() > 37.0 / 36.0 - 0.02
    assert r.redrawn["layer 2 friction_angle"] == 0


@pytest.mark.parametrize("change, field", [
    ({"design_penetration": 500.0, "required_load": 10.0}, "design_penetration"),
    ({"design_penetration": -1.0}, "design_penetration"),
    ({"design_penetration": "deep"}, "design_penetration"),
    ({"uncertain": [{"layer": 2, "property": "friction_angle", "distribution": "uniform", "bounds": [33, 35]}]},
     r"uncertain\[0\].bounds"),
])
def test_study_inputs_are_checked_before_the_first_run(typical, change, field):
    # Layer 2 runs from 32 to 36 degrees here: no one factor keeps both ends within [33, 35].
    p = korva.Project.read(typical)
    p.layers[1].friction_angle = (32.0, 36.0)
    options = dict(change)
    uncertain = options.pop("uncertain", UNCERTAIN)
    with pytest.raises(korva.StudyError, match=field):
        korva.study(p, uncertain, samples=10_000, seed=1, executor=_NoRuns(), **options)


def test_an_output_folder_that_is_not_there_is_refused_before_the_first_run(typical, tmp_path):
    path = tmp_path / "study.json"
    path.write_text(json.dumps({"project": str(typical), "samples": 10_000, "uncertain": UNCERTAIN,
                                "output": {"csv": "no-such-folder/s.csv"}}))
    with pytest.raises(korva.StudyError, match=r"output\.csv.*does not exist"):
        korva.study(path, executor=_NoRuns())


def test_sketched_percentiles_lie_within_their_tolerance_of_the_exact_ones():
    from korva import _reduce

    rng = np.random.default_rng(4)
    n = 100_000
    # Columns like capacities (lognormal), with zeros, negatives and a constant column.
    values = np.column_stack([
        np.exp(5.0 + 0.3 * rng.standard_normal(n)),
        np.where(rng.random(n) < 0.3, 0.0, 50.0 * rng.random(n)),
        -np.exp(2.0 + rng.standard_normal(n)),
        np.full(n, 123.456),
    ])
    percentiles = [0, 1, 5, 50, 90, 95, 100]
    exact = np.percentile(values, percentiles, axis=0)
    # Sketched in uneven chunks and merged, as the workers and the client do.
    parts = [_reduce.sketch(values[a:b]) for a, b in ((0, 1), (1, 40_000), (40_000, n))]
    keys, counts = _reduce.merge_sketches(parts)
    got = _reduce.sketch_percentiles(keys, counts, values.shape[1], percentiles)
    tolerance = _reduce.SKETCH_ACCURACY * np.abs(exact) + 1e-12
    assert np.all(np.abs(got - exact) <= tolerance + 1e-9 * np.abs(exact)), np.max(np.abs(got - exact) / tolerance)
    # The moments merge to the exact mean and standard deviation.
    merged = _reduce.moments(values[:10])
    merged = _reduce.merge_moments(merged, _reduce.moments(values[10:]))
    np.testing.assert_allclose(merged[1], values.mean(axis=0), rtol=1e-12)
    np.testing.assert_allclose(np.sqrt(merged[2] / (n - 1)), values.std(axis=0, ddof=1), rtol=1e-9, atol=1e-8)


def test_a_sketched_study_agrees_with_the_exact_one(typical, monkeypatch):
    from korva import _study

    p = korva.Project.read(typical)
    options = dict(samples=300, seed=9, design_penetration=90.0, required_load=400.0)
    exact = korva.study(p, UNCERTAIN, **options)
    monkeypatch.setattr(_study, "EXACT_PERCENTILE_SAMPLES", 100)
    sketched = korva.study(p, UNCERTAIN, **options)
    assert exact.percentile_tolerance == 0.0 and sketched.percentile_tolerance > 0
    assert sketched.capacity is None
    for name in exact.methods:
        np.testing.assert_allclose(sketched.percentile_values[name], exact.percentile_values[name],
                                   rtol=2 * sketched.percentile_tolerance)
        np.testing.assert_allclose(sketched.mean[name], exact.mean[name], rtol=1e-12)
        np.testing.assert_allclose(exact.std[name], exact.capacity[:, exact.methods.index(name)].std(axis=0, ddof=1),
                                   rtol=1e-9, atol=1e-9)
        assert sketched.probability[name] == exact.probability[name]


def test_per_sample_rows_are_streamed_to_a_file(typical, tmp_path):
    p = korva.Project.read(typical)
    path = tmp_path / "samples.csv"
    r = korva.study(p, UNCERTAIN, samples=30, seed=2, design_penetration=90.0, output={"samples": str(path)})
    rows = path.read_text().splitlines()
    assert rows[0].split(",")[:5] == ["sample", "status", "layer 2 friction_angle factor",
                                      "layer 1 undrained_shear_strength factor", "layer 2 unit_weight factor"]
    assert len(rows) == 31 and not (tmp_path / "samples.csv.tmp").exists()
    for s in (0, 17, 29):
        cells = rows[1 + s].split(",")
        assert int(cells[0]) == s and int(cells[1]) == 0
        np.testing.assert_array_equal([float(c) for c in cells[2:5]], r.factors[s])
        for m, name in enumerate(r.methods):
            assert float(cells[5 + m]) == pytest.approx(np.interp(90.0, r.penetration, r.capacity[s, m]), rel=1e-12)


def test_latin_hypercube_fills_every_stratum_with_the_same_seed_rules(typical):
    p = korva.Project.read(typical)
    flat = [{"layer": 2, "property": "unit_weight", "distribution": "uniform", "cov": 0.05},
            {"layer": 1, "property": "unit_weight", "distribution": "uniform", "cov": 0.05}]
    a = korva.study(p, flat, samples=40, seed=3, sampling="latin_hypercube")
    b = korva.study(p, flat, samples=40, seed=3, sampling="latin_hypercube")
    np.testing.assert_array_equal(a.factors, b.factors)
    half = np.sqrt(3.0) * 0.05
    for j in range(2):
        strata = np.floor((a.factors[:, j] - (1 - half)) / (2 * half) * 40).astype(int)
        assert sorted(strata) == list(range(40))
    mc = korva.study(p, flat, samples=40, seed=3)
    assert not np.array_equal(mc.factors, a.factors)
    with pytest.raises(korva.StudyError, match="sampling"):
        korva.study(p, flat, samples=4, sampling="sobol")


def test_a_worker_that_dies_names_the_samples_lost(typical):
    import concurrent.futures
    import concurrent.futures.process

    class Failing(concurrent.futures.ThreadPoolExecutor):
        calls = 0

        def submit(self, fn, *args):
            Failing.calls += 1
            if Failing.calls == 2:
                future = concurrent.futures.Future()
                future.set_exception(concurrent.futures.process.BrokenProcessPool("worker died"))
                return future
            return super().submit(fn, *args)

    p = korva.Project.read(typical)
    with Failing(max_workers=1) as pool:
        with pytest.raises(korva.StudyError, match=r"25 of 100 samples were lost \(samples 25-49"):
            korva.study(p, UNCERTAIN, samples=100, seed=1, executor=pool, progress=False)


def test_progress_bar_only_when_asked_or_on_a_terminal(typical, capsys):
    pytest.importorskip("tqdm")
    p = korva.Project.read(typical)
    korva.study(p, UNCERTAIN, samples=30, seed=1)
    assert capsys.readouterr().err == ""  # standard error is no terminal here
    korva.study(p, UNCERTAIN, samples=30, seed=1, progress=True)
    assert "korva study" in capsys.readouterr().err
