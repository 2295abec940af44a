"""In-process runs and their results: capacity tables, load-transfer curves, load
settlement, and the comparison with the project's load test."""

from __future__ import annotations

import json
import os
from dataclasses import dataclass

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


# The columns of a capacity table, in the order the engine's outcome numbers them.
_COLUMNS = ("penetration", "skin_friction", "end_bearing", "total", "unit_skin_friction", "plug_flag")


def _lazy_column(index: int):
    name = _COLUMNS[index]

    def get(self):
        value = self._columns.get(name)
        if value is None:
            value = self._outcome.column(self._index, index) if self._outcome is not None else np.array([])
            self._columns[name] = value
        return value

    def set(self, value):
        self._columns[name] = value

    return property(get, set)


class MethodResult:
    """The capacity table of one method: one entry per printed penetration.

    ``code`` and ``name`` name the method; ``penetration``, ``skin_friction``,
    ``end_bearing`` (self weight in tension), ``total``, ``unit_skin_friction`` and
    ``plug_flag`` (2 where the plug friction of an open pile controls the tip) are numpy
    arrays, converted from the engine's values when first read; ``units`` and ``tension``
    are those of the run."""

    penetration = _lazy_column(0)
    skin_friction = _lazy_column(1)
    end_bearing = _lazy_column(2)
    total = _lazy_column(3)
    unit_skin_friction = _lazy_column(4)
    plug_flag = _lazy_column(5)

    def __init__(self, code: int, name: str, penetration=None, skin_friction=None, end_bearing=None, total=None,
                 unit_skin_friction=None, plug_flag=None, units: dict | None = None, tension: bool = False,
                 *, _outcome=None, _index: int = 0):
        self.code = code
        self.name = name
        self.units = {} if units is None else units
        self.tension = tension
        self._outcome = _outcome
        self._index = _index
        given = (penetration, skin_friction, end_bearing, total, unit_skin_friction, plug_flag)
        self._columns = {name: value for name, value in zip(_COLUMNS, given) if value is not None}

    def __getstate__(self):
        state = {k: v for k, v in self.__dict__.items() if k not in ("_outcome", "_columns")}
        state["_columns"] = {name: getattr(self, name) for name in _COLUMNS}
        return state

    def __setstate__(self, state):
        self.__dict__.update(state)
        self._outcome = None

    def to_dataframe(self):
        """The table as a pandas DataFrame, units in the column names ("penetration [ft]")."""
        return _native.method_dataframe(self)

    def __repr__(self) -> str:
        return _native.method_repr(self)


# The load-transfer parts of a run's results and the summaries: converted from the
# engine's arrays when first read, since most callers (tables of capacity, studies) never
# read them.
_LAZY_PARTS = ("tz_curves", "tip_curve", "extra_tz_curves", "load_distributions", "load_settlement",
                        "summaries")


def _lazy_part(name: str):
    def get(self):
        value = self._parts.get(name, _UNSET)
        if value is _UNSET:
            value = _convert_part(self._outcome, name) if self._outcome is not None else _empty_part(name)
            self._parts[name] = value
        return value

    def set(self, value):
        self._parts[name] = value

    return property(get, set)


_UNSET = object()


def _empty_part(name: str):
    return None if name == "tip_curve" else {} if name == "load_settlement" else []


def _convert_part(outcome, name: str):
    if name == "tz_curves":
        return [_curve(c) for c in outcome.tz_curves()]
    if name == "extra_tz_curves":
        return [_curve(c) for c in outcome.extra_tz_curves()]
    if name == "tip_curve":
        return _curve(outcome.tip_curve())
    if name == "load_distributions":
        return outcome.load_distributions()
    if name == "summaries":
        return outcome.summaries()
    return outcome.load_settlement()


class Results:
    """Everything one run gave, in the units named by ``units``: ``status``, ``message``,
    ``unit_system``, ``tension``, ``units``, ``methods`` (name -> MethodResult),
    ``summaries``, ``load_transfer_method``, ``tz_curves``, ``tip_curve``,
    ``extra_tz_curves``, ``load_distributions``, ``load_settlement``, ``report``,
    ``console``, ``load_test`` (the comparison with the project's load test, see
    korva._load_test, or None) and ``messages`` (the run's warnings: inputs it could not use
    as entered and what it took instead, such as an unused CPT sounding or a missing value
    taken as 0 for a method and layer)."""

    tz_curves = _lazy_part("tz_curves")
    tip_curve = _lazy_part("tip_curve")
    extra_tz_curves = _lazy_part("extra_tz_curves")
    load_distributions = _lazy_part("load_distributions")
    load_settlement = _lazy_part("load_settlement")
    summaries = _lazy_part("summaries")

    def __init__(self, status: int, message: str, unit_system: str, tension: bool, units: dict,
                 methods: dict | None = None, summaries: list | None = None, load_transfer_method: int = 0,
                 tz_curves: list | None = None, tip_curve: Curve | None = None,
                 extra_tz_curves: list | None = None, load_distributions: list | None = None,
                 load_settlement: dict | None = None, report: str = "", console: list | None = None,
                 load_test: dict | None = None, messages: list | None = None, *, _outcome=None):
        self.status = status
        self.message = message
        self.unit_system = unit_system
        self.tension = tension
        self.units = units
        self.methods = {} if methods is None else methods
        self.load_transfer_method = load_transfer_method
        self.report = report
        self.console = [] if console is None else console
        self.load_test = load_test
        self.messages = [] if messages is None else messages
        self._outcome = _outcome
        self._parts = {}
        given = {"tz_curves": tz_curves, "tip_curve": tip_curve, "extra_tz_curves": extra_tz_curves,
                 "load_distributions": load_distributions, "load_settlement": load_settlement,
                 "summaries": summaries}
        for name, value in given.items():
            if value is not None:
                self._parts[name] = value

    def __getstate__(self):
        # Pickled (e.g. sent between processes) with every part converted: the engine's
        # arrays stay in this process.
        state = {k: v for k, v in self.__dict__.items() if k not in ("_outcome", "_parts")}
        for name in _LAZY_PARTS:
            state[name] = getattr(self, name)
        return state

    def __setstate__(self, state):
        parts = {name: state.pop(name) for name in _LAZY_PARTS}
        self.__dict__.update(state)
        self._outcome = None
        self._parts = parts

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


def _results(outcome) -> Results:
    status, message, unit_system, tension, report, console, warnings, load_transfer_method, listed = outcome.head()
    units = _units(unit_system)
    tension = bool(tension)
    methods = {}
    for index, (code, name) in enumerate(listed):
        # Made without __init__: one table per method of every run, nothing to check.
        m = object.__new__(MethodResult)
        m.__dict__.update(code=code, name=name, units=units, tension=tension, _outcome=outcome, _index=index,
                          _columns={})
        methods[name] = m
    r = object.__new__(Results)
    r.__dict__.update(status=status, message=message, unit_system="english" if unit_system == 1 else "si",
                      tension=tension, units=_units(unit_system), methods=methods,
                      load_transfer_method=load_transfer_method, report=report, console=console, load_test=None,
                      messages=warnings, _outcome=outcome, _parts={})
    return r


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
    file_name = project.file_name
    if load_test is None and file_name:
        beside = load_test_path(file_name)
        # Asked without raising: a missing file is the usual case.
        load_test = beside if _korva.is_regular_file(beside) else None
    if load_test is not None:
        results.load_test = compare(project, results, load_test)
    return results
