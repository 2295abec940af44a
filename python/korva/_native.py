"""What makes results and projects at home in Python: named codes, pandas data frames with
the units in the column names, matplotlib plots with depth downward, short ``repr`` and
HTML tables for notebooks, and cone soundings read with the desktop program's readers."""

from __future__ import annotations

import enum
import html
import os
import re

import numpy as np

from . import _korva
from ._methods import _method_code


# Named codes of the project file -----------------------------------------------------------
class PileType(enum.IntEnum):
    """``Project.pile_type``."""

    STEEL_PIPE = 1  #: steel pipe, or the non-tapered portion of a monotube
    TIMBER = 2
    PRECAST_CONCRETE = 3
    RAYMOND_STEP_TAPER = 4
    RAYMOND_UNIFORM_TAPER = 5
    H_PILE = 6  #: H-pile or other steel pile
    MONOTUBE_TAPERED = 7  #: tapered portion of a monotube


class LoadingType(enum.IntEnum):
    """``Project.loading_type``."""

    COMPRESSION = 0
    TENSION = 1


class ClayCondition(enum.IntEnum):
    """``Project.clay_condition`` (ICP/MTD clay)."""

    UNDRAINED = 0
    DRAINED = 1


class PlugCondition(enum.IntEnum):
    """``Project.plug_condition``."""

    CALCULATED = 0
    PLUGGED = 1
    UNPLUGGED = 2


class AreaMode(enum.IntEnum):
    """``Project.area_mode``: where the cross-section area comes from."""

    FROM_SECTION = 0
    CONSTANT = 1  #: ``Project.constant_section_area``
    VARYING_WITH_DEPTH = 2  #: the section rows


class CriticalDepthMode(enum.IntEnum):
    """``Project.critical_depth_mode`` (sand, USACE method)."""

    METHOD_RECOMMENDATION = 0  #: 10 to 20 pile diameters by density
    EFFECTIVE_STRESS = 1  #: at 3,500 psf (185 kPa) effective stress
    USER_SPECIFIED = 2  #: ``Project.critical_depth``


class TzFactorMode(enum.IntEnum):
    """``Project.tz_factor_mode``: the unit values the load-transfer curves use."""

    UNFACTORED = 0
    REDUCED = 1


class AdhesionMethod(enum.IntEnum):
    """``Layer.adhesion_method`` of a clay layer."""

    ESTIMATED = 0
    TOMLINSON_A = 1
    TOMLINSON_B = 2
    TOMLINSON_C = 3


def _constant_name(name: str) -> str:
    return re.sub(r"[^A-Z0-9]+", "_", name.upper()).strip("_")


#: File codes of the design methods (``Project.methods``, ``Project.load_transfer_method``).
Method = enum.IntEnum("Method", {_constant_name(n): c for c, n in sorted(_korva.METHOD_SUMMARY_NAMES.items())})
Method.__doc__ = "File codes of the design methods: ``korva.Method.API_RP_2A`` is 4."

#: Project scalars that hold a code, with the constants that name it.
CODED_SCALARS = {
    "pile_type": PileType, "loading_type": LoadingType, "clay_condition": ClayCondition,
    "plug_condition": PlugCondition, "area_mode": AreaMode, "critical_depth_mode": CriticalDepthMode,
    "tz_factor_mode": TzFactorMode, "load_transfer_method": Method,
}


def named(constants, value):
    """``value`` as a member of ``constants`` when it is one of its codes, else unchanged."""
    try:
        return constants(value)
    except ValueError:
        return value


# Data frames -------------------------------------------------------------------------------
def _pandas():
    try:
        import pandas
    except ImportError as error:  # pragma: no cover - pandas is a recommended package
        raise ImportError("to_dataframe needs pandas (Debian: python3-pandas)") from error
    return pandas


def method_columns(m, units: dict, tension: bool) -> dict:
    length, force, stress = units["penetration"], units["force"], units["unit_skin_friction"]
    return {
        f"penetration [{length}]": np.asarray(m.penetration, dtype=float),
        f"skin friction [{force}]": np.asarray(m.skin_friction, dtype=float),
        f"{'self weight' if tension else 'end bearing'} [{force}]": np.asarray(m.end_bearing, dtype=float),
        f"ultimate capacity [{force}]": np.asarray(m.total, dtype=float),
        f"unit skin friction [{stress}]": np.asarray(m.unit_skin_friction, dtype=float),
        "plug controls": np.asarray(m.plug_flag) == 2,
    }


def method_dataframe(m):
    """The capacity table of one method, one row per printed penetration."""
    return _pandas().DataFrame(method_columns(m, m.units, m.tension))


def results_dataframe(r, table: str = "capacity"):
    """A table of results ``r``: "capacity" (every method, one row per method and
    penetration), "load_settlement" or "load_distribution"."""
    pd = _pandas()
    u = r.units
    if table == "capacity":
        frames = [pd.DataFrame({"method": m.name, **method_columns(m, u, r.tension)}) for m in r.methods.values()]
        if not frames:
            return pd.DataFrame({"method": [], **{k: [] for k in _empty_capacity_columns(u, r.tension)}})
        return pd.concat(frames, ignore_index=True)
    if table == "load_settlement":
        s = r.load_settlement
        return pd.DataFrame({
            f"top load [{u['force']}]": s.get("top_load", []), f"top movement [{u['movement']}]": s.get("top_movement", []),
            f"tip load [{u['force']}]": s.get("tip_load", []), f"tip movement [{u['movement']}]": s.get("tip_movement", []),
        })
    if table == "load_distribution":
        rows = []
        tips = r.load_settlement.get("tip_movement", [])
        for n, pass_ in enumerate(r.load_distributions):
            frame = pd.DataFrame({
                f"depth [{u['depth']}]": pass_["depth"], f"load [{u['force']}]": pass_["load"],
                f"movement [{u['movement']}]": pass_["movement"]})
            frame.insert(0, f"tip movement [{u['movement']}]", tips[n] if n < len(tips) else np.nan)
            rows.append(frame)
        return pd.concat(rows, ignore_index=True) if rows else pd.DataFrame()
    raise ValueError(f"table must be 'capacity', 'load_settlement' or 'load_distribution', not {table!r}")


def _empty_capacity_columns(u, tension):
    class _Empty:
        penetration = skin_friction = end_bearing = total = unit_skin_friction = plug_flag = []
    return method_columns(_Empty, u, tension)


def study_dataframe(r):
    """Percentiles and mean of capacity per method and penetration."""
    pd = _pandas()
    length, force = r.units["length"], r.units["force"]
    frames = []
    for name in r.methods:
        columns = {"method": name, f"penetration [{length}]": np.asarray(r.penetration, dtype=float)}
        for i, p in enumerate(r.percentiles):
            columns[f"P{p:g} [{force}]"] = np.asarray(r.percentile_values[name][i], dtype=float)
        columns[f"mean [{force}]"] = np.asarray(r.mean[name], dtype=float)
        frames.append(pd.DataFrame(columns))
    return pd.concat(frames, ignore_index=True) if frames else pd.DataFrame()


# Plots -------------------------------------------------------------------------------------
def plot_results(r, ax=None, methods=None):
    """Ultimate capacity against penetration, one curve per method, depth downward.
    Returns the matplotlib Axes."""
    import matplotlib.pyplot as plt

    if ax is None:
        _, ax = plt.subplots(figsize=(6, 8))
    names = list(r.methods) if methods is None else [_result_name(r, m) for m in methods]
    for name in names:
        m = r.methods[name]
        ax.plot(m.total, m.penetration, label=name)
    if not ax.yaxis_inverted():
        ax.invert_yaxis()
    ax.set_xlabel(f"{'Uplift' if r.tension else 'Ultimate'} capacity [{r.units['force']}]")
    ax.set_ylabel(f"Penetration [{r.units['penetration']}]")
    ax.grid(True, linewidth=0.5)
    if names:
        ax.legend()
    return ax


def _result_name(r, method) -> str:
    if isinstance(method, str) and method in r.methods:
        return method
    code = _method_code(method)
    for name, m in r.methods.items():
        if m.code == code:
            return name
    raise KeyError(f"the results hold no method {method!r}; they hold {', '.join(r.methods)}")


# Short text and HTML -----------------------------------------------------------------------
def _top(m):
    if len(m.total) == 0:
        return None
    return float(m.penetration[-1]), float(m.total[-1])


def results_repr(r) -> str:
    state = "completed" if r.status == 0 else f"stopped: {r.message.strip()}"
    parts = []
    for name, m in r.methods.items():
        top = _top(m)
        if top:
            parts.append(f"{name} {top[1]:.1f}")
    end = ""
    if parts:
        end = f"; capacity [{r.units['force']}] at {max(_top(m)[0] for m in r.methods.values() if _top(m)):g} " \
              f"{r.units['penetration']}: " + ", ".join(parts)
    return f"<Results {state}, {r.unit_system} units, {'tension' if r.tension else 'compression'}{end}>"


def _table(head, rows) -> str:
    th = "".join(f"<th>{html.escape(str(h))}</th>" for h in head)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>" for row in rows)
    return f"<table><thead><tr>{th}</tr></thead><tbody>{body}</tbody></table>"


def results_html(r) -> str:
    u = r.units
    rows = []
    for name, m in r.methods.items():
        top = _top(m)
        rows.append([name, f"{top[0]:g}" if top else "", f"{top[1]:.1f}" if top else "", len(m.penetration)])
    caption = html.escape(results_repr(r)[1:-1].split(";")[0])
    return f"<p><b>KORVA</b> {caption}</p>" + _table(
        ["method", f"penetration [{u['penetration']}]", f"ultimate capacity [{u['force']}]", "rows"], rows)


def method_repr(m) -> str:
    top = _top(m)
    if not top:
        return f"<MethodResult {m.name}: no rows>"
    return (f"<MethodResult {m.name}: {len(m.penetration)} rows to {top[0]:g} {m.units.get('penetration', '')}, "
            f"ultimate capacity {top[1]:.1f} {m.units.get('force', '')}>")


def study_repr(r) -> str:
    return (f"<StudyResults {r.samples} samples ({r.completed} completed, {r.stopped} stopped), seed {r.seed}, "
            f"methods {', '.join(r.methods)}>")


def study_html(r) -> str:
    force, length = r.units["force"], r.units["length"]
    rows = []
    for name in r.methods:
        values = r.percentile_values[name]
        rows.append([name] + [_text(values[i][-1]) for i in range(len(r.percentiles))] +
                    [_text(r.probability.get(name))])
    head = ["method"] + [f"P{p:g} [{force}]" for p in r.percentiles] + ["P(capacity > load)"]
    z = f"{r.penetration[-1]:g} {length}" if len(r.penetration) else ""
    return f"<p><b>KORVA study</b> {html.escape(study_repr(r)[1:-1])}; capacity at {z}</p>" + _table(head, rows)


def _text(x) -> str:
    if x is None:
        return ""
    x = float(x)
    return "" if not np.isfinite(x) else f"{x:.3g}" if abs(x) < 1 else f"{x:.1f}"


def project_html(p) -> str:
    units = p.units
    length = units.get("total_length", "")
    pile = named(PileType, p.pile_type)
    head = (f"<p><b>KORVA project</b> {html.escape(str(p.title))}: "
            f"{html.escape(pile.name.replace('_', ' ').lower() if isinstance(pile, PileType) else str(pile))}, "
            f"{p.total_length:g} {html.escape(length)} long, {p.unit_system} units, methods "
            f"{html.escape(', '.join(_korva.METHOD_SUMMARY_NAMES.get(c, str(c)) for c in p.methods))}</p>")
    rows = [[layer.index + 1, layer.soil, f"{layer.top:g}", f"{layer.bottom:g}"] for layer in p.layers]
    return head + _table(["layer", "soil", f"top [{length}]", f"bottom [{length}]"], rows)


# Cone soundings ----------------------------------------------------------------------------
def read_cpt(path, sounding=None, depth: str = "penetration"):
    """Reads a cone sounding from a GEF, AGS4 or CSV file with the desktop program's readers.

    Returns a pandas DataFrame with the columns ``depth``, ``qc``, ``fs`` and ``u2`` (NaN
    where the file gives none) in the file's units, and the metadata in ``DataFrame.attrs``:
    ``units`` (of each column), ``sounding``, ``soundings`` (every sounding of the file),
    ``location``, ``format``, ``file`` and ``columns``. ``sounding`` names one sounding of
    a file with several (as ``korva cpt info`` lists them); ``depth`` is "penetration"
    (along the rod) or "corrected" (for the rod's inclination). ``project.cpt = frame``
    converts the sounding into the project's CPT data.
    """
    pd = _pandas()
    if depth not in ("penetration", "corrected"):
        raise ValueError(f"depth must be 'penetration' or 'corrected', not {depth!r}")
    d = _korva.read_cpt(os.fspath(path), "" if sounding is None else str(sounding))
    if depth == "corrected" and not d["has_corrected_depth"]:
        raise ValueError(f"{os.fspath(path)}: sounding {d['sounding']} has no corrected depth")
    frame = pd.DataFrame({"depth": d[depth], "qc": d["qc"], "fs": d["fs"], "u2": d["u2"]})
    if depth == "corrected":
        frame = frame[np.isfinite(frame["depth"])].reset_index(drop=True)
    frame.attrs.update({
        "file": os.fspath(path), "format": d["format"], "sounding": d["sounding"], "soundings": d["soundings"],
        "location": d["location"], "depth_reference": depth, "columns": d["columns"],
        "units": {"depth": d["depth_unit"], "qc": d["qc_unit"], "fs": d["fs_unit"], "u2": d["u2_unit"]},
    })
    return frame


def cpt_points_from_frame(frame, unit_system: int) -> np.ndarray:
    """The CPT points (depth and qc in the project's units) of a frame from read_cpt, or
    of any frame with ``depth`` and ``qc`` columns and their units in ``attrs["units"]``."""
    units = getattr(frame, "attrs", {}).get("units", {})
    if not units.get("depth") or not units.get("qc"):
        raise ValueError("a data frame given as CPT data needs the units of 'depth' and 'qc' in "
                         "frame.attrs['units'] (korva.read_cpt sets them)")
    depth = np.asarray(frame["depth"], dtype=float)
    qc = np.asarray(frame["qc"], dtype=float)
    keep = np.isfinite(depth) & np.isfinite(qc)
    points, _ = _korva.cpt_points(depth[keep].tolist(), qc[keep].tolist(), units["depth"], units["qc"], unit_system)
    return points
