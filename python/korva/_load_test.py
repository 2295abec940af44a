"""Static load tests: a measured pile beside the methods, and the bias of many tests.

A project's load test lives beside it in ``PROJECT.kvloadtest`` (written by the desktop
program or ``korva loadtest import``). ``korva.run`` puts the comparison into
``results.load_test`` when that file exists (or when ``load_test=`` names one): the
interpreted capacities (Davisson's offset limit, Chin-Kondner, the load at a settlement of
10 % of the diameter, the largest load applied), the test's curve and, per method, the
capacity at the tested penetration with the ratio measured/predicted, in the project's
units.

``load_test_summary`` runs many such projects and gives, per method and criterion, the
number of tests and the mean and coefficient of variation of measured/predicted. The
``bias`` of its result (mean and COV per method) is what a study takes as
``model_factors``.
"""

from __future__ import annotations

import glob
import io
import json
import os

from . import _korva
from ._project import Project, _method_code
from ._results import AnalysisError, compare, load_test_path, run  # noqa: F401  (compare: the package's name)

CRITERIA = ("davisson", "chinKondner", "tenPercentDiameter", "maximumLoad")
_KN_PER_KIP = 4.4482216152605


def _projects(paths) -> list[str]:
    if isinstance(paths, (str, os.PathLike)):
        paths = [paths]
    found = []
    for p in paths:
        p = os.fspath(p)
        if os.path.isdir(p):
            found += [os.path.splitext(t)[0] + ".kv7d" for t in sorted(glob.glob(os.path.join(p, "*.kvloadtest")))]
        elif p.endswith(".kvloadtest"):
            found.append(os.path.splitext(p)[0] + ".kv7d")
        else:
            found.append(p)
    return found


def load_test_summary(paths, criterion: str = "davisson", *, json_file=None, csv_file=None, plot=None) -> dict:
    """Runs every project with a load test among ``paths`` (projects, ``.kvloadtest`` files
    or folders) and returns the statistics of measured/predicted (loads in kN):

    ``statistics`` (per method and criterion: count, mean, cov), ``bias`` (per method, for
    ``criterion``: mean and cov, the model factor a study takes), ``pairs`` and
    ``skipped`` (projects left out, with why). ``json_file``, ``csv_file`` and ``plot``
    (``.svg``, or ``.png`` with matplotlib) are written when given.
    """
    if criterion not in CRITERIA:
        raise ValueError(f"criterion must be one of {', '.join(CRITERIA)}, not {criterion!r}")
    projects = _projects(paths)
    if not projects:
        raise ValueError("no project with a load test (.kvloadtest) found")
    # Every output against every project's files, before any project runs.
    inputs = [f for path in projects for f in _korva.project_files(path)]
    for target in (json_file, csv_file, plot):
        if target:
            problem = _korva.output_check(os.fspath(target), inputs)
            if problem:
                raise ValueError(problem)
    pairs, skipped = [], []
    for path in projects:
        name = os.path.splitext(os.path.basename(path))[0]
        try:
            if not os.path.isfile(load_test_path(path)):
                raise ValueError(f"no load test: {load_test_path(path)} does not exist")
            results = run(Project.read(path), report=False, load_test=load_test_path(path))
        except (ValueError, AnalysisError) as error:
            skipped.append(f"{path}: {error}")
            continue
        lt = results.load_test
        to_kn = _KN_PER_KIP if lt["units"]["load"] == "kips" else 1.0
        for m in lt["methods"]:
            if m["predicted"] is None:
                continue
            for i in lt["interpretations"]:
                if i["reached"]:
                    pairs.append((name, m["code"], m["name"], i["criterion"], m["predicted"] * to_kn,
                                  i["load"] * to_kn, bool(i["extrapolated"])))
    text, csv_text, svg = _korva.load_test_summary(pairs, criterion, skipped)
    summary = json.loads(text)
    for target, content in ((json_file, text), (csv_file, csv_text)):
        if target:
            _write_text(target, content)
    if plot:
        if os.fspath(plot).lower().endswith(".svg"):
            _write_text(plot, svg)
        else:
            _plot(summary, criterion, plot)
    return summary


def _write_text(path, text: str) -> None:
    """Writes through the safe writer (a temporary renamed over ``path``; a pipe or device
    in place; an output over an input refused)."""
    _korva.write_file(os.fspath(path), text.encode("utf-8"))


def _write_figure(fig, path, extension: str) -> None:
    """Renders ``fig`` into memory and writes it through the safe writer."""
    buffer = io.BytesIO()
    fig.savefig(buffer, format=extension)
    _korva.write_file(os.fspath(path), buffer.getvalue())


def _plot(summary: dict, criterion: str, path) -> None:
    """Predicted against measured capacity with the 1:1 line (matplotlib)."""
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(6.5, 6.5))
    top = 0.0
    for method, bias in summary["bias"].items():
        ps = [p for p in summary["pairs"] if p["method"] == method and p["criterion"] == criterion]
        x = [p["predicted"] for p in ps]
        y = [p["measured"] for p in ps]
        top = max([top] + x + y)
        ax.scatter(x, y, label=f"{method} (n {bias['count']}, mean {bias['mean']:.2f}, COV {bias['cov']:.2f})")
    top = top * 1.05 or 1.0
    ax.plot([0, top], [0, top], "k--", linewidth=1, label="1:1")
    ax.set_xlim(0, top)
    ax.set_ylim(0, top)
    ax.set_aspect("equal")
    ax.set_xlabel("Predicted capacity (kN)")
    ax.set_ylabel(f"Measured capacity, {criterion} (kN)")
    ax.grid(True, alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    try:
        _write_figure(fig, path, os.path.splitext(os.fspath(path))[1].lower().lstrip(".") or "png")
    finally:
        plt.close(fig)


def model_factor_table(spec) -> dict:
    """The model factors of a study by method code: ``spec`` maps method names (or codes)
    to ``{"mean": m, "cov": c}``, or names a load-test summary JSON whose ``bias`` is
    taken. Raises ValueError for a method not known or a mean not above 0 or a negative
    COV."""
    if spec is None:
        return {}
    if isinstance(spec, (str, os.PathLike)):
        try:
            spec = json.loads(_korva.read_file(os.fspath(spec), _korva.MAX_COMPANION_FILE_BYTES).decode("utf-8"))
            spec = spec.get("bias")
        except (OSError, ValueError, AttributeError) as error:
            raise ValueError(f"the load-test summary {os.fspath(spec)} cannot be read: {error}") from None
    if not isinstance(spec, dict):
        raise ValueError("model factors map method names to {'mean': ..., 'cov': ...}")
    table = {}
    for method, bias in spec.items():
        code = _method_code(int(method) if str(method).isdigit() else method)
        if not isinstance(bias, dict) or "mean" not in bias:
            raise ValueError(f"{method}: give 'mean' and 'cov' of measured/predicted")
        mean, cov = float(bias["mean"]), float(bias.get("cov", 0.0))
        if not mean > 0 or not cov >= 0:
            raise ValueError(f"{method}: the mean must be above 0 and the COV not negative")
        table[code] = (mean, cov)
    return table


def apply_model_factors(table: dict, method_names, capacity, seed: int) -> None:
    """Multiplies each sample's capacities of a method (``capacity[sample, method, :]``) by
    one lognormal factor of the method's mean and COV: the model uncertainty of the method,
    the same at every penetration of a sample. Drawn from the seed and the method code, so
    the same study gives the same numbers however it is run."""
    import numpy as np

    for m, name in enumerate(method_names):
        code = _method_code(name)
        if code not in table:
            continue
        mean, cov = table[code]
        sigma2 = np.log1p(cov * cov)
        z = np.random.default_rng([int(seed), 0x6D6F64, code]).standard_normal(capacity.shape[0])
        capacity[:, m, :] *= np.exp(np.log(mean) - sigma2 / 2 + np.sqrt(sigma2) * z)[:, None]
