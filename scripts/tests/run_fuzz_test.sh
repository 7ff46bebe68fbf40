#!/usr/bin/env bash
# run-fuzz over stand-in fuzzers: one clean, one that finds a crash, one that
# fails without an input. Every one runs, each has its summary line, the
# saved inputs are handed over, and only a finding makes the run fail.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d) || { echo "FAIL: cannot make a temporary folder in ${TMPDIR:-/tmp}"; exit 1; }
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

# Several at a time: the finding's report and every summary line as before,
# the summary in the targets' order.
out=$(FUZZ_JOBS=3 ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/build" 5) && { echo "FAIL: findings passed with 3 jobs: $out"; exit 1; }
summary=$(sed -n '/^== summary$/,$p' <<<"$out" | tail -n +2 | cut -c1-6)
[ "$summary" = $'a_fuzz\nb_fuzz\nc_fuzz' ] || { echo "FAIL: the summary is not in the targets' order: $out"; exit 1; }
grep -q 'b_fuzz .*findings 1' <<<"$out" && grep -q 'c_fuzz .*findings 1' <<<"$out" && grep -q 'a_fuzz .*findings 0' <<<"$out" ||
  { echo "FAIL: summary lines with 3 jobs: $out"; exit 1; }
grep -q '^== b_fuzz found something:' <<<"$out" || { echo "FAIL: no report of the finding: $out"; exit 1; }

rm "$dir/build/fuzz/b_fuzz" "$dir/build/fuzz/c_fuzz"
out=$(ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/build" 5) || { echo "FAIL: a clean run failed: $out"; exit 1; }
grep -q 'a_fuzz .*findings 0' <<<"$out" || { echo "FAIL: $out"; exit 1; }

# FUZZ_JOBS targets run at a time. Two stand-ins that each wait (at most
# 20 s) for the other to have started meet with two jobs; stand-ins that
# note whether another one runs beside them never overlap with one job.
mkdir -p "$dir/par/fuzz" "$dir/ser/fuzz"
for pair in "d_fuzz e_fuzz" "e_fuzz d_fuzz"; do
  set -- $pair
  cat >"$dir/par/fuzz/$1" <<STANDIN
#!/usr/bin/env bash
touch "$dir/started-$1"
for i in \$(seq 200); do [ -e "$dir/started-$2" ] && break; sleep 0.1; done
[ -e "$dir/started-$2" ] || { echo "$1 waited 20 s for $2 to start"; exit 1; }
echo "stat::number_of_executed_units: 1"
STANDIN
  chmod +x "$dir/par/fuzz/$1"
done
out=$(FUZZ_JOBS=2 ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/par" 5) ||
  { echo "FAIL: two jobs did not run side by side: $out"; exit 1; }
for n in f_fuzz g_fuzz h_fuzz; do
  cat >"$dir/ser/fuzz/$n" <<STANDIN
#!/usr/bin/env bash
ls "$dir"/running-* >/dev/null 2>&1 && echo "$n overlapped" >>"$dir/overlaps"
touch "$dir/running-$n"
sleep 0.3
rm "$dir/running-$n"
echo "stat::number_of_executed_units: 1"
STANDIN
  chmod +x "$dir/ser/fuzz/$n"
done
out=$(FUZZ_JOBS=1 ORVEX_FUZZ_SAVED="$dir/saved" "$here/run-fuzz" "$dir/ser" 5) || { echo "FAIL: one job: $out"; exit 1; }
[ -e "$dir/overlaps" ] && { echo "FAIL: one job ran targets side by side: $(cat "$dir/overlaps")"; exit 1; }
[ "$(grep -c 'findings 0' <<<"$out")" = 3 ] || { echo "FAIL: one job: $out"; exit 1; }

# A job count that is no whole number of at least 1 runs nothing.
for bad in 0 x -2 1.5; do
  out=$(FUZZ_JOBS=$bad "$here/run-fuzz" "$dir/ser" 5 2>&1)
  rc=$?
  [ "$rc" = 2 ] && grep -q 'FUZZ_JOBS must be' <<<"$out" && ! grep -q '^== ' <<<"$out" ||
    { echo "FAIL: FUZZ_JOBS='$bad' gave $rc: $out"; exit 1; }
done
echo "ok"
