"""Outputs of studies and runs that name their inputs, devices and pipes as outputs and
inputs, and a study stopped with Ctrl-C."""

import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import threading
import time

import pytest

import korva

UNCERTAIN = [{"layer": 2, "property": "friction_angle", "distribution": "normal", "cov": 0.08}]


class _NoRuns:
    """An executor that fails the test if the study starts a run."""

    def submit(self, *args, **kwargs):
        raise AssertionError("a run was started before the outputs were checked")


@pytest.fixture
def project(tmp_path, typical):
    """The typical project with design and load-test companions, in a folder of its own."""
    path = tmp_path / "P.kv7d"
    shutil.copy(typical, path)
    (tmp_path / "P.kvdesign").write_text("{}\n")
    (tmp_path / "P.kvloadtest").write_text("{}\n")
    return path


def _study_file(folder: pathlib.Path, project: pathlib.Path, output: dict, samples: int = 10_000) -> pathlib.Path:
    path = folder / "study.json"
    path.write_text(json.dumps({"project": str(project), "samples": samples, "uncertain": UNCERTAIN,
                                "output": output}))
    return path


@pytest.mark.parametrize("output, message", [
    ({"csv": "P.kv7d"}, "is the project being read"),
    ({"json": "P.kvdesign"}, "is the project's design file"),
    ({"plot": "P.kvloadtest.png"}, None),  # another name: allowed
    ({"json": "study.json"}, "is the study file being read"),
    ({"csv": "hard.csv"}, "is the project being read"),
    ({"json": "link.json"}, "is the project being read"),
    ({"plot": "bands.gif"}, "not a plot format"),
    ({"csv": "folder"}, "is a folder"),
])
def test_study_outputs_are_checked_before_the_first_run(project, output, message):
    folder = project.parent
    os.link(project, folder / "hard.csv")
    os.symlink(project, folder / "link.json")
    (folder / "folder").mkdir()
    path = _study_file(folder, project, output)
    before = {p.name: p.read_bytes() for p in folder.iterdir() if p.is_file()}
    if message is None:
        with pytest.raises(AssertionError, match="a run was started"):
            korva.study(path, executor=_NoRuns())
        return
    with pytest.raises(korva.StudyError, match=message):
        korva.study(path, executor=_NoRuns())
    assert {p.name: p.read_bytes() for p in folder.iterdir() if p.is_file()} == before


def test_study_results_refuse_to_overwrite_an_input(project):
    r = korva.study(korva.Project.read(project), UNCERTAIN, samples=4, seed=1)
    before = project.read_bytes()
    with pytest.raises(korva.StudyError, match="choose another name"):
        r.write({"csv": str(project)}, korva._korva.project_files(str(project)))
    assert project.read_bytes() == before
    # Written through a temporary: nothing else is left in the folder.
    r.to_json(project.parent / "r.json")
    assert sorted(p.name for p in project.parent.iterdir()) == ["P.kv7d", "P.kvdesign", "P.kvloadtest", "r.json"]


def test_a_sample_count_beyond_memory_is_refused_before_sampling(project):
    with pytest.raises(korva.StudyError, match=r"'samples': 10000000000000 samples need about .* GiB"):
        korva.study(korva.Project.read(project), UNCERTAIN, samples=10**13, executor=_NoRuns())


@pytest.mark.parametrize("make", ["fifo", "dev_zero", "folder", "utf16"])
def test_a_study_file_that_is_not_a_regular_text_file_is_refused_at_once(tmp_path, make):
    path = tmp_path / "study.json"
    if make == "fifo":
        os.mkfifo(path)
    elif make == "dev_zero":
        os.symlink("/dev/zero", path)
    elif make == "folder":
        path.mkdir()
    else:
        path.write_bytes('{"samples": 3}'.encode("utf-16"))
    start = time.monotonic()
    with pytest.raises(korva.StudyError, match="study file"):
        korva.study(path, executor=_NoRuns())
    assert time.monotonic() - start < 5


def test_results_go_into_a_fifo_as_a_stream(project, tmp_path):
    r = korva.study(korva.Project.read(project), UNCERTAIN, samples=4, seed=1)
    fifo = tmp_path / "results.fifo"
    os.mkfifo(fifo)
    received = []
    reader = threading.Thread(target=lambda: received.append(fifo.read_bytes()))
    reader.start()
    r.to_json(fifo)
    reader.join(10)
    assert json.loads(received[0])["samples"] == 4
    assert fifo.is_fifo()


def test_run_makes_its_folder_but_not_a_missing_parent(project, tmp_path):
    (tmp_path / "P.kvloadtest").unlink()
    p = korva.Project.read(project)
    with pytest.raises(FileNotFoundError, match="does not exist"):
        korva.run(p, out_dir=tmp_path / "typo" / "out")
    assert not (tmp_path / "typo").exists()
    korva.run(p, out_dir=tmp_path / "out")
    assert (tmp_path / "out" / "P.kv7o").is_file()


def test_ctrl_c_stops_a_study_promptly_without_traceback_or_outputs(project):
    folder = project.parent
    path = _study_file(folder, project, {"csv": "s.csv", "json": "s.json", "plot": "s.png"}, samples=500_000)
    env = dict(os.environ)
    child = subprocess.Popen([sys.executable, "-m", "korva", "study", str(path), "--workers", "2"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    time.sleep(3)
    child.send_signal(signal.SIGINT)
    start = time.monotonic()
    _, err = child.communicate(timeout=60)
    assert time.monotonic() - start < 15
    assert child.returncode == 130, err
    assert "Traceback" not in err
    assert "interrupted; no results written" in err
    assert sorted(p.name for p in folder.iterdir()) == ["P.kv7d", "P.kvdesign", "P.kvloadtest", "study.json"]
