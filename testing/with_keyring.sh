#!/bin/sh
# Runs a command against a private session bus whose Secret Service is an
# unlocked gnome-keyring in a temporary home; stops both afterwards.
# Exits 77 (skipped) when the keyring daemon or the bus tools are missing.
set -u
for tool in dbus-run-session dbus-send gnome-keyring-daemon; do
  command -v "$tool" >/dev/null 2>&1 || { echo "with_keyring: $tool missing"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run" ORVEX_TEST_KEYRING=1
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c '
  printf test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null &
  daemon=$!
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
          org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then echo "with_keyring: keyring did not start"; kill $daemon; exit 77; fi
    sleep 0.1
  done
  "$@"
  rc=$?
  kill $daemon 2>/dev/null
  wait $daemon 2>/dev/null
  exit $rc
' with_keyring "$@"
