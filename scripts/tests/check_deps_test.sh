#!/usr/bin/env bash
# The package check passes with the real list and names a package taken out of it.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
"$here/check-deps" "$build" || { echo "FAIL: the shipped list is incomplete"; exit 1; }
copy=$(mktemp) || { echo "FAIL: cannot make a temporary file in ${TMPDIR:-/tmp}"; exit 1; }
trap 'rm -f "$copy"' EXIT
grep -v '^zlib1g-dev$' "$here/deps.txt" > "$copy"
out=$(ORVEX_DEPS_FILE=$copy "$here/check-deps" "$build" 2>&1) && { echo "FAIL: a missing package passed"; exit 1; }
grep -q '^  zlib1g-dev$' <<<"$out" || { echo "FAIL: the missing package is not named: $out"; exit 1; }
echo "ok"
