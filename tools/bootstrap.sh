#!/usr/bin/env bash
# Sets up a Debian 12 machine for rvfit, builds it, and then starts the program ("run"), runs
# every test ("test"), builds the web edition into build-web ("web-build": the pure C++ core, its
# tests and the site in build-web/site), builds the site and serves it here ("web"), or builds
# the downloads into dist/ ("dist": rvfit.html, the site as a zip, the .deb and SHA256SUMS).
# Installs only the Debian packages that are missing (needs root for that).
set -euo pipefail

cd "$(dirname "$0")/.."
mode="${1:-run}"

# The diagram's text and PNG come from the header-only stb (libstb-dev); Qt's German translation
# keeps Qt's own menus German.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libjpeg-dev libstb-dev
                libgtest-dev libgmock-dev libbenchmark-dev)
# QtSvg: the test that the picture generator sets the committed pictures from the words' table.
test_packages=(xvfb xauth xdotool xclip x11-apps x11-utils imagemagick locales openbox
               dpkg-dev appstream desktop-file-utils qt6-svg-dev)
# Debian's emscripten brings its system libraries prebuilt, so it works offline; emcc's JavaScript
# optimizer needs acorn from node-acorn.
web_packages=(emscripten node-acorn cmake ninja-build libstb-dev)
# The browser tests: Debian's chromium, driven by playwright-core from npm (never downloads a browser).
browser_test_packages=(chromium)

install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing Debian packages: ${missing[*]} (run this as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The locale tests need the German, French and US locales compiled, as a school machine has them.
make_missing_locales() {
  [ "$(id -u)" -eq 0 ] || return 0
  for name in de_DE fr_FR en_US; do
    locale -a 2>/dev/null | grep -qix "${name}.utf-\?8" || localedef -i "$name" -f UTF-8 "${name}.UTF-8" ||
      echo "bootstrap: could not compile the locale ${name}.UTF-8; its tests will say so" >&2
  done
}

configure_and_build() {
  local dir="$1"; shift
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRVFIT_WERROR="$werror" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# playwright-core needs Node 20 or newer; Debian 12's own nodejs is 18.
require_node_20() {
  local major
  major="$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)"
  if [ "$major" -lt 20 ]; then
    echo "bootstrap: the browser tests need Node 20 or newer (found: $(node --version 2>/dev/null || echo none))" >&2
    exit 1
  fi
}

configure_web() {
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DRVFIT_WERROR="$werror" >/dev/null
}

# The web build: every pure C++ library (model, catalogue, diagram, analysis, form) and their tests
# compiled by em++ (the tests run by Node), and the site in build-web/site.
configure_and_build_web() {
  configure_web
  cmake --build build-web -j "$(nproc)"
}

# The site alone: the page, its wasm core, pictures, fonts and the offline copy.
build_site() {
  configure_web
  cmake --build build-web -j "$(nproc)" --target rvfit_site
}

# The browser tests against the built site and dist/, with the native rvfit-curve as the reference.
run_browser_tests() {
  require_node_20
  npm ci --ignore-scripts --no-audit --no-fund
  RVFIT_SITE="$PWD/build-web/site" RVFIT_DIST="$PWD/dist" RVFIT_CURVE_TOOL="$PWD/build/tools/rvfit-curve" \
    node --test --test-concurrency=1 web/tests/
}

project_version() {
  sed -n 's/^project(rvfit VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

# The downloads in dist/: rvfit.html (the web edition in one file, bundled by esbuild from npm),
# the site's folder as rvfit-web-<version>.zip, the Debian package, and SHA256SUMS for the three.
# Uses the native build in build and the web build in build-web.
build_dist() {
  local version arch
  version="$(project_version)"
  arch="$(dpkg --print-architecture)"
  require_node_20
  [ -x node_modules/.bin/esbuild ] || npm ci --ignore-scripts --no-audit --no-fund
  configure_and_build build
  configure_web
  cmake --build build-web -j "$(nproc)" --target rvfit_site
  rm -rf dist build-web/zip
  mkdir -p dist "build-web/zip/rvfit-web-$version"
  node tools/one_file.mjs build-web/site dist/rvfit.html
  cp -r build-web/site/. "build-web/zip/rvfit-web-$version/"
  (cd build-web/zip && cmake -E tar cf "../../dist/rvfit-web-$version.zip" --format=zip "rvfit-web-$version")
  (cd build && cpack -G DEB >/dev/null)
  cp "build/rvfit_${version}_${arch}.deb" dist/
  (cd dist && sha256sum rvfit.html "rvfit-web-$version.zip" "rvfit_${version}_${arch}.deb" > SHA256SUMS)
  ls -l dist
}

case "$mode" in
  run)
    install_missing "${build_packages[@]}"
    configure_and_build build
    if [ -x build/app/rvfit ]; then
      exec build/app/rvfit
    fi
    exec build/tools/rvfit-curve --suggest pidKepler5b
    ;;
  web-build)
    install_missing "${web_packages[@]}"
    configure_and_build_web
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
    make_missing_locales
    # The native tests include corpus_native_vs_web: this build makes its own web rvfit-corpus.
    configure_and_build build
    (cd build && ctest --output-on-failure -j 2 --timeout 900)
    # The model's tests once more in WebAssembly under Node.
    configure_and_build_web
    (cd build-web && ctest --output-on-failure -j 2 --timeout 900)
    # The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
    configure_and_build build-sanitize -DRVFIT_SANITIZE=ON -DRVFIT_BUILD_BENCH=OFF -DRVFIT_WEB_CORPUS=OFF
    (cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       ctest --output-on-failure -j 2 --timeout 1800 -LE 'e2e|package')
    # The web edition in Debian's chromium, headless (the site was built with the web tests),
    # and the downloads, rvfit.html among them.
    install_missing "${browser_test_packages[@]}"
    build_dist
    run_browser_tests
    ;;
  dist)
    install_missing "${build_packages[@]}" "${web_packages[@]}" dpkg-dev
    build_dist
    ;;
  web)
    install_missing "${web_packages[@]}"
    build_site
    echo "rvfit: http://127.0.0.1:8080/ (stop with Ctrl+C)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8080
    ;;
  *)
    echo "usage: tools/bootstrap.sh run|test|web|web-build|dist" >&2
    exit 2
    ;;
esac
