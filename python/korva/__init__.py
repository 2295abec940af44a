"""KORVA from Python: projects, in-process analyses and probabilistic capacity studies.

    import korva
    project = korva.Project.read("clay_over_sand.kv7d")
    project.total_length = 110.0
    results = korva.run(project)
    api = results.methods["API RP 2A"]
    print(api.penetration[-1], api.total[-1])

Values are held in the project's unit system (``project.units`` names the unit of every
kind of value): English (feet, inches, kips, pounds per square foot in the layer tables)
or SI (metres, millimetres, kN, kPa).
"""

from __future__ import annotations

from . import _korva
from ._load_test import load_test_summary
from ._native import (AdhesionMethod, AreaMode, ClayCondition, CriticalDepthMode, LoadingType, Method,
                      PileType, PlugCondition, TzFactorMode, read_cpt)
from ._project import METHODS, Layer, Project, ProjectError, check
from ._results import AnalysisError, Curve, MethodResult, Results, run
from ._study import Study, StudyError, StudyResults, study

#: Version of KORVA (the same as ``korva --version`` and importlib.metadata.version("korva")).
__version__ = _korva.VERSION

__all__ = [
    "AnalysisError",
    "Curve",
    "Layer",
    "MethodResult",
    "METHODS",
    "Project",
    "ProjectError",
    "Results",
    "check",
    "run",
    "study",
    "read_cpt",
    "AdhesionMethod",
    "AreaMode",
    "ClayCondition",
    "CriticalDepthMode",
    "LoadingType",
    "Method",
    "PileType",
    "PlugCondition",
    "TzFactorMode",
    "Study",
    "StudyError",
    "StudyResults",
    "load_test_summary",
]
