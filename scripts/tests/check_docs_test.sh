#!/usr/bin/env bash
# The documentation check passes on the tree and names what a damaged copy lacks.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "$here/.." && pwd)
"$here/check-docs" || { echo "FAIL: the documentation does not pass its check"; exit 1; }
tmp=$(mktemp -d) || { echo "FAIL: cannot make a temporary folder in ${TMPDIR:-/tmp}"; exit 1; }
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/docs"
cp -r "$root/docs/testing.md" "$root/docs/images" "$tmp/docs/"
cp "$root/README.md" "$tmp/README.md"

# fails <what> <text the report must hold>: the copy in $tmp is refused, naming it.
fails() {
  local out
  out=$("$here/check-docs" --readme "$tmp/README.md" --testing "$tmp/docs/testing.md" 2>&1) &&
    { echo "FAIL: $1 passed"; exit 1; }
  grep -qF -- "$2" <<<"$out" || { echo "FAIL: $1 not named: $out"; exit 1; }
}

sed -i 's/ORVEX_UPDATE_URL/ORVEX_UPDATE_ADDRESS/g' "$tmp/README.md" "$tmp/docs/testing.md"
fails "an undocumented setting" "environment setting ORVEX_UPDATE_URL"
sed -i 's/ORVEX_RESTART_WAIT_MS/ORVEX_RESTART_WAIT/g' "$tmp/docs/testing.md"
fails "a setting read through a helper's parameter" "environment setting ORVEX_RESTART_WAIT_MS"
cp "$root/docs/testing.md" "$tmp/docs/testing.md"
sed -i 's/ORVEX_DESKTOP_CHILD/ORVEX_DESKTOP_KID/g' "$tmp/docs/testing.md"
fails "a setting read through a named constant" "environment setting ORVEX_DESKTOP_CHILD"

cp "$root/docs/testing.md" "$tmp/docs/testing.md"
printf '%0301d\n' 0 >> "$tmp/README.md"
fails "a long README line" "a line of 301 characters"
cp "$root/README.md" "$tmp/README.md"
echo 'See [the benchmarks](testing.md#make-benchmarks).' >> "$tmp/docs/testing.md"
fails "a link to a missing heading" "link to a missing heading: testing.md#make-benchmarks"
echo "ok"
