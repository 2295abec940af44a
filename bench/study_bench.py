"""Benchmark of a probabilistic study: 10 000 runs of the typical project (100 ft pipe
pile, four methods) with three uncertain soil properties, on every core.

    PYTHONPATH=build/python /usr/bin/python3 bench/study_bench.py [--samples N] [--workers N]
        [--dask] [--instructions]

Prints the wall time of the whole study (sampling, runs, statistics) and of single runs;
with --dask the same study on a LocalCluster of --workers processes beside the thread pool;
with --instructions the instructions (callgrind) of one in-process run and of one sample.
"""

import argparse
import concurrent.futures
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

import korva

HERE = pathlib.Path(__file__).resolve().parent
UNCERTAIN = [
    {"layer": 1, "property": "undrained_shear_strength", "distribution": "lognormal", "cov": 0.25},
    {"layer": 2, "property": "friction_angle", "distribution": "normal", "cov": 0.08},
    {"layer": 2, "property": "unit_weight", "distribution": "uniform", "cov": 0.05},
]


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", type=int, default=10_000)
    parser.add_argument("--workers", type=int, default=os.cpu_count())
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--dask", action="store_true", help="also on a LocalCluster of --workers processes")
    parser.add_argument("--instructions", action="store_true", help="count instructions with callgrind")
    args = parser.parse_args()
    if args.instructions:
        instructions()

    project = korva.Project.read(HERE / "data" / "typical.kv7d")
    assert len(project.methods) == 4
    single = []
    for _ in range(20):
        start = time.perf_counter()
        korva.run(project, report=False)
        single.append(time.perf_counter() - start)
    print(f"single in-process run (results only): median {1000 * statistics.median(single):.2f} ms")

    times = []
    cpu = []
    for _ in range(args.repeats):
        start = time.perf_counter()
        cpu_start = time.process_time()
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.workers) as pool:
            r = korva.study(project, UNCERTAIN, samples=args.samples, seed=1, executor=pool,
                            design_penetration=90.0, required_load=400.0)
        times.append(time.perf_counter() - start)
        cpu.append(time.process_time() - cpu_start)
        assert r.completed + r.stopped == args.samples
    print(f"study of {args.samples} runs on {args.workers} workers: best {min(times):.2f} s, "
          f"median {statistics.median(times):.2f} s ({r.completed} completed, {r.stopped} stopped)")
    # On a shared machine the wall time depends on the other load; the processor time
    # divided by the workers is what the study needs of dedicated cores.
    print(f"processor time of the study: best {min(cpu):.2f} s "
          f"({min(cpu) / args.workers:.2f} s per worker)")
    if args.dask:
        dask_study(project, args, min(times), r)


def dask_study(project, args, pool_time: float, reference) -> None:
    """The same study on a LocalCluster of worker processes (one thread each), timed from
    the submission to the results, the cluster already started."""
    import numpy as np
    import distributed

    with distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        client.run(lambda: korva.__version__)  # the workers have imported korva
        times = []
        for _ in range(args.repeats):
            start = time.perf_counter()
            r = korva.study(project, UNCERTAIN, samples=args.samples, seed=1, executor=client,
                            design_penetration=90.0, required_load=400.0)
            times.append(time.perf_counter() - start)
    for name in r.methods:
        np.testing.assert_array_equal(r.percentile_values[name], reference.percentile_values[name])
    print(f"same study on a LocalCluster of {args.workers} processes: best {min(times):.2f} s "
          f"({min(times) / pool_time:.2f} x the thread pool's best; same numbers)")


def instructions() -> None:
    """Instructions of one in-process run and of one study sample: callgrind counts of the
    driver with 1 and with 61 (201) repetitions, differenced, so that start-up drops out.
    The string hashing seed is fixed: dictionary probing, and with it the count, otherwise
    varies by a few per cent from process to process."""
    driver = HERE / "inprocess_instructions.py"
    env = dict(os.environ, PYTHONHASHSEED="0")

    def count(what: str, n: int) -> int:
        with tempfile.TemporaryDirectory() as work:
            done = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={work}/out",
                                   sys.executable, str(driver), what, str(n)],
                                  capture_output=True, text=True, check=True, env=env)
        return int(re.search(r"Collected : (\d+)", done.stderr).group(1))

    run = (count("run", 61) - count("run", 1)) / 60
    sample = (count("samples", 201) - count("samples", 1)) / 200
    print(f"instructions (callgrind): korva.run(project, report=False) {run / 1e6:.2f} M; "
          f"one study sample {sample / 1e6:.2f} M")


if __name__ == "__main__":
    main()
