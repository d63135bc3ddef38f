#!/usr/bin/env bash
# Installs the build into a temporary prefix and packages it, then checks what a user's system gets:
# the layout, the desktop entry and AppStream data as the desktop's own validators see them, a tool
# that runs from the prefix, and a Debian package holding the same files. Writes nothing elsewhere.
# usage: check_install.sh BUILD-FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/usr" >/dev/null
share=$work/usr/share
for file in bin/cardrel bin/cardrel-tool libexec/cardrel/cardrel-clip share/cardrel/cardrel.hlp \
    share/applications/org.orvantic.Cardrel.desktop share/metainfo/org.orvantic.Cardrel.metainfo.xml \
    share/icons/hicolor/16x16/apps/org.orvantic.Cardrel.png share/icons/hicolor/256x256/apps/org.orvantic.Cardrel.png \
    share/icons/hicolor/512x512/apps/org.orvantic.Cardrel.png share/man/man1/cardrel.1.gz \
    share/man/man1/cardrel-tool.1.gz; do
    [ -e "$work/usr/$file" ] || { echo "missing from the install: $file" >&2; exit 1; }
done
desktop-file-validate "$share/applications/org.orvantic.Cardrel.desktop"
appstreamcli validate --no-net "$share/metainfo/org.orvantic.Cardrel.metainfo.xml" >/dev/null
# Read whole first: grep -q stops at the first match, and the tool, still writing, would end by
# SIGPIPE and fail the pipeline.
usage=$(ASAN_OPTIONS=detect_leaks=0 "$work/usr/bin/cardrel-tool" --help)
grep -q '^Usage: cardrel-tool' <<<"$usage"
# The tool loads no graphical library; its clipboard helper does, and the installed tool finds it:
# a clip that cannot run it names the place it looked in.
if ldd "$work/usr/bin/cardrel-tool" | grep libQt6Gui; then
    echo "cardrel-tool links Qt's graphical library" >&2
    exit 1
fi
clip() { DISPLAY=:0 ASAN_OPTIONS=detect_leaks=0 "$work/usr/bin/cardrel-tool" clip "$work/none.dat" 1 </dev/null 2>&1 || true; }
helper=$work/usr/libexec/cardrel/cardrel-clip
if grep -q 'clipboard helper' <<<"$(clip)"; then
    echo "the installed cardrel-tool did not find $helper: $(clip)" >&2
    exit 1
fi
mv "$helper" "$helper.away"
grep -qF "clip cannot run its clipboard helper $helper:" <<<"$(clip)" ||
    { echo "a missing clipboard helper is not told: $(clip)" >&2; exit 1; }
mv "$helper.away" "$helper"
# man finds both pages in the prefix and renders them without a warning.
for page in cardrel cardrel-tool; do
    manual=$(MANPATH=$share/man MANWIDTH=80 man --warnings "$page" 2>"$work/man-warnings")
    grep -q '^SYNOPSIS' <<<"$manual" || { echo "man $page did not render" >&2; exit 1; }
    [ ! -s "$work/man-warnings" ] || { echo "man $page:" >&2; cat "$work/man-warnings" >&2; exit 1; }
done

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
contents=$(dpkg-deb -c "$deb")
for file in ./usr/bin/cardrel ./usr/bin/cardrel-tool ./usr/libexec/cardrel/cardrel-clip ./usr/share/cardrel/cardrel.hlp \
    ./usr/share/applications/org.orvantic.Cardrel.desktop ./usr/share/man/man1/cardrel.1.gz \
    ./usr/share/man/man1/cardrel-tool.1.gz; do
    grep -q " $file\$" <<<"$contents" || { echo "missing from the package: $file" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libsodium23 fonts-wine; do
    grep -q "$package" <<<"$depends" || { echo "the package does not depend on $package: $depends" >&2; exit 1; }
done

# A package build configures with neither the tests' QtTest nor the benchmarks' library.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$source_dir" -B "$work/package-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
if grep -E '^(Qt6Test_DIR|benchmark_DIR):PATH=/' "$work/package-build/CMakeCache.txt"; then
    echo "a build without tests looked for the test or benchmark libraries" >&2
    exit 1
fi
echo "install and package checked: $(basename "$deb")"
