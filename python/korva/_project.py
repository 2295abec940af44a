"""Projects: the project file's values, layers, CPT points and methods, in Python."""

from __future__ import annotations

import os

import numpy as np

from . import _korva, _native
from ._methods import METHODS, _method_code  # noqa: F401  (names of the package)
from ._native import AdhesionMethod

ProjectError = _korva.ProjectError

# Layer values held once per layer (not top and bottom), by the column of the layer table.
_LAYER_SCALARS = {
    "max_side_friction": 3,
    "max_end_bearing": 4,
    "side_friction_factor": 5,
    "end_bearing_factor": 6,
}
_LAYER_SCALAR_UNITS = {"max_side_friction": "F/L2^2", "max_end_bearing": "F/L2^2",
                       "side_friction_factor": "", "end_bearing_factor": ""}

# Scalars of the project and their unit templates ("" for plain numbers and codes).
_SCALARS = {
    "title": None, "designer": None, "job_number": None, "file_name": None,
    "print_every": "", "noncircular_perimeter": "L1", "constant_section_area": "L^2",
    "noncircular_tip_area": "L^2", "outer_diameter": "L1", "inner_diameter": "L1",
    "elastic_modulus": "F/L^2", "stickup_length": "L2", "total_length": "L2",
    "end_section_length": "L2", "end_section_inner_diameter": "L1",
    "zero_friction_length": "L2", "increment_length": "L2", "taper_angle": "degrees",
    "load_transfer_method": "", "pile_type": "", "loading_type": "", "clay_condition": "",
    "plug_condition": "", "area_mode": "", "tension_reduction_factor": "",
    "is_circular": "", "closed_end": "", "tz_factor_mode": "", "critical_depth_mode": "",
    "critical_depth": "L2",
}


class Layer:
    """One soil layer of a project (a live view: changes go into the project).

    Properties of the soil type (``friction_angle``, ``undrained_shear_strength``,
    ``unit_weight``, ``qc``, ...) read as a (top, bottom) pair; assign a pair or one
    number for both. ``units(name)`` gives the unit of a property.
    """

    __slots__ = ("_project", "_index")

    def __init__(self, project: "Project", index: int):
        object.__setattr__(self, "_project", project)
        object.__setattr__(self, "_index", index)

    @property
    def index(self) -> int:
        return self._index

    @property
    def soil(self) -> str:
        return self._project._core.layer_soil(self._index)

    @property
    def top(self) -> float:
        return self._project._core.layer_top(self._index)

    @property
    def bottom(self) -> float:
        return self._project._core.layer_bottom(self._index)

    @bottom.setter
    def bottom(self, depth: float) -> None:
        self._project._core.set_layer_bottom(self._index, float(depth))

    def property_names(self) -> list[str]:
        return list(self._project._core.layer_properties(self._index)) + list(_LAYER_SCALARS)

    def units(self, name: str) -> str:
        core = self._project._core
        if name in _LAYER_SCALARS:
            return core.unit_label(_LAYER_SCALAR_UNITS[name])
        if name in ("top", "bottom"):
            return core.unit_label("L2")
        if name == "friction_angle":
            return "degrees"
        return core.layer_unit(self._index, name)

    def __getattr__(self, name: str):
        core = self._project._core
        if name in _LAYER_SCALARS:
            return core.layer_scalar(self._index, _LAYER_SCALARS[name])
        try:
            value = core.layer_value(self._index, name)
        except KeyError as error:
            raise AttributeError(str(error)) from None
        if name == "adhesion_method":
            return tuple(_native.named(AdhesionMethod, v) for v in value)
        return value

    def __setattr__(self, name: str, value) -> None:
        if name == "bottom":
            object.__setattr__(self, name, value)
            return
        core = self._project._core
        if name in _LAYER_SCALARS:
            core.set_layer_scalar(self._index, _LAYER_SCALARS[name], float(value))
            return
        top, bottom = (value, value) if np.isscalar(value) else tuple(value)
        try:
            core.set_layer_value(self._index, name, float(top), float(bottom))
        except KeyError as error:
            raise AttributeError(str(error)) from None

    def __repr__(self) -> str:
        return f"<Layer {self._index}: {self.soil} {self.top:g} to {self.bottom:g}>"


class Project:
    """A KORVA project (.kv7d with its .cpt), read from a file or built in code."""

    def __init__(self, units: str = "english", *, _core=None):
        if _core is not None:
            object.__setattr__(self, "_core", _core)
            return
        core = _korva.Project()
        object.__setattr__(self, "_core", core)
        self.set_units(units)

    @classmethod
    def read(cls, path: str | os.PathLike) -> "Project":
        """Reads a project (.kv7d, or the two earlier formats) and its .cpt file."""
        return cls(_core=_korva.Project.read(os.fspath(path)))

    def write(self, path: str | os.PathLike) -> None:
        """Writes the project to ``path`` (.kv7d) and its CPT data to the .cpt beside it.

        Each file is written through a temporary file, so a failed write keeps the old one.
        """
        self._core.write(os.fspath(path))

    def copy(self) -> "Project":
        return Project(_core=self._core.copy())

    def __getstate__(self):
        return {"input": self._core.input_text(), "cpt": self._core.cpt_text(),
                "file_name": self._core.file_name}

    def __setstate__(self, state) -> None:
        object.__setattr__(self, "_core",
                           _korva.Project.from_text(state["input"], state["cpt"], state["file_name"]))

    # Units -----------------------------------------------------------------------------
    @property
    def unit_system(self) -> str:
        return "english" if self._core.unit_system == 1 else "si"

    def set_units(self, units: str) -> None:
        """Switches to "english" or "si", converting every stored value."""
        codes = {"english": 1, "si": 2}
        if units not in codes:
            raise ValueError(f"units must be 'english' or 'si', not {units!r}")
        self._core.set_units(codes[units])

    @property
    def units(self) -> dict[str, str]:
        """The unit of every scalar of the project in its unit system."""
        label = self._core.unit_label
        return {name: label(t) for name, t in _SCALARS.items() if t}

    # Layers ----------------------------------------------------------------------------
    @property
    def layers(self) -> list[Layer]:
        return [Layer(self, i) for i in range(self._core.layer_count())]

    def add_layer(self, soil: str, bottom: float, **properties) -> Layer:
        """Appends a layer of soil "sand", "clay" or "silt" down to ``bottom``."""
        layer = Layer(self, self._core.add_layer(soil, float(bottom)))
        for name, value in properties.items():
            setattr(layer, name, value)
        return layer

    def clear_layers(self) -> None:
        self._core.clear_layers()

    # CPT, methods, extra t-z depths ------------------------------------------------------
    @property
    def cpt(self) -> np.ndarray:
        """CPT points as an (n x 2) array of depth and qc (ft and ksf, or m and kPa)."""
        return self._core.cpt

    @cpt.setter
    def cpt(self, points) -> None:
        """An (n x 2) array in the project's units, or a sounding from ``korva.read_cpt``
        (converted into the project's units and reduced to 1000 points as the desktop
        program's import does)."""
        if hasattr(points, "attrs") and hasattr(points, "columns"):
            points = _native.cpt_points_from_frame(points, self._core.unit_system)
        self._core.cpt = np.asarray(points, dtype=float).reshape(-1, 2)

    @property
    def methods(self) -> list[int]:
        """Codes of the methods selected for capacity (see ``korva.METHODS``)."""
        return list(self._core.methods)

    @methods.setter
    def methods(self, codes) -> None:
        self._core.methods = [_method_code(c) for c in codes]

    @property
    def extra_tz_depths(self) -> list[float]:
        return list(self._core.extra_tz_depths)

    @extra_tz_depths.setter
    def extra_tz_depths(self, depths) -> None:
        self._core.extra_tz_depths = [float(d) for d in depths]

    def input_text(self) -> str:
        """The input data file as the engine reads it."""
        return self._core.input_text()

    def __getattr__(self, name: str):
        if name in _SCALARS:
            value = getattr(self._core, name)
            if name in _native.CODED_SCALARS:
                return _native.named(_native.CODED_SCALARS[name], value)
            return value
        raise AttributeError(name)

    def __setattr__(self, name: str, value) -> None:
        if name in _SCALARS:
            if name in _native.CODED_SCALARS and isinstance(value, (int, np.integer)):
                value = int(value)  # a named code (korva.PileType.STEEL_PIPE) or a bare int
            setattr(self._core, name, value)
        elif name in ("cpt", "methods", "extra_tz_depths"):
            object.__setattr__(self, name, value)
        else:
            raise AttributeError(f"a project has no attribute {name!r}")

    def __repr__(self) -> str:
        return f"<Project {self.title!r}: {len(self.layers)} layers, {self.unit_system} units>"

    def _repr_html_(self) -> str:
        return _native.project_html(self)


def check(project: Project) -> None:
    """Raises ProjectError with the desktop program's messages when the project may not
    run (a taper giving a negative tip diameter, no modulus of elasticity). Inputs the engine
    takes under a rule of its own (a remolded strength of 0, no cone data) run, and the
    results' ``messages`` name them."""
    messages = project._core.validation_messages()
    if messages:
        raise ProjectError(" ".join(" ".join(m.split("\r")) for m in messages))
