"""The design methods: their codes in the project file and the names the results give them."""

from __future__ import annotations

import numpy as np

from . import _korva

#: Method codes of the project file and the names the results give the methods.
METHODS = dict(sorted(_korva.METHOD_SUMMARY_NAMES.items()))
# The desktop program's legend names are accepted as well ("API", "MTD", "User Spec.", ...).
_METHOD_ALIASES = {_korva.method_name(code).lower(): code for code in METHODS}


def _method_code(method) -> int:
    if isinstance(method, (int, np.integer)):
        return int(method)
    for code, name in METHODS.items():
        if str(method).lower() == name.lower():
            return code
    if str(method).lower() in _METHOD_ALIASES:
        return _METHOD_ALIASES[str(method).lower()]
    raise ValueError(f"unknown method {method!r}; known: {', '.join(METHODS.values())}")
