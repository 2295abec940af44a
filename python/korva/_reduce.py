"""Per-chunk reduction of a study's runs, so that neither the workers nor the client hold
every sample's capacity table.

A worker runs a chunk of samples and hands back only: each run's status (and the messages
of the runs that stopped), per method and penetration the count, mean and sum of squared
deviations of the completed runs (merged exactly, Chan's pairwise rule), the capacity at
the design penetration per run (for the probability of reaching the load and for the
per-sample output), and either the capacities themselves (exact percentiles, small
studies) or a sketch of them.

The sketch is a histogram over logarithmic buckets: a value x != 0 falls in bucket
ceil(log|x| / log(gamma)) with gamma = (1 + a) / (1 - a), a = ``SKETCH_ACCURACY``; zero has
a bucket of its own. A bucket stands for the value 2 gamma^b / (gamma + 1), within a
relative ``SKETCH_ACCURACY`` of every value in it, so a percentile read from the merged
buckets lies within that relative tolerance of the order statistics the exact percentile
interpolates between. Sketches merge by adding counts, whatever the chunking.
"""

from __future__ import annotations

import math

import numpy as np

#: Relative tolerance of the percentiles of a sketched study.
SKETCH_ACCURACY = 1.0e-3
_GAMMA = (1.0 + SKETCH_ACCURACY) / (1.0 - SKETCH_ACCURACY)
_LOG_GAMMA = math.log(_GAMMA)
_HALF = 1 << 23  # bucket indices are clamped to +/- this
_WIDTH = 1 << 26  # keys per cell: negatives below 2^25, zero at 2^25, positives above
_ZERO = 1 << 25


def sketch_keys(values: np.ndarray) -> np.ndarray:
    """Keys of ``values`` (samples x cells): cell * _WIDTH + the bucket's place, ordered
    as the values are within a cell. NaN values get no key."""
    v = np.asarray(values, dtype=float)
    cells = np.broadcast_to(np.arange(v.shape[1], dtype=np.int64), v.shape)
    ok = np.isfinite(v)
    v, cells = v[ok], cells[ok]
    with np.errstate(divide="ignore"):
        b = np.ceil(np.log(np.abs(v)) / _LOG_GAMMA)
    b = np.clip(np.nan_to_num(b, neginf=-(_HALF - 1)), -(_HALF - 1), _HALF - 1).astype(np.int64)
    local = np.where(v > 0, _ZERO + _HALF + b, np.where(v < 0, _HALF - b, _ZERO))
    return cells * _WIDTH + local


def sketch(values: np.ndarray) -> tuple[np.ndarray, np.ndarray]:
    """The sketch of ``values`` (samples x cells): its distinct keys and their counts."""
    keys, counts = np.unique(sketch_keys(values), return_counts=True)
    return keys, counts.astype(np.int64)


def merge_sketches(parts) -> tuple[np.ndarray, np.ndarray]:
    keys = np.concatenate([p[0] for p in parts]) if parts else np.zeros(0, np.int64)
    counts = np.concatenate([p[1] for p in parts]) if parts else np.zeros(0, np.int64)
    unique, inverse = np.unique(keys, return_inverse=True)
    return unique, np.bincount(inverse, weights=counts, minlength=len(unique)).astype(np.int64)


def _bucket_value(local: np.ndarray) -> np.ndarray:
    local = np.asarray(local, dtype=np.int64)
    pos = local > _ZERO
    neg = local < _ZERO
    b = np.where(pos, local - _ZERO - _HALF, np.where(neg, _HALF - local, 0)).astype(float)
    magnitude = 2.0 * np.power(_GAMMA, b) / (_GAMMA + 1.0)
    return np.where(pos, magnitude, np.where(neg, -magnitude, 0.0))


def sketch_percentiles(keys: np.ndarray, counts: np.ndarray, cells: int, percentiles) -> np.ndarray:
    """Percentiles (len(percentiles) x cells) of a merged sketch, with numpy's default
    (linear) rule between the ranks; NaN for a cell without values."""
    out = np.full((len(percentiles), cells), np.nan)
    cell_of = keys // _WIDTH
    starts = np.searchsorted(cell_of, np.arange(cells + 1))
    for c in range(cells):
        a, b = starts[c], starts[c + 1]
        if a == b:
            continue
        cum = np.cumsum(counts[a:b])
        n = cum[-1]
        values = _bucket_value(keys[a:b] % _WIDTH)
        for i, p in enumerate(percentiles):
            h = (n - 1) * p / 100.0
            lo, hi = math.floor(h), math.ceil(h)
            v_lo = values[np.searchsorted(cum, lo, side="right")]
            v_hi = values[np.searchsorted(cum, hi, side="right")]
            out[i, c] = v_lo + (h - lo) * (v_hi - v_lo)
    return out


def moments(values: np.ndarray) -> tuple[np.ndarray, np.ndarray, np.ndarray]:
    """Count, mean and sum of squared deviations per cell of ``values`` (samples x cells),
    NaN values left out."""
    v = np.asarray(values, dtype=float)
    ok = np.isfinite(v)
    n = ok.sum(axis=0).astype(np.int64)
    total = np.where(ok, v, 0.0).sum(axis=0)
    with np.errstate(invalid="ignore", divide="ignore"):
        mean = np.where(n > 0, total / np.maximum(n, 1), 0.0)
    m2 = np.where(ok, (v - mean) ** 2, 0.0).sum(axis=0)
    return n, mean, m2


def merge_moments(a, b):
    """Chan's pairwise merge of (count, mean, M2) per cell."""
    na, ma, qa = a
    nb, mb, qb = b
    n = na + nb
    with np.errstate(invalid="ignore", divide="ignore"):
        delta = mb - ma
        frac = np.where(n > 0, nb / np.maximum(n, 1), 0.0)
        mean = ma + delta * frac
        m2 = qa + qb + delta * delta * na * frac
    return n, mean, m2
