"""Load tests from Python: the comparison in a run's results, the summary of many tests and
the bias carried into a study as a model factor."""

import json
import shutil

import numpy as np
import pytest

import korva
from conftest import SOURCE

EXAMPLE = SOURCE / "examples" / "load-test"


@pytest.fixture
def tested(tmp_path):
    """The example pile with its load test, and a twin measured 10 % stronger."""
    for name in ("pier3_test_pile.kv7d", "pier3_test_pile.kvloadtest"):
        shutil.copy(EXAMPLE / name, tmp_path / name)
    shutil.copy(EXAMPLE / "pier3_test_pile.kv7d", tmp_path / "twin.kv7d")
    twin = json.loads((EXAMPLE / "pier3_test_pile.kvloadtest").read_text())
    for p in twin["points"]:
        p["load"] *= 1.1
    (tmp_path / "twin.kvloadtest").write_text(json.dumps(twin))
    return tmp_path


def test_results_carry_the_comparison_with_the_test_beside_the_project(tested):
    r = korva.run(korva.Project.read(tested / "pier3_test_pile.kv7d"), report=False)
    lt = r.load_test
    assert lt["schemaVersion"] == 1 and lt["units"]["load"] == "kips"
    davisson = lt["interpretations"][0]
    assert davisson["criterion"] == "davisson" and davisson["load"] == pytest.approx(531.15, abs=0.01)
    api = next(m for m in lt["methods"] if m["name"] == "API RP 2A")
    assert api["predicted"] == pytest.approx(r.methods["API RP 2A"].total[-1])
    assert api["measuredOverPredicted"]["davisson"] == pytest.approx(davisson["load"] / api["predicted"])
    # No test beside a project: no comparison; a bad file named: refused with its row.
    shutil.copy(EXAMPLE / "pier3_test_pile.kv7d", tested / "plain.kv7d")
    assert korva.run(korva.Project.read(tested / "plain.kv7d"), report=False).load_test is None
    bad = tested / "bad.kvloadtest"
    bad.write_text('{"units": {"load": "kN", "settlement": "mm"}, "points": '
                   '[{"load": 0, "settlement": 0}, {"load": 10, "settlement": -1}, {"load": 20, "settlement": 2}]}')
    with pytest.raises(ValueError, match="row 2: the settlement is negative"):
        korva.run(korva.Project.read(tested / "plain.kv7d"), load_test=bad)


def test_summary_gives_mean_and_cov_and_writes_the_plot(tested):
    (tested / "orphan.kvloadtest").write_text("{}")
    s = korva.load_test_summary(tested, "maximumLoad", plot=tested / "bias.svg", json_file=tested / "bias.json")
    api = s["bias"]["API RP 2A"]
    ratios = [p["measured"] / p["predicted"] for p in s["pairs"]
              if p["method"] == "API RP 2A" and p["criterion"] == "maximumLoad"]
    assert api["count"] == 2 and len(ratios) == 2
    assert ratios[1] == pytest.approx(1.1 * ratios[0])
    assert api["mean"] == pytest.approx(np.mean(ratios))
    assert api["cov"] == pytest.approx(np.std(ratios, ddof=1) / np.mean(ratios))
    assert any("orphan" in why for why in s["skipped"])
    assert "1:1" in (tested / "bias.svg").read_text()
    assert json.loads((tested / "bias.json").read_text())["bias"] == s["bias"]


def test_a_bias_is_a_model_factor_on_the_methods_capacity(typical, tmp_path):
    p = korva.Project.read(typical)
    flat = [{"layer": 2, "property": "friction_angle", "distribution": "lognormal", "cov": 0.0}]
    base = korva.study(p, flat, samples=200, seed=3)
    name = base.methods[0]
    biased = korva.study(p, flat, samples=200, seed=3, model_factors={name: {"mean": 1.2, "cov": 0.25}})
    ratio = biased.capacity[:, 0, -1] / base.capacity[:, 0, -1]
    assert ratio.mean() == pytest.approx(1.2, rel=0.06)
    assert ratio.std(ddof=1) / ratio.mean() == pytest.approx(0.25, rel=0.2)
    # One factor per sample along the whole table; other methods untouched.
    np.testing.assert_allclose(biased.capacity[:, 0, :] / base.capacity[:, 0, :], ratio[:, None] * np.ones_like(
        base.capacity[:, 0, :]), rtol=1e-12)
    np.testing.assert_array_equal(biased.capacity[:, 1:, :], base.capacity[:, 1:, :])
    # The bias of a summary file is read as it is; a bad one names the field.
    summary = tmp_path / "bias.json"
    summary.write_text(json.dumps({"bias": {name: {"mean": 0.9, "cov": 0.0}}}))
    scaled = korva.study(p, flat, samples=5, seed=3, model_factors=str(summary))
    np.testing.assert_allclose(scaled.capacity[:, 0, :], 0.9 * base.capacity[:5, 0, :], rtol=1e-12)
    with pytest.raises(korva.StudyError, match="model_factors"):
        korva.study(p, flat, samples=5, model_factors={name: {"mean": -1}})
