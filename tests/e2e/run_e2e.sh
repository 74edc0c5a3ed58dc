#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the end-to-end scenarios (drive.py) on a built program in a session of its own:
# an X server (Xvfb, on a free display), a D-Bus session bus, the accessibility bus and the
# openbox window manager, all started here and all ended here, whatever happens.
#   tests/e2e/run_e2e.sh build/bin/mirukana [--only SCENARIO]... [--shots DIR] [--steps]
# The program's bank folder 原付免許/ must lie beside it. Exit status 0 when every scenario passed.
set -euo pipefail

if [[ ${1:-} == --in-session ]]; then
  # Inside dbus-run-session: the accessibility bus, the window manager, then the scenarios.
  shift
  work=$1
  shift
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  bus=$!
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  status=0
  # The window manager is ready once it gives the focus to a new window: a window mapped
  # while it is still starting is managed without the focus.
  xmessage -title e2e-ready ready >/dev/null 2>&1 &
  probe=$!
  for _ in $(seq 100); do
    [[ $(xdotool getactivewindow getwindowname 2>/dev/null) == e2e-ready ]] && break
    sleep 0.1
  done
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$(dirname "$0")/drive.py" --work "$work" "$@" || status=$?
  kill "$wm" "$bus" 2>/dev/null || true
  wait "$wm" "$bus" 2>/dev/null || true
  exit "$status"
fi

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: run_e2e.sh PROGRAM [--only SCENARIO]... [--shots DIR] [--steps]}")
shift

missing=()
for tool in Xvfb openbox dbus-run-session xdotool xmessage xprop xwininfo /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
if ((${#missing[@]})); then
  echo "FAIL: missing ${missing[*]} (tools/setup.sh installs them)"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mirukana-e2e.XXXXXX")
xvfb=""
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "FAIL: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export HOME=$work
# Qt serves the accessibility bus only when asked to.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM SESSION_MANAGER
# A sanitizer build keeps the options it was given, less what the X libraries trip over.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$here/asan.supp

status=0
timeout --kill-after=15 "${E2E_TIMEOUT:-900}" dbus-run-session -- "$here/run_e2e.sh" --in-session "$work" "$program" "$@" ||
  status=$?
if ((status == 124)); then
  echo "FAIL: the scenarios ran past ${E2E_TIMEOUT:-900} s"
fi
exit "$status"
