"""Callgrind driver of the in-process runs: repeats ``korva.run(project, report=False)`` and
a chunk of study samples, so that callgrind counts the instructions of one of each.

    bash bench/instructions.sh      (runs it under callgrind, with the counts per run)
    PYTHONPATH=build/python /usr/bin/python3 bench/inprocess_instructions.py run|samples N
"""

import pathlib
import sys

import numpy as np

import korva
from korva import _korva

HERE = pathlib.Path(__file__).resolve().parent


def main() -> None:
    what, count = sys.argv[1], int(sys.argv[2])
    project = korva.Project.read(HERE / "data" / "typical.kv7d")
    if what == "run":
        for _ in range(count):
            korva.run(project, report=False)
    else:
        rng = np.random.default_rng(1)
        factors = 1.0 + 0.05 * rng.standard_normal((count, 3))
        targets = [(0, "undrained_shear_strength"), (1, "friction_angle"), (1, "unit_weight")]
        _korva.run_samples(project.input_text(), project._core.cpt_text(), project.file_name, targets, factors)


if __name__ == "__main__":
    main()
