"""The JSON documents the package writes, in the layout of their JSON Schemas
(share/doc/korva/schemas): camelCase keys like every KORVA output, with ``schemaVersion``
and ``korvaVersion``."""

from __future__ import annotations

import math

import numpy as np

from . import _korva

#: Version of the layout of the study JSON (docs/schemas/study.schema.json).
STUDY_SCHEMA_VERSION = 2


def _number(x):
    """A finite float, None for NaN and infinities (JSON has neither)."""
    if x is None:
        return None
    x = float(x)
    return x if math.isfinite(x) else None


def _numbers(a) -> list:
    return [_number(x) for x in np.asarray(a, dtype=float)]


def study_document(r) -> dict:
    """The study JSON of StudyResults ``r``."""
    summary = r.summary()
    doc = {
        "schemaVersion": STUDY_SCHEMA_VERSION,
        "korvaVersion": _korva.VERSION,
        "samples": summary["samples"],
        "seed": summary["seed"],
        "completedRuns": summary["completed_runs"],
        "stoppedRuns": summary["stopped_runs"],
        "stopMessages": summary["stop_messages"],
        "stoppedSamples": summary["stopped_samples"],
        "redrawnSamples": {k: int(v) for k, v in summary["redrawn_samples"].items()},
        "validRanges": summary["valid_ranges"],
        "units": summary["units"],
        "percentiles": [float(p) for p in summary["percentiles"]],
        "designPenetration": _number(summary["design_penetration"]),
        "requiredLoad": _number(summary["required_load"]),
        "requiredProbability": float(summary["required_probability"]),
        "methods": {
            name: {
                "probabilityCapacityExceedsLoad": _number(m["probability_capacity_exceeds_load"]),
                "probabilityOverAllRuns": _number(m["probability_over_all_runs"]),
                "requiredPenetration": _number(m["required_penetration"]),
            }
            for name, m in summary["methods"].items()
        },
        "sampling": r.sampling,
        "percentileTolerance": float(r.percentile_tolerance),
        "penetration": _numbers(r.penetration),
        "capacityPercentiles": {
            name: {f"P{p:g}": _numbers(r.percentile_values[name][i]) for i, p in enumerate(r.percentiles)}
            | {"mean": _numbers(r.mean[name]), "std": _numbers(r.std.get(name, []))}
            for name in r.methods
        },
    }
    return doc
