#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs wayland_drive.py on a built program under a real Wayland compositor: a headless weston
# on a socket of its own, a D-Bus session bus and the accessibility bus, all started here and
# all ended here, whatever happens. No X display is reachable, so the program cannot fall
# back to X11.
#   tests/e2e/run_wayland.sh build/bin/mirukana
# The program's bank folder 原付免許/ must lie beside it. Exit status 0 when the check passed.
set -euo pipefail

if [[ ${1:-} == --in-session ]]; then
  # Inside dbus-run-session: the accessibility bus, then the driver.
  work=$2
  program=$3
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  bus=$!
  status=0
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$(dirname "$0")/wayland_drive.py" --work "$work" "$program" ||
    status=$?
  kill "$bus" 2>/dev/null || true
  wait "$bus" 2>/dev/null || true
  exit "$status"
fi

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: run_wayland.sh PROGRAM}")

missing=()
for tool in weston dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
compgen -G "${plugins:-/usr/lib/*/qt6/plugins}/platforms/libqwayland-*.so" >/dev/null ||
  missing+=("the Qt wayland platform plugin (qt6-wayland)")
if ((${#missing[@]})); then
  echo "FAIL: missing ${missing[*]} (tools/setup.sh installs them: weston qt6-wayland)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mirukana-wayland.XXXXXX")
weston=""
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [[ -n $weston ]]; then
    kill "$weston" 2>/dev/null || true
    wait "$weston" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export HOME=$work
unset DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM SESSION_MANAGER XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP
export WAYLAND_DISPLAY=mirukana-e2e-wayland
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --no-config --idle-time=0 \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
  kill -0 "$weston" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]]; then
  echo "FAIL: weston did not start (its headless backend comes with weston, which tools/setup.sh installs)"
  cat "$work/weston.log"
  exit 1
fi
# Qt serves the accessibility bus only when asked to; a Wayland session says what it is.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 XDG_SESSION_TYPE=wayland
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# A sanitizer build keeps the options it was given, with the end-to-end suppressions.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$here/asan.supp

status=0
timeout --kill-after=15 "${E2E_TIMEOUT:-300}" dbus-run-session -- "$here/run_wayland.sh" --in-session "$work" "$program" ||
  status=$?
if ((status == 124)); then
  echo "FAIL: the Wayland check ran past ${E2E_TIMEOUT:-300} s"
fi
exit "$status"
