"""Command line of the package: ``python3 -m korva study STUDY.json`` (also ``korva study``)."""

from __future__ import annotations

import argparse
import os
import sys


def _study(args) -> int:
    try:
        return _run_study(args)
    except KeyboardInterrupt:
        # Queued runs are cancelled by study(); the outputs are written only at the end,
        # each through a temporary, so nothing partial stands under a final name.
        print("korva study: interrupted; no results written", file=sys.stderr)
        return 130


def _run_study(args) -> int:
    from ._study import Study, StudyError, _study_inputs, study

    try:
        s = Study.read(args.study)
        if args.samples is not None:
            s.samples = args.samples
        if args.seed is not None:
            s.seed = args.seed
        for key in ("csv", "json", "plot"):
            if getattr(args, key):
                s.output[key] = os.path.abspath(getattr(args, key))
        executor = None
        if args.workers:
            import concurrent.futures

            executor = concurrent.futures.ThreadPoolExecutor(max_workers=args.workers)
        try:
            r = study(s, executor=executor)
        finally:
            if executor is not None:
                # After Ctrl-C the queued chunks are dropped, not worked through.
                executor.shutdown(cancel_futures=True)
    except StudyError as error:
        print(f"korva study: {args.study}: {error}", file=sys.stderr)
        return 2
    print(f"Runs: {r.samples} (seed {r.seed}); completed {r.completed}, stopped {r.stopped}.")
    for message, count in r.stop_messages().items():
        print(f"  stopped {count} times: {message}")
    for name, count in r.redrawn.items():
        if count:
            print(f"Redrawn outside the valid range: {name}: {count} samples")
    u = r.units
    for name in r.methods:
        line = f"{name}: "
        v = r.percentile_values[name]
        line += ", ".join(f"P{p:g} {v[i][-1]:.1f} {u['force']}" for i, p in enumerate(r.percentiles))
        line += f" at {r.penetration[-1]:g} {u['length']}"
        print(line)
        if name in r.probability:
            print(f"  P(capacity >= {r.required_load:g} {u['force']} at {r.design_penetration:g} {u['length']})"
                  f" = {r.probability[name]:.4f} of completed runs ({r.probability_all_runs[name]:.4f} of all runs)")
        if name in r.required_penetration:
            z = r.required_penetration[name]
            text = "not reached by this pile" if z is None else f"{z:.2f} {u['length']}"
            print(f"  penetration for {r.required_load:g} {u['force']} with probability "
                  f"{r.required_probability:g}: {text}")
    try:
        r.write(s.output, _study_inputs(s))
    except (OSError, StudyError) as error:
        print(f"korva study: cannot write the results: {error}", file=sys.stderr)
        return 2
    for key, label in (("csv", "Percentiles (CSV)"), ("json", "Results (JSON)"), ("plot", "Plot")):
        if s.output.get(key):
            print(f"{label}: {s.output[key]}")
    return 0 if r.completed > 0 else 1


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(prog="korva")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("study", help="Run a probabilistic capacity study described in a JSON file")
    p.add_argument("study", help="Study file (JSON)")
    p.add_argument("--samples", type=int, help="Number of samples (overrides the study file)")
    p.add_argument("--seed", type=int, help="Seed (overrides the study file)")
    p.add_argument("--workers", type=int, help="Parallel runs (default: one per core)")
    p.add_argument("--csv", help="Percentile table (CSV)")
    p.add_argument("--json", help="All results (JSON)")
    p.add_argument("--plot", help="Capacity bands (PNG or SVG)")
    args = parser.parse_args(argv)
    return _study(args)


if __name__ == "__main__":
    sys.exit(main())
