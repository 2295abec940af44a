#!/usr/bin/env bash
# The bash completion of korva, generated from its help: subcommands, nested subcommands,
# options of a subcommand, and file names after an option that takes a value.
#
# Usage: tests/install/completion_test.sh COMPLETION_FILE
set -euo pipefail
source "$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
touch pile.kv7d pile.cpt

complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _korva
  echo "${COMPREPLY[*]}"
}
expect() {
  local want="$1"
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$want" ]; then
    echo "completion of '$*': got '$got', expected '$want'" >&2
    exit 1
  fi
}
expect "run" korva r
expect "-h --help --version run batch convert study cpt loadtest" korva ""
expect "info import" korva cpt i
expect "import" korva cpt im
expect "--pdf --paper" korva run pile.kv7d --p
expect "--project" korva cpt import x.gef --pro
expect "pile.cpt pile.kv7d" korva run --json pile
expect "--units" korva convert a.kv7d b.kv7d --u
echo "bash completion: subcommands, options and file names complete"
