"""Peak memory of a large study on a LocalCluster: the client's and each worker's largest
resident set, for a study reduced per chunk on the workers (sketched percentiles).

    PYTHONPATH=build/python /usr/bin/python3 bench/study_memory.py [--samples 1000000] [--workers 2]
"""

import argparse
import os
import pathlib
import resource
import tempfile
import time

import korva

HERE = pathlib.Path(__file__).resolve().parent
UNCERTAIN = [
    {"layer": 1, "property": "undrained_shear_strength", "distribution": "lognormal", "cov": 0.25},
    {"layer": 2, "property": "friction_angle", "distribution": "normal", "cov": 0.08},
    {"layer": 2, "property": "unit_weight", "distribution": "uniform", "cov": 0.05},
]


def peak_mib() -> float:
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0


def main() -> None:
    import distributed

    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", type=int, default=1_000_000)
    parser.add_argument("--workers", type=int, default=os.cpu_count())
    args = parser.parse_args()
    project = korva.Project.read(HERE / "data" / "typical.kv7d")
    with tempfile.TemporaryDirectory() as work, \
            distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                     dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        before = peak_mib()
        start = time.perf_counter()
        r = korva.study(project, UNCERTAIN, samples=args.samples, seed=1, executor=client,
                        design_penetration=90.0, required_load=400.0,
                        output={"samples": os.path.join(work, "samples.csv")})
        wall = time.perf_counter() - start
        workers = client.run(peak_mib)
        rows = sum(1 for _ in open(os.path.join(work, "samples.csv"))) - 1
    print(f"study of {args.samples} samples on a LocalCluster of {args.workers} processes: {wall:.1f} s, "
          f"{r.completed} completed, percentile tolerance {r.percentile_tolerance:g}, {rows} per-sample rows")
    print(f"peak resident memory: client {peak_mib():.0f} MiB (before the study {before:.0f} MiB); workers "
          + ", ".join(f"{v:.0f} MiB" for v in workers.values()))


if __name__ == "__main__":
    main()
