#!/usr/bin/env bash
# check-package.sh <build folder> <scratch folder>: makes the Debian package with cpack, checks its
# fields and files, validates its desktop entry and metainfo, unpacks it into a scratch root and
# starts the program from there (offscreen) until its start-up has made its data folder, then ends
# it as the session does and expects an orderly exit.
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "package check: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/vidferry_*.deb)
[ -f "${debs[0]}" ] || fail "no vidferry_*.deb in $scratch/out"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libcurl4 ffmpeg qt6-qpa-plugins; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "yt-dlp, qt6-translations-l10n" ] || fail "Recommends is not yt-dlp and Qt's translations"
[ "$(dpkg-deb -f "$deb" Package)" = vidferry ] || fail "the package is not named vidferry"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/lib/vidferry/vidferry usr/lib/vidferry/vidferry-cli usr/lib/vidferry/help/index.html \
  usr/lib/vidferry/help/de/index.html usr/lib/vidferry/help/pt_BR/index.html \
  usr/share/applications/vidferry.desktop usr/share/icons/hicolor/48x48/apps/vidferry.png \
  usr/share/icons/hicolor/256x256/apps/vidferry.png; do
  [ -f "$root/$file" ] || fail "missing in the package: $file"
done
for program in vidferry vidferry-cli; do
  [ -L "$root/usr/bin/$program" ] || fail "usr/bin/$program is not a link"
  [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$root/usr/lib/vidferry/$program")" ] ||
    fail "usr/bin/$program does not lead to the program"
done
# The terminal program needs no display: it links no Qt Gui or Widgets and runs without DISPLAY.
needed=$(readelf -d "$root/usr/lib/vidferry/vidferry-cli" | grep NEEDED || true)
if grep -Eq 'libQt6(Gui|Widgets)' <<<"$needed"; then fail "vidferry-cli links a display library"; fi
presets=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$root/usr/bin/vidferry-cli" --list-presets) ||
  fail "vidferry-cli --list-presets failed without a display"
grep -Eq '^1	avi-320	AVI \(Standard 320x240 800 Kbs\)$' <<<"$presets" ||
  fail "vidferry-cli --list-presets lacks avi-320: $presets"
[ ! -e "$root/usr/lib/vidferry/portable" ] || fail "a portable marker was packaged"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no metainfo in the package"

# The manual pages: compressed as Debian installs them, marked with the project's version, and
# formatted without a single warning nor a bad NAME line (the checks lintian makes).
for tool in man lexgrog; do
  command -v $tool >/dev/null || fail "$tool is needed (Debian package man-db)"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
for name in vidferry vidferry-cli; do
  page=$root/usr/share/man/man1/$name.1.gz
  [ -f "$page" ] || fail "missing in the package: usr/share/man/man1/$name.1.gz"
  [ "$(stat -c %a "$page")" = 644 ] || fail "$name.1.gz has mode $(stat -c %a "$page"), not 644"
  gzip -t "$page" 2>/dev/null || fail "$name.1.gz is not whole gzip data"
  header=$(zcat "$page" | sed -n '/^\.TH /p')
  grep -Fq "\"Vidferry $version\"" <<<"$header" || fail "$name(1) is not marked $version: $header"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man could not format $name(1): $warnings"
  [ -z "$warnings" ] || fail "$name(1) formats with warnings: $warnings"
  whatis=$(lexgrog "$page") || fail "$name(1) has no NAME line that whatis can read: $whatis"
  grep -Fq ": \"$name - " <<<"$whatis" || fail "$name(1) names another program: $whatis"
done

entry=$root/usr/share/applications/vidferry.desktop
desktop-file-validate "$entry"
# File managers offer "Open with Vidferry" for the types it names, and hand over files and
# addresses as URLs.
for type in video/mp4 video/x-matroska video/webm audio/mpeg; do
  grep -Eq "^MimeType=(.*;)?$type;" "$entry" || fail "the desktop entry does not name $type"
done
grep -Eq '^Exec=vidferry %U$' "$entry" || fail "the desktop entry's Exec takes no URLs: $(grep '^Exec=' "$entry")"
appstreamcli validate --no-net "${metainfo[0]}"

# Started through the link on the PATH, with the per-user folders inside the scratch folder.
mkdir -p "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
data=$scratch/home/data/Vidferry
env QT_QPA_PLATFORM=offscreen HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" \
  XDG_RUNTIME_DIR="$scratch/run" "$root/usr/bin/vidferry" &
pid=$!
for _ in $(seq 1 600); do
  [ -d "$data/Temp" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
[ -d "$data/Temp" ] || { kill -KILL "$pid" 2>/dev/null || true; fail "the unpacked program did not start"; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the unpacked program ended with $status"
[ -f "$data/options.dat" ] || fail "the unpacked program saved no settings"
# Installed, results go where people look for them, not into the hidden data folder.
[ -d "$scratch/home/Videos/Vidferry" ] || fail "no ~/Videos/Vidferry for the results"
[ ! -e "$data/Download" ] || fail "the unpacked program made a Download folder in its data folder"
rm -rf "$scratch"
echo "package ok: $(basename "$deb")"
