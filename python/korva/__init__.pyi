"""Type information of the korva package, so that editors complete project scalars,
layer properties and results."""

from __future__ import annotations

import enum
import os
from dataclasses import dataclass
from typing import Any, Iterable, Sequence

import numpy as np

from ._study import Study as Study, StudyError as StudyError, StudyResults as StudyResults, study as study

__version__: str
METHODS: dict[int, str]

class ProjectError(ValueError): ...

class AnalysisError(RuntimeError):
    message: str
    results: Results
    def __init__(self, message: str, results: Results) -> None: ...

class PileType(enum.IntEnum):
    STEEL_PIPE = 1
    TIMBER = 2
    PRECAST_CONCRETE = 3
    RAYMOND_STEP_TAPER = 4
    RAYMOND_UNIFORM_TAPER = 5
    H_PILE = 6
    MONOTUBE_TAPERED = 7

class LoadingType(enum.IntEnum):
    COMPRESSION = 0
    TENSION = 1

class ClayCondition(enum.IntEnum):
    UNDRAINED = 0
    DRAINED = 1

class PlugCondition(enum.IntEnum):
    CALCULATED = 0
    PLUGGED = 1
    UNPLUGGED = 2

class AreaMode(enum.IntEnum):
    FROM_SECTION = 0
    CONSTANT = 1
    VARYING_WITH_DEPTH = 2

class CriticalDepthMode(enum.IntEnum):
    METHOD_RECOMMENDATION = 0
    EFFECTIVE_STRESS = 1
    USER_SPECIFIED = 2

class TzFactorMode(enum.IntEnum):
    UNFACTORED = 0
    REDUCED = 1

class AdhesionMethod(enum.IntEnum):
    ESTIMATED = 0
    TOMLINSON_A = 1
    TOMLINSON_B = 2
    TOMLINSON_C = 3

class Method(enum.IntEnum):
    FHWA = 1
    USACE = 2
    REVISED_LAMBDA = 3
    API_RP_2A = 4
    USER_SPECIFIED = 5
    NGI = 6
    ICP_MTD = 7
    FUGRO = 8
    UWA = 9

_Pair = tuple[float, float]

class Layer:
    """One soil layer; each property reads as a (top, bottom) pair."""
    @property
    def index(self) -> int: ...
    @property
    def soil(self) -> str: ...
    @property
    def top(self) -> float: ...
    bottom: float
    unit_weight: _Pair | float
    friction_angle: _Pair | float  # degrees
    blow_count: tuple[int, int] | int
    ko: _Pair | float
    nq: _Pair | float
    undrained_shear_strength: _Pair | float
    remolded_shear_strength: _Pair | float
    plasticity_index: _Pair | float
    yield_stress_ratio: _Pair | float
    qc: _Pair | float
    user_skin_friction: _Pair | float
    user_end_bearing: _Pair | float
    adhesion_method: tuple[AdhesionMethod | int, AdhesionMethod | int] | int
    max_side_friction: float
    max_end_bearing: float
    side_friction_factor: float
    end_bearing_factor: float
    def property_names(self) -> list[str]: ...
    def units(self, name: str) -> str: ...

class Project:
    title: str
    designer: str
    job_number: str
    file_name: str
    print_every: int
    is_circular: bool | int
    closed_end: bool | int
    noncircular_perimeter: float  # in or mm
    constant_section_area: float  # in² or m²
    noncircular_tip_area: float  # in² or m²
    outer_diameter: float  # in or mm
    inner_diameter: float  # in or mm
    elastic_modulus: float  # psi or kPa
    stickup_length: float  # ft or m
    total_length: float  # ft or m
    end_section_length: float  # ft or m
    end_section_inner_diameter: float  # in or mm
    zero_friction_length: float  # ft or m
    increment_length: float  # ft or m
    taper_angle: float  # degrees
    tension_reduction_factor: float
    critical_depth: float  # ft or m
    @property
    def pile_type(self) -> PileType | int: ...
    @pile_type.setter
    def pile_type(self, value: PileType | int) -> None: ...
    @property
    def loading_type(self) -> LoadingType | int: ...
    @loading_type.setter
    def loading_type(self, value: LoadingType | int) -> None: ...
    @property
    def clay_condition(self) -> ClayCondition | int: ...
    @clay_condition.setter
    def clay_condition(self, value: ClayCondition | int) -> None: ...
    @property
    def plug_condition(self) -> PlugCondition | int: ...
    @plug_condition.setter
    def plug_condition(self, value: PlugCondition | int) -> None: ...
    @property
    def area_mode(self) -> AreaMode | int: ...
    @area_mode.setter
    def area_mode(self, value: AreaMode | int) -> None: ...
    @property
    def tz_factor_mode(self) -> TzFactorMode | int: ...
    @tz_factor_mode.setter
    def tz_factor_mode(self, value: TzFactorMode | int) -> None: ...
    @property
    def critical_depth_mode(self) -> CriticalDepthMode | int: ...
    @critical_depth_mode.setter
    def critical_depth_mode(self, value: CriticalDepthMode | int) -> None: ...
    @property
    def load_transfer_method(self) -> Method | int: ...
    @load_transfer_method.setter
    def load_transfer_method(self, value: Method | int) -> None: ...
    def __init__(self, units: str = "english") -> None: ...
    @classmethod
    def read(cls, path: str | os.PathLike[str]) -> Project: ...
    def write(self, path: str | os.PathLike[str]) -> None: ...
    def copy(self) -> Project: ...
    @property
    def unit_system(self) -> str: ...
    def set_units(self, units: str) -> None: ...
    @property
    def units(self) -> dict[str, str]: ...
    @property
    def layers(self) -> list[Layer]: ...
    def add_layer(self, soil: str, bottom: float, **properties: Any) -> Layer: ...
    def clear_layers(self) -> None: ...
    @property
    def cpt(self) -> np.ndarray: ...
    @cpt.setter
    def cpt(self, points: np.ndarray | Sequence[Sequence[float]] | Any) -> None: ...
    @property
    def methods(self) -> list[int]: ...
    @methods.setter
    def methods(self, codes: Iterable[int | str | Method]) -> None: ...
    @property
    def extra_tz_depths(self) -> list[float]: ...
    @extra_tz_depths.setter
    def extra_tz_depths(self, depths: Iterable[float]) -> None: ...
    def input_text(self) -> str: ...
    def _repr_html_(self) -> str: ...

@dataclass
class Curve:
    number: int
    depth: float
    x: np.ndarray
    y: np.ndarray

class MethodResult:
    code: int
    name: str
    penetration: np.ndarray
    skin_friction: np.ndarray
    end_bearing: np.ndarray
    total: np.ndarray
    unit_skin_friction: np.ndarray
    plug_flag: np.ndarray
    units: dict[str, str]
    tension: bool
    def __init__(self, code: int, name: str, penetration: np.ndarray | None = None,
                 skin_friction: np.ndarray | None = None, end_bearing: np.ndarray | None = None,
                 total: np.ndarray | None = None, unit_skin_friction: np.ndarray | None = None,
                 plug_flag: np.ndarray | None = None, units: dict[str, str] | None = None,
                 tension: bool = False) -> None: ...
    def to_dataframe(self) -> Any: ...  # pandas.DataFrame

class Results:
    status: int
    message: str
    unit_system: str
    tension: bool
    units: dict[str, str]
    methods: dict[str, MethodResult]
    summaries: list[dict[str, Any]]
    load_transfer_method: int
    tz_curves: list[Curve]
    tip_curve: Curve | None
    extra_tz_curves: list[Curve]
    load_distributions: list[dict[str, np.ndarray]]
    load_settlement: dict[str, np.ndarray]
    report: str
    console: list[str]
    load_test: dict[str, Any] | None
    messages: list[str]
    def __init__(self, status: int, message: str, unit_system: str, tension: bool, units: dict[str, str],
                 methods: dict[str, MethodResult] | None = None, summaries: list[dict[str, Any]] | None = None,
                 load_transfer_method: int = 0, tz_curves: list[Curve] | None = None,
                 tip_curve: Curve | None = None, extra_tz_curves: list[Curve] | None = None,
                 load_distributions: list[dict[str, np.ndarray]] | None = None,
                 load_settlement: dict[str, np.ndarray] | None = None, report: str = "",
                 console: list[str] | None = None, load_test: dict[str, Any] | None = None,
                 messages: list[str] | None = None) -> None: ...
    def to_dataframe(self, table: str = "capacity") -> Any: ...  # pandas.DataFrame
    def plot(self, ax: Any = None, methods: Sequence[str | int] | None = None) -> Any: ...  # matplotlib Axes
    def _repr_html_(self) -> str: ...

def check(project: Project) -> None: ...
def run(project: Project, out_dir: str | os.PathLike[str] | None = None, report: bool = True) -> Results: ...
def read_cpt(path: str | os.PathLike[str], sounding: str | None = None, depth: str = "penetration") -> Any: ...
