#!/usr/bin/env bash
# run-fuzz over stand-in fuzzers: one clean, one that finds a crash, one that
# fails without an input. Every one runs, each has its summary line, the
# saved inputs are handed over, and only a finding makes the run fail.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/build/fuzz" "$dir/saved/b_fuzz"
fake() {  # name, what it does after printing its stats
  cat >"$dir/build/fuzz/$1" <<STANDIN
#!/usr/bin/env bash
prefix=; for a in "\$@"; do case "\$a" in -artifact_prefix=*) prefix=\${a#*=};; esac; done
echo "args \$*"
echo "stat::number_of_executed_units: 1234"
echo "stat::peak_rss_mb: 56"
$2
STANDIN
  chmod +x "$dir/build/fuzz/$1"
}
fake a_fuzz 'exit 0'
fake b_fuzz 'echo crashed > "${prefix}crash-1"; exit 1'
fake c_fuzz 'exit 2'

out=$(ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/build" 5) && { echo "FAIL: findings passed: $out"; exit 1; }
for line in 'a_fuzz .*runs \+1234 .*peak \+56 MB .*findings 0' 'b_fuzz .*findings 1' 'c_fuzz .*findings 1'; do
  grep -q "$line" <<<"$out" || { echo "FAIL: no summary line $line: $out"; exit 1; }
done
[ -f "$dir/build/b_fuzz-crash-1" ] || { echo "FAIL: the finding's input was not kept"; exit 1; }
grep -q -- "-max_total_time=5 .*$dir/build/corpus/b_fuzz $dir/saved/b_fuzz" "$dir/build/b_fuzz.log" ||
  { echo "FAIL: the saved inputs were not handed over"; exit 1; }
grep -q "$dir/saved/a_fuzz" "$dir/build/a_fuzz.log" && { echo "FAIL: a missing saved folder was handed over"; exit 1; }

# Named targets run alone; a name that was not built fails the run.
out=$(ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/build" 5 a_fuzz gone_fuzz) && { echo "FAIL: a missing target passed: $out"; exit 1; }
grep -q 'gone_fuzz .*not built' <<<"$out" || { echo "FAIL: the missing target is not named: $out"; exit 1; }
grep -q 'b_fuzz' <<<"$out" && { echo "FAIL: an unnamed target ran: $out"; exit 1; }

rm "$dir/build/fuzz/b_fuzz" "$dir/build/fuzz/c_fuzz"
out=$(ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/build" 5) || { echo "FAIL: a clean run failed: $out"; exit 1; }
grep -q 'a_fuzz .*findings 0' <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "ok"
