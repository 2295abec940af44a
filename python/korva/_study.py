"""Probabilistic capacity studies: a base project run many times with uncertain soil.

Each uncertain input is one property of one layer (numbered from 1, top down), or
``qc_scale``, a factor on the layer's cone resistance (its qc values and the CPT points
within its depths). A sample multiplies the layer's top and bottom values by one factor,
so the shape of the profile within the layer is kept and the mean is the project's value:

* ``normal``: factor 1 + cov * z;
* ``lognormal``: the factor's logarithm normal with mean 1 and the given cov;
* ``uniform``: with ``bounds`` [low, high] in the property's units, a factor uniform over
  the factors that keep every sampled value of the layer, its top and its bottom, within
  the bounds (for ``qc_scale`` the bounds are the factors themselves); with ``cov``, a
  factor between 1 -/+ sqrt(3) * cov.

Correlation is that of the underlying standard normal variables (a Gaussian copula):
``layer_correlation`` between inputs of the same property in different layers, or a full
``correlation`` matrix. All samples are drawn up front from the seed, in the calling
process, so the same study gives the same numbers with any executor and any chunking.

Sampled values outside a property's valid range (a friction angle above 50 degrees, a
strength or unit weight not above 0, ...) are not clipped: the whole sample is drawn
again (the distribution is truncated to the valid range) and the redrawn samples are
counted per input and reported. Runs that stop are counted, with their messages, and
left out of the percentiles; the probabilities that the capacity reaches the load
(capacity >= load, the comparison of the required penetration too) are given over the
completed runs and, counting a stopped run as not reaching the load, over all runs.
Study inputs that no run can honour (a design penetration beyond the pile, bounds that
no factor meets at the layer's top and bottom) are refused before the first run.
"""

from __future__ import annotations

import concurrent.futures
import json
import math
import os
import stat
import tempfile
from dataclasses import dataclass, field

import numpy as np

from . import _korva, _load_test, _native, _reduce
from ._outputs import study_document
from ._project import Project, ProjectError, _method_code, check

DISTRIBUTIONS = ("normal", "lognormal", "uniform")
DEFAULT_PERCENTILES = (5.0, 50.0, 95.0)
SAMPLING = ("monte_carlo", "latin_hypercube")
# Output files: percentile table, all results, capacity bands, per-sample rows.
OUTPUTS = ("csv", "json", "plot", "samples")

# Valid ranges of sampled values: (lowest, lowest allowed itself, highest).
_VALID = {
    "friction_angle": (0.0, False, 50.0),
    "undrained_shear_strength": (0.0, False, math.inf),
    "remolded_shear_strength": (0.0, True, math.inf),
    "unit_weight": (0.0, False, math.inf),
    "ko": (0.0, False, math.inf),
    "nq": (0.0, False, math.inf),
    "plasticity_index": (0.0, True, math.inf),
    "yield_stress_ratio": (0.0, False, math.inf),
    "qc": (0.0, True, math.inf),
    "qc_scale": (0.0, False, math.inf),
    "user_skin_friction": (0.0, True, math.inf),
    "user_end_bearing": (0.0, True, math.inf),
}
# Samples drawn in one go before the valid ones are kept; the study gives up when fewer
# than one in this many draws is valid.
_MAX_DRAWS_PER_SAMPLE = 100


class StudyError(ValueError):
    """A study that cannot run: the message names the field at fault."""


@dataclass
class Uncertain:
    layer: int  # from 1, top down
    property: str
    distribution: str
    cov: float | None = None
    bounds: tuple | None = None


@dataclass
class Study:
    """A study as read from a study file or built in code."""

    project: object  # korva.Project
    uncertain: list
    samples: int = 1000
    seed: int = 0
    methods: list | None = None
    correlation: np.ndarray | None = None
    layer_correlation: float = 0.0
    percentiles: tuple = DEFAULT_PERCENTILES
    design_penetration: float | None = None
    required_load: float | None = None
    required_probability: float = 0.9
    output: dict = field(default_factory=dict)
    # Model uncertainty per method: {method: {"mean", "cov"}} of measured/predicted, or the
    # path of a load-test summary whose bias is taken (korva.load_test_summary).
    model_factors: dict | str | None = None
    # The study file read, when there is one (an output may not name it).
    source: str | None = None
    # "monte_carlo" or "latin_hypercube".
    sampling: str = "monte_carlo"

    @classmethod
    def from_dict(cls, data: dict, base_dir: str = ".") -> "Study":
        if not isinstance(data, dict):
            raise StudyError("a study file holds one JSON object")
        known = {"project", "uncertain", "samples", "seed", "methods", "correlation",
                 "layer_correlation", "percentiles", "design_penetration", "required_load",
                 "required_probability", "output", "model_factors", "sampling"}
        for key in data:
            if key not in known:
                raise StudyError(f"unknown field '{key}' (known: {', '.join(sorted(known))})")
        if "project" not in data:
            raise StudyError("field 'project' is missing: the base project (.kv7d)")
        path = data["project"]
        if not isinstance(path, str) or not path:
            raise StudyError("field 'project' must be the path of a project file")
        path = path if os.path.isabs(path) else os.path.join(base_dir, path)
        try:
            project = Project.read(path)
        except (ValueError, OSError) as error:
            raise StudyError(f"field 'project': {error}") from None
        uncertain = data.get("uncertain")
        if not isinstance(uncertain, list) or not uncertain:
            raise StudyError("field 'uncertain' must be a list of at least one uncertain input")
        inputs = [_uncertain(u, i) for i, u in enumerate(uncertain)]
        kwargs = {}
        for name, kind in (("samples", int), ("seed", int)):
            if name in data:
                value = data[name]
                if not isinstance(value, int) or isinstance(value, bool) or value < (1 if name == "samples" else 0):
                    raise StudyError(f"field '{name}' must be a whole number"
                                     + (" of at least 1" if name == "samples" else " of at least 0"))
                kwargs[name] = value
        for name in ("design_penetration", "required_load", "layer_correlation", "required_probability"):
            if name in data:
                kwargs[name] = _number(data[name], name)
        if "methods" in data:
            if not isinstance(data["methods"], list) or not data["methods"]:
                raise StudyError("field 'methods' must be a list of method names or codes")
            kwargs["methods"] = data["methods"]
        if "percentiles" in data:
            p = data["percentiles"]
            if not isinstance(p, list) or not p:
                raise StudyError("field 'percentiles' must be a list of numbers from 0 to 100")
            kwargs["percentiles"] = tuple(_number(v, "percentiles") for v in p)
        if "correlation" in data:
            try:
                kwargs["correlation"] = np.asarray(data["correlation"], dtype=float)
            except (TypeError, ValueError):
                raise StudyError("field 'correlation' must be a square matrix of numbers") from None
        if "output" in data:
            out = data["output"]
            if not isinstance(out, dict) or any(k not in OUTPUTS or not isinstance(v, str)
                                                for k, v in out.items()):
                raise StudyError("field 'output' may name files 'csv', 'json', 'plot' and 'samples'")
            kwargs["output"] = {k: v if os.path.isabs(v) else os.path.join(base_dir, v) for k, v in out.items()}
        if "sampling" in data:
            kwargs["sampling"] = data["sampling"]
        if "model_factors" in data:
            mf = data["model_factors"]
            kwargs["model_factors"] = mf if not isinstance(mf, str) or os.path.isabs(mf) else os.path.join(base_dir, mf)
        return cls(project=project, uncertain=inputs, **kwargs)

    @classmethod
    def read(cls, path: str | os.PathLike) -> "Study":
        path = os.fspath(path)
        try:
            data = json.loads(_korva.read_file(path, _korva.MAX_COMPANION_FILE_BYTES).decode("utf-8"))
        except OSError as error:
            raise StudyError(f"the study file cannot be read: {error}") from None
        except UnicodeDecodeError:
            raise StudyError(f"the study file {path} is not UTF-8 text") from None
        except json.JSONDecodeError as error:
            raise StudyError(f"the study file {path} is not valid JSON: {error}") from None
        study = cls.from_dict(data, os.path.dirname(os.path.abspath(path)))
        study.source = os.path.abspath(path)
        if not study.output:
            stem = os.path.splitext(os.path.abspath(path))[0]
            study.output = {"csv": stem + "_percentiles.csv", "json": stem + "_results.json",
                            "plot": stem + "_capacity.png"}
        return study


def _number(value, name: str) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise StudyError(f"field '{name}' must be a number")
    return float(value)


def _uncertain(u, i: int) -> Uncertain:
    where = f"uncertain[{i}]"
    if not isinstance(u, dict):
        raise StudyError(f"field '{where}' must be an object with layer, property and distribution")
    for key in u:
        if key not in ("layer", "property", "distribution", "cov", "bounds"):
            raise StudyError(f"field '{where}.{key}' is not known")
    layer = u.get("layer")
    if not isinstance(layer, int) or isinstance(layer, bool) or layer < 1:
        raise StudyError(f"field '{where}.layer' must be a layer number from 1")
    prop = u.get("property")
    if not isinstance(prop, str):
        raise StudyError(f"field '{where}.property' must name a layer property or 'qc_scale'")
    dist = u.get("distribution")
    if dist not in DISTRIBUTIONS:
        raise StudyError(f"field '{where}.distribution' must be one of {', '.join(DISTRIBUTIONS)}")
    cov = u.get("cov")
    bounds = u.get("bounds")
    if cov is not None:
        cov = _number(cov, where + ".cov")
        if cov < 0:
            raise StudyError(f"field '{where}.cov' must not be negative")
    if bounds is not None:
        if dist != "uniform":
            raise StudyError(f"field '{where}.bounds' is only for the uniform distribution")
        if (not isinstance(bounds, list) or len(bounds) != 2):
            raise StudyError(f"field '{where}.bounds' must be [low, high]")
        bounds = (_number(bounds[0], where + ".bounds"), _number(bounds[1], where + ".bounds"))
        if not bounds[0] < bounds[1]:
            raise StudyError(f"field '{where}.bounds' must have low below high")
    if (cov is None) == (bounds is None) and dist == "uniform":
        raise StudyError(f"field '{where}' needs either 'cov' or 'bounds'")
    if cov is None and dist != "uniform":
        raise StudyError(f"field '{where}.cov' is missing")
    return Uncertain(layer, prop, dist, cov, bounds)


def _normal_cdf(z: np.ndarray) -> np.ndarray:
    erf = np.frompyfunc(math.erf, 1, 1)
    return 0.5 * (1.0 + erf(z / math.sqrt(2.0)).astype(float))


def _bounds_as_factors(base: tuple, bounds: tuple, where: str) -> tuple[float, float]:
    """The range of one factor on the layer's top and bottom values that keeps both
    within ``bounds``; a StudyError when no factor does."""
    low, high = bounds
    f_low, f_high = -math.inf, math.inf
    for v in base:
        if v == 0.0:
            # A value of 0 stays 0 whatever the factor: it must lie within the bounds.
            if not low <= 0.0 <= high:
                raise StudyError(f"field '{where}.bounds': the layer's value is 0 at its top or bottom, "
                                 f"which no factor moves into [{low:g}, {high:g}]")
            continue
        a, b = (low / v, high / v) if v > 0 else (high / v, low / v)
        f_low, f_high = max(f_low, a), min(f_high, b)
    if all(v == 0.0 for v in base):
        raise StudyError(f"field '{where}.bounds': the layer's value is 0, bounds cannot be turned into factors")
    if f_low > f_high:
        raise StudyError(f"field '{where}.bounds': no one factor keeps the layer's top value {base[0]:g} and "
                         f"bottom value {base[1]:g} both within [{low:g}, {high:g}]")
    return f_low, f_high


def _last_penetration(project) -> float:
    """The deepest penetration of the capacity tables: the embedded length in whole
    increments (an increment of 0 is written, and run, as 1)."""
    increment = project.increment_length or 1.0
    embedded = project.total_length - project.stickup_length
    return math.floor(embedded / increment + 1.0e-6) * increment


class _Plan:
    """The study checked against its project: targets, factor transforms and limits."""

    def __init__(self, study: Study, project):
        self.targets = []
        self.names = []
        self.limits = []  # per target: (top, bottom) base values and the valid range
        self.uniform_ranges = []  # per target: (low, high) of a uniform factor, or None
        layers = project.layers
        for i, u in enumerate(study.uncertain):
            where = f"uncertain[{i}]"
            if u.layer > len(layers):
                raise StudyError(f"field '{where}.layer': the project has {len(layers)} layers, not {u.layer}")
            layer = layers[u.layer - 1]
            if u.property == "qc_scale":
                base = (1.0, 1.0)
            else:
                if u.property not in _VALID:
                    raise StudyError(f"field '{where}.property': '{u.property}' cannot be sampled; "
                                     f"one of {', '.join(sorted(_VALID))}")
                if u.property not in layer.property_names():
                    raise StudyError(f"field '{where}.property': layer {u.layer} ({layer.soil}) has no "
                                     f"'{u.property}'")
                base = getattr(layer, u.property)
            if (u.layer - 1, u.property) in self.targets:
                raise StudyError(f"field '{where}': layer {u.layer} {u.property} is listed twice")
            self.targets.append((u.layer - 1, u.property))
            self.names.append(f"layer {u.layer} {u.property}")
            self.limits.append((base, _VALID[u.property]))
            if u.distribution != "uniform":
                self.uniform_ranges.append(None)
            elif u.bounds is None:
                half = math.sqrt(3.0) * u.cov
                self.uniform_ranges.append((1.0 - half, 1.0 + half))
            elif u.property == "qc_scale":
                self.uniform_ranges.append(tuple(u.bounds))
            else:
                self.uniform_ranges.append(_bounds_as_factors(base, u.bounds, where))
        if study.design_penetration is not None:
            z, last = study.design_penetration, _last_penetration(project)
            if not 0.0 <= z <= last:
                raise StudyError(f"field 'design_penetration': {z:g} lies outside the penetrations "
                                 f"0 to {last:g} of the capacity table (the pile's embedded length)")
        k = len(self.targets)
        if study.correlation is not None:
            c = study.correlation
            if c.shape != (k, k):
                raise StudyError(f"field 'correlation' must be a {k} x {k} matrix (one row per uncertain input)")
            if not np.allclose(c, c.T) or not np.allclose(np.diag(c), 1.0) or np.any(np.abs(c) > 1):
                raise StudyError("field 'correlation' must be symmetric with ones on the diagonal "
                                 "and values from -1 to 1")
        else:
            rho = study.layer_correlation
            if not -1.0 < rho < 1.0:
                raise StudyError("field 'layer_correlation' must lie between -1 and 1")
            c = np.eye(k)
            for a in range(k):
                for b in range(k):
                    if a != b and self.targets[a][1] == self.targets[b][1]:
                        c[a, b] = rho
        try:
            self.cholesky = np.linalg.cholesky(c)
        except np.linalg.LinAlgError:
            raise StudyError("field 'correlation' (or 'layer_correlation') does not give a valid "
                             "correlation matrix (not positive definite)") from None
        self.study = study

    def factors(self, z: np.ndarray) -> np.ndarray:
        """Turns independent standard normals (n x k) into factors on the base values."""
        z = z @ self.cholesky.T
        f = np.empty_like(z)
        for j, u in enumerate(self.study.uncertain):
            col = z[:, j]
            if u.distribution == "normal":
                f[:, j] = 1.0 + u.cov * col
            elif u.distribution == "lognormal":
                s = math.sqrt(math.log1p(u.cov * u.cov))
                f[:, j] = np.exp(-0.5 * s * s + s * col)
            else:
                low, high = self.uniform_ranges[j]
                f[:, j] = low + (high - low) * _normal_cdf(col)
        return f

    def valid(self, f: np.ndarray) -> np.ndarray:
        """Per sample and target: are the sampled top and bottom values in the valid range?"""
        ok = np.ones(f.shape, dtype=bool)
        for j, ((top, bottom), (low, inclusive, high)) in enumerate(self.limits):
            for base in (top, bottom):
                if base == 0.0 and self.targets[j][1] != "qc_scale":
                    continue  # a value of 0 stays 0 whatever the factor
                v = f[:, j] * base
                ok[:, j] &= (v >= low if inclusive else v > low) & (v <= high)
        return ok


def _standard_normals(rng, n: int, k: int, sampling: str) -> np.ndarray:
    """Independent standard normals (n x k) from ``rng``: plain Monte Carlo, or a Latin
    hypercube (each input's n values one in each of n equally likely strata, the strata
    paired at random), turned into normals through the inverse normal distribution."""
    if sampling != "latin_hypercube":
        return rng.standard_normal((n, k))
    from scipy.stats import norm, qmc

    return norm.ppf(qmc.LatinHypercube(d=k, seed=rng).random(n))


def draw_factors(study: Study, plan: _Plan) -> tuple[np.ndarray, np.ndarray]:
    """Draws ``study.samples`` valid factor rows from the seed; returns them and the count
    of redrawn samples per input (a sample redrawn because of several inputs counts for
    each of them)."""
    rng = np.random.default_rng(study.seed)
    k = len(plan.targets)
    kept = []
    have = 0
    rejected = np.zeros(k, dtype=np.int64)
    draws = 0
    while have < study.samples:
        need = study.samples - have
        z = _standard_normals(rng, need, k, study.sampling)
        draws += need
        f = plan.factors(z)
        ok = plan.valid(f)
        rows = ok.all(axis=1)
        rejected += (~ok).sum(axis=0)
        kept.append(f[rows])
        have += int(rows.sum())
        if draws > _MAX_DRAWS_PER_SAMPLE * study.samples:
            worst = int(np.argmax(rejected))
            raise StudyError(f"field 'uncertain[{worst}]': almost every sampled value of "
                             f"{plan.names[worst]} lies outside its valid range")
    return np.concatenate(kept)[: study.samples], rejected


def _run_chunk(input_text: str, cpt_text: str, file_name: str, targets, factors: np.ndarray,
               model: dict, options: dict) -> dict:
    """Runs one chunk of samples (in a worker thread or on a cluster worker) and reduces
    it: see korva._reduce. ``model`` holds per method code the chunk's draws of the model
    factor; ``options`` the design penetration, the required load, whether to keep the
    capacities (exact percentiles) and whether the per-sample output is wanted."""
    raw = _korva.run_samples(input_text, cpt_text, file_name, targets, factors)
    capacity = raw["capacity"]
    codes = list(raw["method_codes"])
    if capacity.size:
        for m, code in enumerate(codes):
            if code in model:
                capacity[:, m, :] *= model[code][:, None]
    status = np.asarray(raw["status"], dtype=np.int8)
    done = status == 0
    if capacity.size:
        # A completed run without numbers in the table cannot be counted.
        done &= ~np.isnan(capacity).all(axis=(1, 2))
    status = np.where(done, 0, 1).astype(np.int8)
    messages = {int(i): (raw["messages"][i] or "THE RUN GAVE A CAPACITY TABLE UNLIKE THE OTHER RUNS.")
                for i in np.nonzero(~done)[0]}
    part = {"status": status, "messages": messages, "method_names": list(raw["method_names"]),
            "penetration": np.asarray(raw["penetration"]), "exceed": None}
    n, methods, depths = capacity.shape
    penetration = part["penetration"]
    values = capacity[done].reshape(int(done.sum()), methods * depths)
    part["moments"] = _reduce.moments(values)
    if options["keep_values"]:
        part["capacity"] = capacity
    else:
        part["sketch"] = _reduce.sketch(values)
    at = np.full((n, methods), np.nan)
    if methods and depths:
        z = options["design_penetration"]
        if z is None:
            at[done] = capacity[done, :, -1]
        elif penetration[0] <= z <= penetration[-1]:
            i = int(np.searchsorted(penetration, z, side="left"))
            if i == 0 or penetration[i] == z:
                at[done] = capacity[done, :, i]
            else:
                # As numpy.interp computes it.
                f0, f1 = capacity[done, :, i - 1], capacity[done, :, i]
                slope = (f1 - f0) / (penetration[i] - penetration[i - 1])
                at[done] = slope * (z - penetration[i - 1]) + f0
        if options["required_load"] is not None and options["design_penetration"] is not None:
            # Reaching the load counts, as for the required penetration.
            part["exceed"] = np.count_nonzero(at[done] >= options["required_load"], axis=0).astype(np.int64)
    part["at_design"] = at if options["per_sample"] else np.zeros((n, 0))
    return part


@dataclass
class StudyResults:
    """What a study gave. ``capacity`` is (samples x methods x penetrations), NaN for
    stopped runs; percentile arrays are (percentiles x penetrations) per method."""

    samples: int
    seed: int
    methods: list
    penetration: np.ndarray
    capacity: np.ndarray
    status: np.ndarray
    messages: list
    factors: np.ndarray
    inputs: list
    redrawn: dict
    percentiles: tuple
    percentile_values: dict
    mean: dict
    units: dict
    #: Standard deviation of the completed runs' capacities per method and penetration.
    std: dict = field(default_factory=dict)
    sampling: str = "monte_carlo"
    #: Relative tolerance of the percentiles: 0 when exact, else the sketch's accuracy.
    percentile_tolerance: float = 0.0
    design_penetration: float | None = None
    required_load: float | None = None
    required_probability: float = 0.9
    probability: dict = field(default_factory=dict)
    probability_all_runs: dict = field(default_factory=dict)
    required_penetration: dict = field(default_factory=dict)

    @property
    def completed(self) -> int:
        return int(np.count_nonzero(self.status == 0))

    @property
    def stopped(self) -> int:
        return int(self.samples - self.completed)

    def stop_messages(self) -> dict:
        """Messages of the stopped runs with how many runs stopped with each."""
        counts: dict = {}
        for s, m in zip(self.status, self.messages):
            if s != 0:
                counts[m] = counts.get(m, 0) + 1
        return counts

    def summary(self) -> dict:
        return {
            "samples": self.samples,
            "seed": self.seed,
            "completed_runs": self.completed,
            "stopped_runs": self.stopped,
            "stop_messages": self.stop_messages(),
            "stopped_samples": [int(i) for i in np.nonzero(self.status != 0)[0]],
            "redrawn_samples": self.redrawn,
            "valid_ranges": {name: _range_text(name.split(" ", 2)[2]) for name in self.inputs},
            "units": self.units,
            "percentiles": list(self.percentiles),
            "design_penetration": self.design_penetration,
            "required_load": self.required_load,
            "required_probability": self.required_probability,
            "methods": {
                name: {
                    "probability_capacity_exceeds_load": self.probability.get(name),
                    "probability_over_all_runs": self.probability_all_runs.get(name),
                    "required_penetration": self.required_penetration.get(name),
                }
                for name in self.methods
            },
        }

    def to_json(self, path: str | os.PathLike) -> None:
        _write_text(path, json.dumps(study_document(self), indent=2) + "\n")

    def to_csv(self, path: str | os.PathLike) -> None:
        u = self.units
        head = ["method", f"penetration_{u['length']}"]
        head += [f"P{_label(p)}_{u['force']}" for p in self.percentiles] + [f"mean_{u['force']}", f"std_{u['force']}"]
        lines = [",".join(head)]
        for name in self.methods:
            values = self.percentile_values[name]
            for i, z in enumerate(self.penetration):
                row = [name, repr(float(z))] + [_text(values[j][i]) for j in range(len(self.percentiles))]
                row.append(_text(self.mean[name][i]))
                row.append(_text(self.std[name][i]) if name in self.std else "")
                lines.append(",".join(row))
        _write_text(path, "\n".join(lines) + "\n")

    def plot(self, path: str | os.PathLike) -> None:
        """Draws the capacity bands against penetration (PNG or SVG by the extension)."""
        import matplotlib

        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        fig, ax = plt.subplots(figsize=(7, 8))
        colours = plt.rcParams["axes.prop_cycle"].by_key()["color"]
        low, high = 0, len(self.percentiles) - 1
        for n, name in enumerate(self.methods):
            c = colours[n % len(colours)]
            v = self.percentile_values[name]
            ax.fill_betweenx(self.penetration, v[low], v[high], color=c, alpha=0.2,
                             label=f"{name} P{_label(self.percentiles[low])}-P{_label(self.percentiles[high])}")
            mid = len(self.percentiles) // 2
            ax.plot(v[mid], self.penetration, color=c, label=f"{name} P{_label(self.percentiles[mid])}")
        if self.required_load is not None:
            ax.axvline(self.required_load, color="black", linestyle="--", linewidth=1, label="required load")
        if self.design_penetration is not None:
            ax.axhline(self.design_penetration, color="grey", linestyle=":", linewidth=1, label="design penetration")
        ax.invert_yaxis()
        if all(np.nanmin(v) >= 0 for v in self.percentile_values.values() if np.isfinite(v).any()):
            ax.set_xlim(left=0.0)
        ax.set_xlabel(f"Ultimate capacity ({self.units['force']})")
        ax.set_ylabel(f"Penetration ({self.units['length']})")
        ax.set_title(f"Capacity bands, {self.completed} of {self.samples} runs completed")
        ax.grid(True, linewidth=0.5)
        ax.legend(loc="lower left", fontsize=8)
        fig.tight_layout()
        try:
            _load_test._write_figure(fig, path, _plot_format(path))
        finally:
            plt.close(fig)

    def to_dataframe(self):
        """Percentiles, mean and standard deviation of capacity per method and penetration (pandas)."""
        return _native.study_dataframe(self)

    def __repr__(self) -> str:
        return _native.study_repr(self)

    def _repr_html_(self) -> str:
        return _native.study_html(self)

    def write(self, output: dict, inputs=()) -> None:
        """Writes the outputs named in ``output``; each is first checked against ``inputs``
        (pairs of a path and what it is), and all of them before the first is written."""
        _check_outputs(output, list(inputs))
        if output.get("csv"):
            self.to_csv(output["csv"])
        if output.get("json"):
            self.to_json(output["json"])
        if output.get("plot"):
            self.plot(output["plot"])


def _range_text(prop: str) -> str:
    low, inclusive, high = _VALID[prop]
    return f"{'>=' if inclusive else '>'} {low:g}" + ("" if math.isinf(high) else f" and <= {high:g}")


def _label(p: float) -> str:
    return f"{p:g}"


def _text(x: float) -> str:
    return "" if not np.isfinite(x) else repr(float(x))


def _list(a) -> list:
    return [None if not np.isfinite(x) else float(x) for x in a]


def _write_text(path, text: str) -> None:
    # Through the safe writer: a temporary renamed over the target, so that a failed or
    # interrupted write leaves an earlier result intact and no part under the final name.
    _korva.write_file(os.fspath(path), text.encode("utf-8"))


# The plot formats of the capacity bands, by extension (no extension: PNG).
_PLOT_FORMATS = ("png", "svg", "pdf")


def _plot_format(path) -> str:
    ext = os.path.splitext(os.fspath(path))[1].lower().lstrip(".")
    return ext or "png"


def _check_outputs(output: dict, inputs: list) -> None:
    """Raises StudyError when an output names an input (by file identity), cannot be written
    (a folder, a read-only file) or is a plot of an unknown format."""
    for key, path in (output or {}).items():
        if not path:
            continue
        if key == "plot" and _plot_format(path) not in _PLOT_FORMATS:
            raise StudyError(f"field 'output.plot': {os.fspath(path)}: the extension "
                             f"{os.path.splitext(os.fspath(path))[1]} is not a plot format; "
                             f"use {', '.join('.' + f for f in _PLOT_FORMATS)}")
        problem = _korva.output_check(os.fspath(path), inputs)
        if problem:
            raise StudyError(f"field 'output.{key}': {problem}")


def _study_inputs(s: "Study") -> list:
    """The files a study reads: its study file, the project with its companions and a
    load-test summary of model factors."""
    inputs = []
    if s.source:
        inputs.append((s.source, "the study file being read"))
    file_name = getattr(s.project, "file_name", None)
    if file_name:
        inputs += _korva.project_files(os.fspath(file_name))
    if isinstance(s.model_factors, (str, os.PathLike)):
        inputs.append((os.fspath(s.model_factors), "the load-test summary being read"))
    return inputs


def _available_memory() -> int | None:
    """Bytes of memory free for the study, or None where the system does not say."""
    try:
        return os.sysconf("SC_AVPHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    except (AttributeError, ValueError, OSError):
        return None


def _check_memory(s: "Study", plan, project) -> None:
    """Refuses, before the first sample is drawn, a sample count whose arrays cannot fit in
    the memory free now: per sample the factor draws (and the per-sample status and
    model factors) and, for a study small enough to keep them, the capacity table (methods
    x penetrations, as returned, gathered and sorted for the exact percentiles). Larger
    studies reduce each chunk on the workers and keep no table per sample."""
    increment = project.increment_length or 1.0
    rows = int(_last_penetration(project) / increment) + 2
    methods = max(1, len(project.methods))
    per_sample = 8 * (3 * len(plan.targets) + 2 * methods) + 64
    if s.samples <= EXACT_PERCENTILE_SAMPLES:
        per_sample += 8 * 3 * methods * rows
    need = s.samples * per_sample
    free = _available_memory()
    if free is not None and need > free // 2:
        most = max(1, (free // 2) // per_sample)
        raise StudyError(f"field 'samples': {s.samples} samples need about {need / 2**30:.1f} GiB of memory, "
                         f"more than half of the {free / 2**30:.1f} GiB free; use at most {most} samples")


def _chunks(n: int, workers: int, cluster: bool = False) -> list[tuple[int, int]]:
    """The samples' ranges, one task each. A thread pool takes small chunks (four per
    worker, at most 500 samples): a task costs it next to nothing, and the progress moves
    often. A Dask cluster takes two per worker thread, of at most 5000 samples: each task
    there waits for the scheduler and sends its results between processes, which for
    chunks of 500 cost as much again as the runs themselves; 5000 samples keep a chunk's
    arrays on a worker to tens of megabytes."""
    if cluster:
        size = max(25, min(5000, -(-n // (workers * 2))))
    else:
        size = max(25, min(500, -(-n // (workers * 4))))
    return [(a, min(n, a + size)) for a in range(0, n, size)]


def study(base, uncertain=None, *, samples: int | None = None, seed: int | None = None, executor=None,
          progress: bool | None = None, **options) -> StudyResults:
    """Runs a probabilistic study and returns its results.

    ``base`` is a Study, a study file's path, or a korva.Project (then ``uncertain`` lists
    the inputs as dicts like a study file's ``uncertain``, and ``options`` take the study
    file's other fields: methods, correlation, layer_correlation, percentiles,
    design_penetration, required_load, required_probability). ``executor`` is any
    ``concurrent.futures``-style executor (an object with ``submit``: a thread or process
    pool, ``distributed.Client``) or a Dask cluster (``distributed.LocalCluster``); by
    default a thread pool over every core. ``progress`` shows a progress bar on standard
    error (by default when it is a terminal). ``sampling`` is "monte_carlo" (default) or
    "latin_hypercube"; ``output={"samples": path}`` streams one CSV row per sample.
    """
    if isinstance(base, Study):
        s = base
    elif isinstance(base, Project):
        if uncertain is None:
            raise StudyError("field 'uncertain' is missing")
        s = Study(project=base, uncertain=[_uncertain(u, i) for i, u in enumerate(uncertain)])
        for key, value in options.items():
            if not hasattr(s, key) or key in ("project", "uncertain"):
                raise StudyError(f"unknown field '{key}'")
            if key == "correlation" and value is not None:
                value = np.asarray(value, dtype=float)
            if key == "percentiles":
                value = tuple(float(v) for v in value)
            setattr(s, key, value)
    else:
        s = Study.read(base)
    if samples is not None:
        s.samples = int(samples)
    if seed is not None:
        s.seed = int(seed)
    for name in ("design_penetration", "required_load"):
        if getattr(s, name) is not None:
            setattr(s, name, _number(getattr(s, name), name))
    if s.samples < 1:
        raise StudyError("field 'samples' must be at least 1")
    if any(not 0 <= p <= 100 for p in s.percentiles):
        raise StudyError("field 'percentiles' must hold numbers from 0 to 100")
    if s.sampling not in SAMPLING:
        raise StudyError(f"field 'sampling' must be one of {', '.join(SAMPLING)}")
    if not 0 < s.required_probability < 1:
        raise StudyError("field 'required_probability' must lie between 0 and 1")
    for key, path in (s.output or {}).items():
        # The results are written after the last run: a folder that is not there would
        # lose every run.
        folder = os.path.dirname(os.path.abspath(path))
        if path and not os.path.isdir(folder):
            raise StudyError(f"field 'output.{key}': the folder {folder} does not exist")
        if path and os.path.isdir(path):
            raise StudyError(f"field 'output.{key}': {path} is a folder, not a file")
    # Every output against every input, and the plot's format, before the first run.
    _check_outputs(s.output, _study_inputs(s))

    project = s.project.copy()
    if s.methods is not None:
        try:
            project.methods = [_method_code(m) for m in s.methods]
        except ValueError as error:
            raise StudyError(f"field 'methods': {error}") from None
    try:
        check(project)
    except ProjectError as error:
        raise StudyError(f"field 'project': {error}") from None
    try:
        _load_test.model_factor_table(s.model_factors)
    except ValueError as error:
        raise StudyError(f"field 'model_factors': {error}") from None
    plan = _Plan(s, project)
    _check_memory(s, plan, project)
    factors, redrawn = draw_factors(s, plan)
    input_text = project.input_text()
    cpt_text = project._core.cpt_text()
    file_name = project.file_name

    model = _model_multipliers(s, project)
    keep_values = s.samples <= EXACT_PERCENTILE_SAMPLES
    options = {"design_penetration": s.design_penetration, "required_load": s.required_load,
               "keep_values": keep_values, "per_sample": bool((s.output or {}).get("samples"))}
    total = _Totals(s, plan, project, factors, redrawn, keep_values)
    with _Executor(executor) as pool, _SampleWriter((s.output or {}).get("samples"), plan) as writer, \
            _progress(s.samples, progress) as bar:
        chunks = _chunks(s.samples, pool.worker_count(), pool.dask)
        futures = [pool.submit(_run_chunk, input_text, cpt_text, file_name, plan.targets, factors[a:b],
                               {code: z[a:b] for code, z in model.items()}, options)
                   for a, b in chunks]
        lost = []
        try:
            _gather(chunks, futures, factors, total, writer, bar, lost)
        except BaseException:
            # Ctrl-C (or any failure): the chunks not started are cancelled, so that the study
            # stops after the runs in progress instead of working through the queue.
            for f in futures:
                if f is not None:
                    f.cancel()
            raise
    if lost:
        ranges = ", ".join(f"{a}-{b - 1}" for a, b, _ in lost)
        count = sum(b - a for a, b, _ in lost)
        raise StudyError(f"{count} of {s.samples} samples were lost (samples {ranges}, numbered from 0): "
                         f"{lost[0][2]}; the study gives no percentiles over the remaining samples")
    return total.results()


# Studies of up to this many samples keep every capacity table (``StudyResults.capacity``)
# and give exact percentiles; larger ones sketch the capacities on the workers
# (percentiles within a relative ``_reduce.SKETCH_ACCURACY``).
EXACT_PERCENTILE_SAMPLES = 50_000


def _gather(chunks, futures, factors, total, writer, bar, lost) -> None:
    """Merges the chunks' results in order as they come in; a chunk whose worker failed is
    noted in ``lost``."""
    for k, (a, b) in enumerate(chunks):
        # A chunk's future is dropped once read: neither the client nor (on a cluster)
        # a worker keeps the chunk's results after they are merged.
        future, futures[k] = futures[k], None
        try:
            part = _chunk_result(future)
        except StudyError:
            raise
        except Exception as error:  # a worker that died, a cluster that went away
            lost.append((a, b, f"{type(error).__name__}: {error}"))
            continue
        total.add(a, part)
        writer.write(a, factors[a:b], part)
        bar.update(b - a)
        del part, future


def _chunk_result(future):
    """The chunk's result. A thread pool's future is waited on in short steps: Ctrl-C is
    delivered to whichever thread the system picks, and a main thread blocked without a
    timeout would not see it until the chunk it waits on is done."""
    if isinstance(future, concurrent.futures.Future):
        while not concurrent.futures.wait([future], timeout=0.2).done:
            pass
    return future.result()


def _model_multipliers(s: Study, project) -> dict:
    """Per method code, every sample's model factor: one lognormal factor of the method's
    mean and COV, drawn from the seed and the method code as
    korva._load_test.apply_model_factors draws it."""
    table = _load_test.model_factor_table(s.model_factors)
    out = {}
    for code in project.methods:
        if code not in table:
            continue
        mean, cov = table[code]
        sigma2 = np.log1p(cov * cov)
        z = np.random.default_rng([int(s.seed), 0x6D6F64, code]).standard_normal(s.samples)
        out[code] = np.exp(np.log(mean) - sigma2 / 2 + np.sqrt(sigma2) * z)
    return out


class _Executor:
    """The executor of a study: the caller's (a concurrent.futures executor, a
    distributed.Client, or a Dask cluster object, for which a client is opened and closed
    here) or a thread pool over every core."""

    def __init__(self, executor):
        self.given = executor
        self.own = None
        self.dask = False

    def __enter__(self):
        executor = self.given
        if executor is None:
            self.own = concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1)
            return self
        if not hasattr(executor, "submit") and hasattr(executor, "scheduler_address"):
            import distributed  # a LocalCluster or another Dask cluster object

            self.own = distributed.Client(executor)
            self.dask = True
            return self
        if not hasattr(executor, "submit"):
            raise StudyError("the executor must have a 'submit' method (a concurrent.futures executor, "
                             "a distributed.Client or a Dask cluster)")
        self.dask = hasattr(executor, "gather") and hasattr(executor, "scheduler")
        return self

    def worker_count(self) -> int:
        """The tasks that run at once: a Dask cluster's worker threads, else every core."""
        if self.dask:
            client = self.own if self.own is not None else self.given
            try:
                return max(1, sum(client.nthreads().values()))
            except Exception:  # a client that cannot say: chunk as for the cores here
                pass
        return os.cpu_count() or 1

    def submit(self, fn, *args):
        pool = self.own if self.own is not None else self.given
        if self.dask:
            # Every chunk differs (pure=False: no hashing of the arguments); a chunk whose
            # worker died is run again on another worker.
            return pool.submit(fn, *args, pure=False, retries=2)
        return pool.submit(fn, *args)

    def __exit__(self, *exc):
        if self.own is not None:
            if isinstance(self.own, concurrent.futures.Executor):
                self.own.shutdown(cancel_futures=exc[0] is not None)
            else:
                self.own.close()
        return False


class _NoBar:
    def update(self, n):
        pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False


def _progress(total: int, progress):
    """A progress bar on standard error (tqdm) when ``progress`` is True, or when it is
    None and standard error is a terminal; otherwise nothing."""
    import sys

    if progress is None:
        progress = sys.stderr is not None and hasattr(sys.stderr, "isatty") and sys.stderr.isatty()
    if not progress:
        return _NoBar()
    try:
        from tqdm import tqdm
    except ImportError:
        return _NoBar()
    return tqdm(total=total, unit="run", desc="korva study", file=sys.stderr, leave=False)


def _is_stream(path: str) -> bool:
    """True for an existing pipe or character device (written in place, never replaced)."""
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return False
    return stat.S_ISFIFO(mode) or stat.S_ISCHR(mode)


class _SampleWriter:
    """Streams the per-sample output (CSV): the sample's number and status, the factor
    drawn for each input and the ultimate capacity of each method at the design
    penetration (at the deepest penetration when the study names none), chunk by chunk."""

    def __init__(self, path, plan):
        self.path = os.fspath(path) if path else None
        self.plan = plan
        self.file = None
        self.stream = False
        self.temporary = None
        self.header_done = False

    def __enter__(self):
        if self.path:
            self.stream = _is_stream(self.path)
            if self.stream:
                # A pipe or device is written as a stream, never replaced by a file.
                self.file = open(self.path, "w", encoding="utf-8", newline="\n")
            else:
                # A unique temporary beside the target (created exclusively, so no planted
                # link is followed), renamed over it only when every sample is written.
                folder = os.path.dirname(os.path.abspath(self.path))
                fd, self.temporary = tempfile.mkstemp(prefix="." + os.path.basename(self.path) + ".",
                                                      suffix=".tmp", dir=folder)
                self.file = os.fdopen(fd, "w", encoding="utf-8", newline="\n")
        return self

    def write(self, first: int, factors, part) -> None:
        if self.file is None:
            return
        if not self.header_done:
            head = ["sample", "status"] + [f"{name} factor" for name in self.plan.names]
            head += [f"{m} capacity" for m in part["method_names"]]
            self.file.write(",".join(head) + "\n")
            self.header_done = True
            self.capacities = len(part["method_names"])
        at = part["at_design"]
        lines = []
        for i in range(len(part["status"])):
            row = [str(first + i), str(int(part["status"][i]))] + [repr(float(f)) for f in factors[i]]
            row += [_text(x) for x in at[i]] if at.shape[1] == self.capacities else [""] * self.capacities
            lines.append(",".join(row))
        self.file.write("\n".join(lines) + "\n")

    def __exit__(self, exc_type, *exc):
        if self.file is None:
            return False
        try:
            if not self.stream:
                self.file.flush()
                os.fsync(self.file.fileno())
            self.file.close()
            if exc_type is None and not self.stream:
                os.replace(self.temporary, os.path.realpath(self.path))
        finally:
            if not self.stream and os.path.exists(self.temporary):
                os.remove(self.temporary)
        return False


class _Totals:
    """The study's results merged chunk by chunk on the client: statuses, stop messages,
    moments, percentile sketches (or, for small studies, the capacity tables) and the
    counts at the design penetration."""

    def __init__(self, s, plan, project, factors, redrawn, keep_values):
        self.s, self.plan, self.factors, self.redrawn = s, plan, factors, redrawn
        self.keep_values = keep_values
        english = project.unit_system == "english"
        self.units = {"length": "ft" if english else "m", "force": "kips" if english else "kN"}
        self.status = np.ones(s.samples, dtype=np.int8)
        self.messages = [""] * s.samples
        self.methods = None
        self.penetration = np.zeros(0)
        self.moments = None
        self.sketches = []
        self.capacity = None
        self.exceed = None
        self.done_at = 0
        self.sketch_size = 0

    def add(self, first: int, part) -> None:
        n = len(part["status"])
        status = np.asarray(part["status"], dtype=np.int8)
        for i, message in part["messages"].items():
            self.messages[first + i] = message
        names = list(part["method_names"])
        if names and self.methods is None:
            self.methods = names
            self.penetration = np.asarray(part["penetration"])
            cells = len(names) * len(self.penetration)
            self.moments = (np.zeros(cells, np.int64), np.zeros(cells), np.zeros(cells))
            self.exceed = np.zeros(len(names), np.int64)
            if self.keep_values:
                self.capacity = np.full((self.s.samples, len(names), len(self.penetration)), np.nan)
        if names and (names != self.methods or not np.array_equal(part["penetration"], self.penetration)):
            # Completed runs with another table shape cannot be compared with the rest.
            for i in np.nonzero(status == 0)[0]:
                self.messages[first + i] = "THE RUN GAVE A CAPACITY TABLE UNLIKE THE OTHER RUNS."
            status[status == 0] = 1
            self.status[first:first + n] = status
            return
        self.status[first:first + n] = status
        if not names:
            return
        self.moments = _reduce.merge_moments(self.moments, part["moments"])
        if self.keep_values:
            self.capacity[first:first + n] = part["capacity"]
        else:
            self.sketches.append(part["sketch"])
            self.sketch_size += len(part["sketch"][0])
            if self.sketch_size > 4 * max(len(self.sketches[0][0]), 1) and len(self.sketches) > 1:
                self.sketches = [_reduce.merge_sketches(self.sketches)]
                self.sketch_size = len(self.sketches[0][0])
        if part["exceed"] is not None:
            self.exceed += part["exceed"]

    def results(self) -> "StudyResults":
        s = self.s
        methods = self.methods or []
        penetration = self.penetration
        done = self.status == 0
        completed = int(done.sum())
        cells = len(methods) * len(penetration)
        shape = (len(methods), len(penetration))
        pct, mean, std = {}, {}, {}
        if cells and completed:
            if self.keep_values:
                values = self.capacity[done]
                table = np.percentile(values.reshape(completed, cells), s.percentiles, axis=0)
            else:
                keys, counts = _reduce.merge_sketches(self.sketches)
                table = _reduce.sketch_percentiles(keys, counts, cells, s.percentiles)
            n, m, m2 = self.moments
            with np.errstate(invalid="ignore", divide="ignore"):
                sd = np.where(n > 1, np.sqrt(m2 / np.maximum(n - 1, 1)), np.nan)
            m = np.where(n > 0, m, np.nan)
        for k, name in enumerate(methods):
            if completed:
                pct[name] = table.reshape(len(s.percentiles), *shape)[:, k, :]
                mean[name] = m.reshape(shape)[k]
                std[name] = sd.reshape(shape)[k]
            else:
                pct[name] = np.full((len(s.percentiles), len(penetration)), np.nan)
                mean[name] = np.full(len(penetration), np.nan)
                std[name] = np.full(len(penetration), np.nan)
        capacity = self.capacity
        if capacity is None and self.keep_values:
            capacity = np.full((s.samples, 0, 0), np.nan)
        # The results own their list of messages: a chunk merged later cannot change them.
        messages = list(self.messages)
        results = StudyResults(
            samples=s.samples, seed=s.seed, methods=methods, penetration=penetration, capacity=capacity,
            status=np.where(done, 0, 1).astype(np.int32), messages=messages,
            factors=self.factors, inputs=self.plan.names,
            redrawn={name: int(n) for name, n in zip(self.plan.names, self.redrawn)},
            percentiles=tuple(s.percentiles), percentile_values=pct, mean=mean, std=std, units=self.units,
            design_penetration=s.design_penetration, required_load=s.required_load,
            required_probability=s.required_probability, sampling=s.sampling,
            percentile_tolerance=0.0 if self.keep_values else _reduce.SKETCH_ACCURACY)
        if s.required_load is not None and len(penetration) and completed:
            load = s.required_load
            q = 100.0 * (1.0 - s.required_probability)
            if self.keep_values:
                lower = np.percentile(self.capacity[done], q, axis=0)
            else:
                keys, counts = _reduce.merge_sketches(self.sketches)
                lower = _reduce.sketch_percentiles(keys, counts, cells, [q])[0].reshape(shape)
            for k, name in enumerate(methods):
                if s.design_penetration is not None:
                    results.probability[name] = int(self.exceed[k]) / completed
                    results.probability_all_runs[name] = int(self.exceed[k]) / s.samples
                results.required_penetration[name] = _required_penetration(penetration, lower[k], load)
        return results


def _required_penetration(penetration, q, load):
    """The shallowest penetration at which the capacity reaches ``load`` with the study's
    probability (``q``, the (1 - probability) quantile of the completed runs per
    penetration), interpolated between printed penetrations; None when the pile never
    reaches it."""
    reached = np.nonzero(q >= load)[0]
    if len(reached) == 0:
        return None
    i = int(reached[0])
    if i == 0:
        return float(penetration[0])
    z0, z1, q0, q1 = penetration[i - 1], penetration[i], q[i - 1], q[i]
    return float(z0 + (load - q0) * (z1 - z0) / (q1 - q0))
