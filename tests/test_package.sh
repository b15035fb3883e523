#!/usr/bin/env bash
# The Debian package as a school's administrator gets it: CPack builds the .deb in the build
# directory, the test unpacks it, checks its files and declared dependencies, and starts the
# unpacked program under its own Xvfb for a screenshot (kept as tests/package/screenshot.png).
#
# usage: test_package.sh BUILD_DIR CPACK VERSION
set -euo pipefail

build_dir="$1"
cpack="$2"
version="$3"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is not installed" >&2; exit 1; }; }
for tool in dpkg-deb dpkg-shlibdeps Xvfb xdotool xwd convert readelf; do need "$tool"; done

output="$build_dir/tests/package"
mkdir -p "$output"
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  # Ended by their ids: the program first, then its X server.
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; wait "$program_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- Build the package exactly as the README tells the administrator.
deb="$build_dir/rvfit_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$build_dir" && timeout 240 "$cpack" -G DEB) >"$output/cpack.log" 2>&1 || { cat "$output/cpack.log" >&2; exit 1; }
[ -f "$deb" ] || { echo "FAIL: cpack did not make $deb" >&2; cat "$output/cpack.log" >&2; exit 1; }

# --- Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rvfit ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = education ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
info="$(dpkg-deb -I "$deb")"
grep -q "Radialgeschwindigkeit" <<<"$info" || fail "no German description"
grep -q "radial velocities" <<<"$info" || fail "no English description"

depends="$(field Depends)"
echo "Depends: $depends"
# Names only: "libqt6gui6 (>= 6.1.2), libc6 (>= 2.34) | foo" -> one name a line.
depends_names="$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g' -e '/^$/d')"
for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libstdc++6 libc6; do
  grep -qx "$package" <<<"$depends_names" || fail "Depends lacks $package"
done
while read -r package; do
  case "$package" in
    *-dev|libgtest*|libgmock*|libbenchmark*) fail "Depends names build-only package $package" ;;
  esac
  # What dpkg-shlibdeps found must be real packages: the ones this machine runs the build with.
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed" ||
    fail "Depends names $package, which is not an installed package here"
done <<<"$depends_names"

[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends is '$(field Recommends)', not Qt's translations"

# --- Files, in their standard places and nowhere else.
root="$work/root"
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/rvfit
  usr/bin/rvfit-curve
  usr/share/applications/rvfit.desktop
  usr/share/icons/hicolor/scalable/apps/rvfit.svg
  usr/share/icons/hicolor/32x32/apps/rvfit.png
  usr/share/metainfo/de.rvfit.rvfit.metainfo.xml
)
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "package lacks /$file"
done
for program in rvfit rvfit-curve; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  # No path into the build tree, and every shared library found on this system.
  if readelf -d "$root/usr/bin/$program" | grep -E "R(UN)?PATH"; then fail "$program carries a run path"; fi
  if ldd "$root/usr/bin/$program" | grep "not found"; then fail "$program has unresolved libraries"; fi
done
while read -r file; do
  case "$file" in
    ./usr/bin/*|./usr/share/*) ;;
    *) fail "unexpected file $file" ;;
  esac
  case "$file" in
    *.a|*.h|*.so|*.cmake) fail "development file $file in the package" ;;
  esac
done < <(cd "$root" && find . -type f)

png_size="$(convert "$root/usr/share/icons/hicolor/32x32/apps/rvfit.png" -format '%wx%h' info:)"
[ "$png_size" = 32x32 ] || fail "32 px icon is $png_size"
grep -q "<svg" "$root/usr/share/icons/hicolor/scalable/apps/rvfit.svg" || fail "scalable icon is no SVG"

desktop="$root/usr/share/applications/rvfit.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Type)" = Application ] || fail "desktop entry Type is '$(entry Type)'"
[ "$(entry Exec)" = rvfit ] || fail "desktop entry Exec is '$(entry Exec)'"
[ "$(entry Icon)" = rvfit ] || fail "desktop entry Icon is '$(entry Icon)'"
[ "$(entry Name)" = "Exoplaneten-Kurvenanpassung" ] || fail "desktop entry Name is '$(entry Name)'"
grep -q "Radialgeschwindigkeiten" <<<"$(entry Comment)" || fail "desktop entry Comment is not German"
[ "$(entry Categories)" = "Education;Science;" ] || fail "desktop entry Categories is '$(entry Categories)'"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
fi

metainfo="$root/usr/share/metainfo/de.rvfit.rvfit.metainfo.xml"
grep -q "<id>de.rvfit.rvfit</id>" "$metainfo" || fail "metainfo id does not match its file name"
grep -q '<launchable type="desktop-id">rvfit.desktop</launchable>' "$metainfo" || fail "metainfo does not launch rvfit.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$metainfo" || fail "metainfo does not validate"
fi

# --- The unpacked programs run: the companion tool headless, the window under Xvfb.
grep -q "^Edit7=" <<<"$("$root/usr/bin/rvfit-curve" --suggest pidKepler5b)" || fail "unpacked rvfit-curve does not run"

# Xvfb picks a free display itself and reports it: no race with other tests' servers.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$output/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start" >&2; cat "$output/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb

rm -f "$output/screenshot.png"
"$root/usr/bin/rvfit" >"$output/program.log" 2>&1 &
program_pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Exoplaneten ' 2>/dev/null | head -n 1 || true)"
[ -n "$window" ] || { echo "FAIL: the window did not appear" >&2; cat "$output/program.log" >&2; exit 1; }
sleep 1
xwd -silent -id "$window" | convert xwd:- png:"$output/screenshot.png"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on its own"

read -r width height colours <<<"$(convert "$output/screenshot.png" -format '%w %h %k' info:)"
echo "screenshot: ${width}x${height}, $colours colours ($output/screenshot.png)"
# The layout reaches 1024 x 704; the introduction page shows a photograph and text.
[ "$width" -ge 1024 ] && [ "$height" -ge 704 ] || fail "window is only ${width}x${height}"
[ "$colours" -ge 64 ] || fail "screenshot has only $colours colours: the window was not drawn"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package ok: $deb"
