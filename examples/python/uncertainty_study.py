"""An uncertainty study of the typical 100 ft pipe pile, from Python.

    PYTHONPATH=build/python /usr/bin/python3 examples/python/uncertainty_study.py

The same study runs from the command line with `build/bin/korva study
examples/python/uncertainty_study.json` and gives the same numbers.
"""

import pathlib

import korva

HERE = pathlib.Path(__file__).resolve().parent
results = korva.study(HERE / "uncertainty_study.json")

print(f"{results.completed} runs completed, {results.stopped} stopped")
for name in results.methods:
    p5, p50, p95 = (v[-1] for v in results.percentile_values[name])
    print(f"{name}: capacity at the tip P5 {p5:.0f}, P50 {p50:.0f}, P95 {p95:.0f} kips")
    print(f"  P(capacity >= {results.required_load:g} kips at {results.design_penetration:g} ft) = "
          f"{results.probability[name]:.3f}")
    z = results.required_penetration[name]
    print(f"  penetration for {results.required_load:g} kips with 90 % probability: "
          + ("not reached" if z is None else f"{z:.1f} ft"))

# The samples themselves are at hand for further work, e.g. with numpy:
api = results.methods.index("API RP 2A")
print("mean API capacity at the tip:", results.capacity[results.status == 0, api, -1].mean())
# Percentile table, all results and the capacity bands, in the current folder (beside the
# study file when run from its folder; the study file itself is never written over).
results.write({"csv": "uncertainty_study_percentiles.csv", "json": "uncertainty_study_results.json",
               "plot": "uncertainty_study_capacity.svg"})
