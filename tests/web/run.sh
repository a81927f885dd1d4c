#!/usr/bin/env bash
# Browser tests of the web build: installs what they need, builds the `web`
# preset, serves build/web/site on localhost and drives headless Chromium.
#
#   tests/web/run.sh            build and run every test
#   tests/web/run.sh --measure  also measure transferred size and time to first frame
#   tests/web/run.sh --no-build run against the site already built
#   tests/web/run.sh --real-time  drive the whole journeys on the real clock, frame by frame
#                               as a player's browser does (a soak: minutes on a slow machine)
#
# Chromium is Debian's (apt-get install chromium); no browser is ever downloaded.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build=1
measure=0
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    --measure) measure=1 ;;
    --real-time) export MAINLINE_REAL_TIME=1 ;;
    *) echo "run.sh: unknown option '$arg' (--no-build, --measure, --real-time)" >&2; exit 2 ;;
  esac
done

if ! command -v chromium >/dev/null 2>&1; then
  echo "run.sh: installing Debian's chromium"
  if [ "$(id -u)" = 0 ]; then apt-get install -y chromium; else sudo apt-get install -y chromium; fi
fi
if [ ! -d "$here/node_modules/playwright-core" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi

if [ "$build" = 1 ]; then
  (cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web)
fi

cd "$here"
# Two test files at a time on two cores (up to four on more): each spends much of its time
# waiting on a page's clock, so a second browser fills the gaps. nproc follows taskset.
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4; [ "$jobs" -lt 1 ] && jobs=1
node --test --test-concurrency="$jobs" specs/
if [ "$measure" = 1 ]; then node measure.js 5; fi
