#!/usr/bin/env python3
"""Manual pages and bash completion of the programs, from the programs' own help.

    make-manuals.py KORVA WINKORVA2015|- OUT_DIR

Writes OUT_DIR/man/man1/korva.1 (help2man, with every subcommand's help as a section),
OUT_DIR/man/man1/WINKORVA2015.1 (unless WINKORVA2015 is "-") and
OUT_DIR/bash-completion/completions/korva (the subcommands, their options and, for
options that take a file or folder, file completion), so that none of them can drift from
what the programs accept.
"""

from __future__ import annotations

import os
import re
import subprocess
import sys
import tempfile


def help_text(program: str, args: list[str]) -> str:
    env = dict(os.environ, COLUMNS="200", QT_QPA_PLATFORM="offscreen")
    return subprocess.run([program, *args, "--help"], check=True, capture_output=True, text=True, env=env).stdout


def sections(text: str) -> dict[str, list[str]]:
    """The lines of each "Name:" section of a CLI11 help text."""
    out: dict[str, list[str]] = {}
    current = None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Za-z]*:$", line):
            current = line[:-1]
            out[current] = []
        elif current and line.strip():
            out[current].append(line)
        else:
            current = None if not line.strip() else current
    return out


def subcommands(text: str) -> list[str]:
    return [line.split()[0] for line in sections(text).get("Subcommands", []) if re.match(r"^  \S", line)]


def options(text: str) -> list[tuple[list[str], bool]]:
    """(names, takes a value) of every option."""
    out = []
    for line in sections(text).get("Options", []):
        m = re.match(r"^  (-\S+)(?: (\S+))?", line)
        if m:
            names = m.group(1).split(",")
            takes = m.group(2) is not None and m.group(2).isupper() and m.group(2) not in ("REQUIRED",)
            out.append((names, takes))
    return out


def commands(program: str, path: list[str]):
    """Yields (path, help text) of the program and every subcommand, depth first."""
    text = help_text(program, path)
    yield path, text
    for sub in subcommands(text):
        yield from commands(program, path + [sub])


def escape(line: str) -> str:
    line = line.replace("\\", "\\e")
    return "\\&" + line if line.startswith((".", "'")) else line


def manual(program: str, name: str, description: str, include: str, out: str) -> None:
    with tempfile.NamedTemporaryFile("w", suffix=".h2m", delete=False) as f:
        f.write(include)
    try:
        env = dict(os.environ, COLUMNS="200", QT_QPA_PLATFORM="offscreen", LC_ALL="C.UTF-8")
        subprocess.run(["help2man", "--no-info", "--no-discard-stderr", "--section=1", f"--name={description}",
                        f"--include={f.name}", f"--output={out}", program], check=True, env=env)
    finally:
        os.unlink(f.name)
    # help2man names the page after the file it ran; the page is the installed program's.
    with open(out, encoding="utf-8") as f:
        page = f.read()
    page = page.replace(program, name)
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)


def completion(tree: list[tuple[list[str], str]]) -> str:
    cases = []
    for path, text in tree:
        words = [o for names, _ in options(text) for o in names] + subcommands(text)
        files = [o for names, takes in options(text) if takes for o in names]
        positional = bool(sections(text).get("Positionals"))
        key = " ".join(path)
        cases.append(f'    "{key}")\n      words="{" ".join(words)}"\n      valued="{" ".join(files)}"\n'
                     f'      positional={1 if positional else 0} ;;')
    return """# bash completion of korva: subcommands, options and file names (generated from korva's help).
_korva() {
  local cur prev path="" word i words valued positional
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD-1]}"
  for ((i = 1; i < COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    case "$word" in
      -*) ;;
      *) case " $(_korva_subcommands "$path") " in *" $word "*) path="${path:+$path }$word" ;; esac ;;
    esac
  done
  _korva_table "$path"
  case " $valued " in
    *" $prev "*) COMPREPLY=($(compgen -f -- "$cur")); compopt -o filenames 2>/dev/null; return ;;
  esac
  if [[ "$cur" == -* || $positional -eq 0 ]]; then
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
  else
    COMPREPLY=($(compgen -W "$words" -- "$cur") $(compgen -f -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
}
_korva_subcommands() {
  local words valued positional w out=""
  _korva_table "$1"
  for w in $words; do [[ "$w" == -* ]] || out="$out $w"; done
  echo "$out"
}
_korva_table() {
  words="" valued="" positional=0
  case "$1" in
""" + "\n".join(cases) + """
  esac
}
complete -F _korva korva
"""


def main() -> int:
    korva, desktop, out = sys.argv[1:4]
    man = os.path.join(out, "man", "man1")
    bash = os.path.join(out, "bash-completion", "completions")
    os.makedirs(man, exist_ok=True)
    os.makedirs(bash, exist_ok=True)
    tree = list(commands(korva, []))
    include = ["[COMMANDS]"]
    for path, text in tree[1:]:
        include += [f'.SS "korva {" ".join(path)}"', ".nf"] + [escape(line) for line in text.splitlines()] + [".fi"]
    include += ["[FILES]", "Projects (.kv7d) with their CPT data (.cpt); reports (.kv7o), plot data (.kv7p).",
                "The user guide is in /usr/share/doc/korva/user-guide.html (or share/doc/korva under the",
                "install prefix), the JSON Schemas of the JSON outputs in share/doc/korva/schemas.",
                "[SEE ALSO]", ".BR WINKORVA2015 (1)"]
    manual(korva, "korva", "axial capacity of driven piles from the command line", "\n".join(include) + "\n",
           os.path.join(man, "korva.1"))
    if desktop != "-":
        manual(desktop, "WINKORVA2015", "the KORVA desktop program for axial pile capacity",
               "[SEE ALSO]\n.BR korva (1)\n", os.path.join(man, "WINKORVA2015.1"))
    with open(os.path.join(bash, "korva"), "w", encoding="utf-8") as f:
        f.write(completion(tree))
    return 0


if __name__ == "__main__":
    sys.exit(main())
