"""In-process runs and their results: capacity tables, load-transfer curves, load
settlement, and the comparison with the project's load test."""

from __future__ import annotations

import json
import os
from dataclasses import dataclass, field

import numpy as np

from . import _korva, _native
from ._project import Project, check

class AnalysisError(RuntimeError):
    """A run that stopped: ``message`` is the engine's message, ``results`` what it gave."""

    def __init__(self, message: str, results: "Results"):
        super().__init__(message)
        self.message = message
        self.results = results


@dataclass
class Curve:
    """A t-z curve (x: t, y: z) or the Q-w curve of the tip (x: Q, y: w)."""

    number: int
    depth: float
    x: np.ndarray
    y: np.ndarray


@dataclass(repr=False)
class MethodResult:
    """The capacity table of one method: one entry per printed penetration."""

    code: int
    name: str
    penetration: np.ndarray
    skin_friction: np.ndarray
    end_bearing: np.ndarray  # self weight in tension
    total: np.ndarray
    unit_skin_friction: np.ndarray
    plug_flag: np.ndarray  # 2 where the plug friction of an open pile controls the tip
    units: dict = field(default_factory=dict)
    tension: bool = False

    def to_dataframe(self):
        """The table as a pandas DataFrame, units in the column names ("penetration [ft]")."""
        return _native.method_dataframe(self)

    def __repr__(self) -> str:
        return _native.method_repr(self)


@dataclass(repr=False)
class Results:
    """Everything one run gave, in the units named by ``units``."""

    status: int
    message: str
    unit_system: str
    tension: bool
    units: dict
    methods: dict = field(default_factory=dict)
    summaries: list = field(default_factory=list)
    load_transfer_method: int = 0
    tz_curves: list = field(default_factory=list)
    tip_curve: Curve | None = None
    extra_tz_curves: list = field(default_factory=list)
    load_distributions: list = field(default_factory=list)
    load_settlement: dict = field(default_factory=dict)
    report: str = ""
    console: list = field(default_factory=list)
    #: The comparison with the project's load test (see korva._load_test), or None.
    load_test: dict | None = None
    # The run's warnings: inputs it could not use as entered and what it took instead
    # (an unused CPT sounding, a missing value taken as 0 for a method and layer).
    messages: list = field(default_factory=list)

    def to_dataframe(self, table: str = "capacity"):
        """A pandas DataFrame with the units in the column names: "capacity" (a row per
        method and penetration), "load_settlement" or "load_distribution"."""
        return _native.results_dataframe(self, table)

    def plot(self, ax=None, methods=None):
        """Draws ultimate capacity against penetration per method (depth downward) on
        ``ax`` (a new figure when None); returns the matplotlib Axes."""
        return _native.plot_results(self, ax, methods)

    def __repr__(self) -> str:
        return _native.results_repr(self)

    def _repr_html_(self) -> str:
        return _native.results_html(self)


def _units(unit_system: int) -> dict:
    if unit_system == 1:
        return {"penetration": "ft", "depth": "ft", "force": "kips", "unit_skin_friction": "ksf",
                "t": "psi", "movement": "in"}
    return {"penetration": "m", "depth": "m", "force": "kN", "unit_skin_friction": "kPa",
            "t": "kPa", "movement": "m"}


def _curve(d) -> Curve:
    return Curve(d["number"], d["depth"], d["x"], d["y"])


def _results(d) -> Results:
    methods = {}
    units = _units(d["unit_system"])
    for m in d["methods"]:
        methods[m["name"]] = MethodResult(m["code"], m["name"], m["penetration"], m["skin_friction"],
                                          m["end_bearing"], m["total"], m["unit_skin_friction"],
                                          m["plug_flag"], units, bool(d["tension"]))
    return Results(
        status=d["status"], message=d["message"],
        unit_system="english" if d["unit_system"] == 1 else "si", tension=d["tension"],
        units=_units(d["unit_system"]), methods=methods, summaries=d["summaries"],
        load_transfer_method=d["load_transfer_method"],
        tz_curves=[_curve(c) for c in d["tz_curves"]], tip_curve=_curve(d["tip_curve"]),
        extra_tz_curves=[_curve(c) for c in d["extra_tz_curves"]],
        load_distributions=d["load_distributions"], load_settlement=d["load_settlement"],
        report=d["report"], console=d["console"], messages=list(d["warnings"]))


def load_test_path(project_file: str) -> str:
    """The load-test file beside a project: the project path with ``.kvloadtest``."""
    return os.path.splitext(os.fspath(project_file))[0] + ".kvloadtest"


def compare(project, results, path: str | os.PathLike) -> dict:
    """The comparison of the load test in ``path`` with ``results`` of ``project``.

    Raises ValueError naming the file and the row or item at fault."""
    methods = [(m.code, m.name, [float(v) for v in m.penetration], [float(v) for v in m.total])
               for m in results.methods.values()]
    text = _korva.load_test_compare(project.input_text(), project.file_name, os.fspath(path), methods,
                                    1 if results.unit_system == "english" else 2)
    return json.loads(text)


def run(project: Project, out_dir: str | os.PathLike | None = None, report: bool = True,
        load_test: str | os.PathLike | None = None) -> Results:
    """Analyses ``project`` in-process and returns its results.

    The project is first checked as the desktop program checks it before a run (see
    ``check``), and brought to the form it is saved in (a print interval or increment of
    0 becomes 1, the profile bottom the last layer's bottom). Nothing is written unless
    ``out_dir`` is given; then the report (.kv7o) and the plot data file (.kv7p) go
    there (the folder is made when missing, but not its parent). ``report=False`` leaves out the report text (faster). The engine runs without
    the GIL, so runs in a thread pool use every core. Raises AnalysisError with the
    engine's message when the run stops. ``results.load_test`` holds the comparison with
    the load test in ``load_test`` or, by default, in the .kvloadtest file beside the
    project when there is one (ValueError when that file is at fault).
    """
    if not isinstance(project, Project):
        raise TypeError("korva.run expects a korva.Project")
    check(project)
    out = "" if out_dir is None else os.fspath(out_dir)
    if out:
        # The folder itself may be made; a mistyped parent is not made along with it.
        parent = os.path.dirname(os.path.abspath(out))
        if not os.path.isdir(parent):
            raise FileNotFoundError(f"the folder {parent} for out_dir does not exist")
        os.makedirs(out, exist_ok=True)
    results = _results(_korva.run_project(project._core, out, report))
    if results.status != 0:
        raise AnalysisError(results.message, results)
    if load_test is None and project.file_name:
        beside = load_test_path(project.file_name)
        load_test = beside if os.path.isfile(beside) else None
    if load_test is not None:
        results.load_test = compare(project, results, load_test)
    return results
