#!/usr/bin/env bash
# make run on its own Xvfb display with a window manager: host starts
# against the loopback market, shows the quote list of view 1, whose first
# page answer selects its first row; the main frame is saved to
# <screenshots>/quote_list_run.png some seconds after it showed, then closed.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:?bin folder}
tests=${2:?tests folder}
shots=${3:?screenshot folder}
work=$(mktemp -d)
xvfb="" wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/wm.log" 2>&1 &
wm=$!

mkdir -p "$shots"
shot="$shots/quote_list_run.png"
rm -f "$shot"
export QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$tests/qtplugins"
export QT_QPA_GENERIC_PLUGINS=dialoganswer
export ORVEX_HOME="$work/home" ORVEX_TEST_DIALOG_LOG="$work/dialogs.log"
unset ORVEX_APPDIR ORVEX_QUOTE_ADDR ORVEX_SHELL_LOOPBACK_HTTP
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ORVEX_UPDATE_URL=https://127.0.0.1:9/update.json

ORVEX_TEST_DIALOG_ANSWERS="-,16384" ORVEX_TEST_CLOSE_WINDOW=CMainFrame \
  ORVEX_TEST_GRAB_FILE="$shot" ORVEX_TEST_GRAB_DELAY_MS=8000 \
  timeout 150 "$here/run-host" "$bin" >"$work/out" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "host ended with $rc: $(tail -n 40 "$work/out")"
[ -s "$shot" ] || fail "no screenshot of the main frame"
# The quote list, not its stand-in, got its first page: its first row is
# selected (the dark skin's "GRIDSELLINE" fills the row band at the left).
pixel=$(python3 - "$shot" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, ihdr = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    pos += 12 + n
    if kind == b"IHDR": ihdr = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT": idat += body
w, h, depth, colour = ihdr[:4]
bpp = {2: 3, 6: 4}[colour]
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
        line[i] = (line[i] + pred) & 255
    rows.append(line)
    prev = line
x, y = 5, 100
print("%02X%02X%02X" % tuple(rows[y][x * bpp:x * bpp + 3]))
PY
)
[ "$pixel" = "2E3340" ] || fail "the first row of the quote list is not selected (pixel $pixel)"
echo "ok: $shot"
