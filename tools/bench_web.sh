#!/usr/bin/env bash
# The web edition's benchmark in Debian's chromium beside the desktop's bench_form, in one table.
# Needs the built site (bootstrap.sh web-build), build/bench/bench_form and `npm ci`; the one-file
# edition's start is measured where dist/rvfit.html is built (bootstrap.sh dist).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d node_modules/playwright-core ] || npm ci --ignore-scripts --no-audit --no-fund
RVFIT_SITE="${RVFIT_SITE:-$PWD/build-web/site}" node web/bench/bench_web.mjs "${1:-build/bench/bench_form}"
