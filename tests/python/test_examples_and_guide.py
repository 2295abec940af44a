"""Every example script and every snippet of the user guide, run as written.

The guide marks each of its <pre> blocks with how it runs (data-run: shell, python, study,
desktop) and in which folder of the source tree (data-folder); the folders are copied, so
the commands write nothing into the tree. A block without data-run fails the test: a new
snippet must say how it runs.
"""

import html.parser
import json
import os
import pathlib
import shutil
import subprocess
import sys

import pytest

from conftest import SOURCE

GUIDE = SOURCE / "docs" / "user-guide.html"
SCHEMAS = SOURCE / "docs" / "schemas"
PYTHON_ENV = {k: v for k, v in os.environ.items()}


class _Blocks(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.blocks, self._open = [], None

    def handle_starttag(self, tag, attrs):
        if tag == "pre":
            self._open = (dict(attrs), [])

    def handle_endtag(self, tag):
        if tag == "pre" and self._open:
            self.blocks.append((self._open[0], "".join(self._open[1]).strip("\n")))
            self._open = None

    def handle_data(self, data):
        if self._open:
            self._open[1].append(data)


def guide_blocks():
    parser = _Blocks()
    parser.feed(GUIDE.read_text(encoding="utf-8"))
    return parser.blocks


def work_copy(tmp_path, folder: str) -> pathlib.Path:
    """A copy of the folder's tree (all examples, or the folder alone) in tmp_path."""
    top = "examples" if folder.startswith("examples") else folder
    shutil.copytree(SOURCE / top, tmp_path / top)
    return tmp_path / folder


def validate(document: dict, schema_name: str) -> None:
    jsonschema = pytest.importorskip("jsonschema")
    schema = json.loads((SCHEMAS / schema_name).read_text())
    jsonschema.validate(document, schema, cls=jsonschema.Draft202012Validator)


def tools_path(cli) -> str:
    return os.pathsep.join([str(pathlib.Path(cli).parent), os.environ.get("PATH", "/usr/bin:/bin")])


def test_every_guide_block_says_how_it_runs():
    blocks = guide_blocks()
    assert len(blocks) >= 5
    for attrs, text in blocks:
        assert attrs.get("data-run") in ("shell", "python", "study", "desktop"), text[:60]
        assert (SOURCE / attrs["data-folder"]).is_dir(), attrs


@pytest.mark.parametrize("index", range(len(guide_blocks())))
def test_guide_block_runs_as_written(index, tmp_path, cli):
    attrs, text = guide_blocks()[index]
    folder = work_copy(tmp_path, attrs["data-folder"])
    env = dict(os.environ, PATH=tools_path(cli), MPLBACKEND="Agg")
    kind = attrs["data-run"]
    if kind == "shell":
        for line in text.splitlines():
            done = subprocess.run(["bash", "-c", line], cwd=folder, env=env, capture_output=True, text=True)
            assert done.returncode == 0, f"{line}\n{done.stdout}{done.stderr}"
    elif kind == "python":
        done = subprocess.run([sys.executable, "-c", text], cwd=folder, env=env, capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
    elif kind == "study":
        (folder / "guide_study.json").write_text(text)
        done = subprocess.run([cli, "study", "guide_study.json"], cwd=folder, env=env, capture_output=True, text=True)
        assert done.returncode == 0, done.stdout + done.stderr
        output = json.loads(text)["output"]
        validate(json.loads((folder / output["json"]).read_text()), "study.schema.json")
        assert (folder / output["csv"]).stat().st_size > 0 and (folder / output["plot"]).stat().st_size > 0
    else:
        desktop = os.environ.get("KORVA_DESKTOP")
        if not desktop:
            pytest.skip("KORVA_DESKTOP is not set (a build without the desktop program)")
        runtime = tmp_path / "runtime"
        runtime.mkdir(mode=0o700)
        env.update(QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=str(tmp_path / "config"), XDG_RUNTIME_DIR=str(runtime),
                   PATH=os.pathsep.join([str(pathlib.Path(desktop).parent), env["PATH"]]))
        for line in text.splitlines():
            command = line.split("  (")[0].strip()
            # The program opens the project and waits for the user: still running after a
            # few seconds, with nothing on its error output, it started as the guide says.
            with subprocess.Popen(["bash", "-c", f"exec {command}"], cwd=folder, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True) as program:
                try:
                    out, err = program.communicate(timeout=3)
                    pytest.fail(f"{command} ended with {program.returncode}: {out}{err}")
                except subprocess.TimeoutExpired:
                    program.kill()
                    out, err = program.communicate()
            noise = "This plugin does not support propagateSizeHints()"
            assert [l for l in err.splitlines() if l.strip() and noise not in l] == [], err


EXAMPLE_SCRIPTS = sorted((SOURCE / "examples" / "python").glob("*.py"))


@pytest.mark.parametrize("script", EXAMPLE_SCRIPTS, ids=lambda p: p.name)
def test_example_script_runs_from_its_folder_twice(script, tmp_path):
    """Run as a user would, from its own folder, and again: inputs stay as they were."""
    shutil.copytree(SOURCE / "examples", tmp_path / "examples")
    shutil.copytree(SOURCE / "bench" / "data", tmp_path / "bench" / "data")
    folder = tmp_path / "examples" / "python"
    before = {p.name: p.read_bytes() for p in folder.iterdir()}
    env = dict(os.environ, MPLBACKEND="Agg")
    for _ in range(2):
        done = subprocess.run([sys.executable, script.name], cwd=folder, env=env, capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
    for name, data in before.items():
        assert (folder / name).read_bytes() == data, f"{script.name} wrote over {name}"
    for written in folder.glob("*_results.json"):
        validate(json.loads(written.read_text()), "study.schema.json")
