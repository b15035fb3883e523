#!/bin/bash
# Builds tools/wasm/text_probe.cpp with g++ and with Debian's em++ and compares their hashes of a
# text raster's pixels and PNG bytes: stb_truetype's float steps must round alike in both.
# Usage: tools/wasm/check_text.sh BUILD_DIR (a configured build tree, for the generated font data).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build directory}" && pwd)
cmake --build "$build" --target rvfit_font_data >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sources=("$src/tools/wasm/text_probe.cpp" "$src/diagram/raster.cpp" "$src/diagram/raster_text.cpp"
         "$src/diagram/stb_implementation.cpp" "$src/assets/font_data/font_data.cpp"
         "$build/assets/font_data_Regular.cpp" "$build/assets/font_data_Bold.cpp")
flags=(-std=c++20 -O2 -ffp-contract=off -I"$src/diagram" -I"$src/assets/font_data" -isystem /usr/include/stb)
g++ "${flags[@]}" "${sources[@]}" -o "$out/native"
NODE_PATH=/usr/share/nodejs em++ "${flags[@]}" "${sources[@]}" -sSINGLE_FILE=1 -o "$out/probe.js"
native=$("$out/native")
wasm=$(node "$out/probe.js")
echo "native: $native"
echo "wasm:   $wasm"
[ "$native" = "$wasm" ] && echo "identical" || { echo "DIFFERENT"; exit 1; }
