#!/usr/bin/env bash
# make run's script: it starts the loopback quote server, host connects to
# the market (the initialisation ends by itself and the main frame opens),
# and the server stops when host ends; with ORVEX_QUOTE_ADDR set it starts
# no server; a fault plan for the server that it cannot read stops the run.
# Dialogs are answered by the dialoganswer plug-in.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?bin folder}
tests=${2:?tests folder}
work=$(mktemp -d)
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
echo "ok"
