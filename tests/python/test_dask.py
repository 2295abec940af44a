"""A small study on a local Dask cluster gives exactly the numbers of a local run."""

import numpy as np
import pytest

import korva


def test_study_on_a_local_dask_cluster_equals_the_local_study(typical):
    distributed = pytest.importorskip("distributed")
    uncertain = [{"layer": 2, "property": "friction_angle", "distribution": "lognormal", "cov": 0.1}]
    project = korva.Project.read(typical)
    local = korva.study(project, uncertain, samples=60, seed=5)
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = None
    try:
        client = distributed.Client(cluster)
        remote = korva.study(project, uncertain, samples=60, seed=5, executor=client)
    finally:
        if client is not None:
            client.close()
        cluster.close()
    np.testing.assert_array_equal(remote.capacity, local.capacity)
    np.testing.assert_array_equal(remote.status, local.status)
    for name in local.methods:
        np.testing.assert_array_equal(remote.percentile_values[name], local.percentile_values[name])


def test_a_local_cluster_object_is_an_executor_too(typical):
    distributed = pytest.importorskip("distributed")
    uncertain = [{"layer": 2, "property": "friction_angle", "distribution": "lognormal", "cov": 0.1}]
    project = korva.Project.read(typical)
    local = korva.study(project, uncertain, samples=30, seed=2)
    with distributed.LocalCluster(n_workers=1, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        remote = korva.study(project, uncertain, samples=30, seed=2, executor=cluster)
    np.testing.assert_array_equal(remote.capacity, local.capacity)
