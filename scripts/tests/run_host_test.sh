#!/usr/bin/env bash
# make run's script: it starts the loopback quote server, host connects to
# the market (the initialisation ends by itself and the main frame opens),
# and the server stops when host ends; with ORVEX_QUOTE_ADDR set it starts
# no server; a fault plan for the server that it cannot read stops the run;
# a temporary folder that cannot be used stops it at once, named; the
# terminal closed (SIGHUP to all of make run) ends host first, then the
# peers, and the script exits with host's code.
# Dialogs are answered by the dialoganswer plug-in.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?bin folder}
tests=${2:?tests folder}
work=$(mktemp -d) || { echo "FAIL: cannot make a temporary folder in ${TMPDIR:-/tmp}"; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$tests/qtplugins"
export QT_QPA_GENERIC_PLUGINS=dialoganswer
export ORVEX_HOME="$work/home" ORVEX_TEST_DIALOG_LOG="$work/dialogs.log"
unset ORVEX_APPDIR ORVEX_QUOTE_ADDR ORVEX_SHELL_LOOPBACK_HTTP
# This test is about the script; leaks of host are host_program_test's
# business (Qt's network thread is sometimes still finishing at exit).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# No update server: a port where nothing listens.
export ORVEX_UPDATE_URL=https://127.0.0.1:9/update.json

# The application folder is read by every user: no installed file or
# folder is closed to others.
closed=$(find -L "$bin" \( -type f ! -perm -o=r \) -o \( -type d ! -perm -o=rx \) 2>/dev/null)
[ -z "$closed" ] || fail "closed to other users: $closed"

# The loopback market: the initialisation is left to finish, the frame is
# closed as soon as it shows and the question is answered Yes.
ORVEX_TEST_DIALOG_ANSWERS="-,16384" ORVEX_TEST_CLOSE_WINDOW=CMainFrame \
  timeout 120 "$here/run-host" "$bin" >"$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "host ended with $rc: $(cat "$work/out")"
peer=$(sed -n 's/^run-host: quote server \([0-9]*\) serves.*/\1/p' "$work/out")
[ -n "$peer" ] || fail "no quote server was started: $(cat "$work/out")"
kill -0 "$peer" 2>/dev/null && fail "the quote server $peer still runs"
grep -q '"answer":null,"buttons":\[[^]]*\],"class":"CInitializeDlg"' "$work/dialogs.log" ||
  fail "the initialisation was not left to finish: $(cat "$work/dialogs.log")"
grep -q '你确定退出本系统吗？' "$work/dialogs.log" ||
  fail "the main frame did not open: $(cat "$work/dialogs.log")"

# A server of the user's choice: no peer; cancelling the initialisation ends with 0.
rm -f "$work/dialogs.log"
ORVEX_QUOTE_ADDR=127.0.0.1:9 ORVEX_TEST_DIALOG_ANSWERS=0 \
  timeout 120 "$here/run-host" "$bin" >"$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "host ended with $rc: $(cat "$work/out")"
grep -q 'quote server' "$work/out" && fail "a quote server was started: $(cat "$work/out")"
# The loopback server's fault plan reaches it from make run's environment:
# one it cannot read stops the run before host starts.
rm -f "$work/dialogs.log"
ORVEX_QUOTE_FAULTS=31:broken ORVEX_TEST_DIALOG_ANSWERS=0 \
  timeout 120 "$here/run-host" "$bin" >"$work/out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "a fault plan the server cannot read ended with $rc: $(cat "$work/out")"
grep -q 'quoteserver: ORVEX_QUOTE_FAULTS: not a fault "31:broken"' "$work/out" ||
  fail "the server did not name the fault plan: $(cat "$work/out")"
[ -e "$work/dialogs.log" ] && fail "host started: $(cat "$work/dialogs.log")"

# A temporary folder that cannot take the peers' port files (missing, a
# file in its place) ends the script at once with a line naming the folder
# and the reason; no peer and no host start.
for case in missing:'No such file or directory' afile:'Not a directory'; do
  folder="$work/${case%%:*}" reason=${case#*:}
  rm -f "$work/dialogs.log"
  [ "${case%%:*}" = afile ] && : >"$folder"
  start=$SECONDS
  TMPDIR="$folder" ORVEX_TEST_DIALOG_ANSWERS=0 timeout 120 "$here/run-host" "$bin" >"$work/out" 2>&1
  rc=$?
  [ $rc -eq 1 ] || fail "a temporary folder $folder that cannot be used ended with $rc: $(cat "$work/out")"
  [ $((SECONDS - start)) -lt 30 ] || fail "run-host took $((SECONDS - start)) s to give up on $folder"
  grep -qx "run-host: cannot make a temporary file in $folder: $reason" "$work/out" ||
    fail "the folder and the reason are not named: $(cat "$work/out")"
  grep -q 'serves on\|sed:' "$work/out" && fail "a peer was started or waited on: $(cat "$work/out")"
  [ -e "$work/dialogs.log" ] && fail "host started: $(cat "$work/dialogs.log")"
done

# The terminal closes: SIGHUP to the script's whole process group, host and
# peers with it, once the frame is up. Host ends as after its close
# question (0, its closing line last in its log), the peers outlive it and
# are stopped by the script after it, and the script exits with host's code.
rm -rf "$work/home" "$work/dialogs.log"
ORVEX_TEST_DIALOG_ANSWERS="-" setsid "$here/run-host" "$bin" >"$work/out" 2>&1 &
script=$!
up=
for _ in $(seq 1200); do
  grep -qs 'SwitchView:class=CLayoutView' "$work"/home/Log/*.log && { up=1; break; }
  kill -0 "$script" 2>/dev/null || break
  sleep 0.1
done
[ -n "$up" ] || { kill -TERM -- "-$script" 2>/dev/null; fail "the main frame did not open: $(cat "$work/out")"; }
kill -HUP -- "-$script"
for _ in $(seq 1200); do kill -0 "$script" 2>/dev/null || break; sleep 0.1; done
kill -0 "$script" 2>/dev/null && { kill -KILL -- "-$script"; fail "run-host still runs after SIGHUP: $(cat "$work/out")"; }
wait "$script"
rc=$?
[ $rc -eq 0 ] || fail "closing the terminal ended the run with $rc: $(cat "$work/out")"
ended=$(grep -n '^run-host: host ended with 0$' "$work/out" | cut -d: -f1)
[ -n "$ended" ] || fail "host did not end with 0: $(cat "$work/out")"
for label in 'quote server' 'trading gateway' 'market-data service'; do
  stopped=$(grep -n "^run-host: $label stopped\$" "$work/out" | cut -d: -f1)
  [ -n "$stopped" ] && [ "$stopped" -gt "$ended" ] ||
    fail "the $label was not stopped after host ended: $(cat "$work/out")"
done
tail -n 1 "$work"/home/Log/*.log | grep -q '程序关闭' || fail "host's log does not end with its closing line"
echo "ok"
