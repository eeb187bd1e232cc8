#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into an empty folder and runs
# the unpacked tool there on a fresh home, checking that nothing under the source tree (which
# holds the build folder) is opened. Then the package's own checkers: lintian,
# desktop-file-validate and appstreamcli. Exits 77 (skipped) only when strace cannot trace.
set -euo pipefail
build=$1 source=$2
source=$(realpath "$source")

work=$(mktemp -d /tmp/ostrelog-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/ostrelog_*.deb)
echo "package: $(basename "$deb")"

fields=$(dpkg-deb -f "$deb" Package Version Section Depends)
echo "$fields"
grep -q '^Depends: .*hamradio-files' <<<"$fields" || { echo "hamradio-files not in Depends"; exit 1; }
grep -q '^Depends: .*libqt6widgets6' <<<"$fields" || { echo "shlibdeps gave no Qt dependency"; exit 1; }
# The sound libraries come in through the sound module alone.
for d in libqt6multimedia6 libasound2; do
  grep -q "^Depends: .*$d" <<<"$fields" || { echo "$d not in Depends"; exit 1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/ostrelog usr/bin/ostrelog-tool usr/lib/ostrelog/ostrelog-tool-full \
         usr/lib/ostrelog/ostrelog-hamlib.so usr/lib/ostrelog/ostrelog-audio.so \
         usr/share/ostrelog/Country.dat \
         usr/share/ostrelog/Maps/JN.gif usr/share/man/man1/ostrelog-tool.1.gz \
         usr/share/man/man1/ostrelog.1.gz usr/share/icons/hicolor/scalable/apps/ostrelog.svg \
         usr/share/icons/hicolor/48x48/apps/ostrelog.png usr/share/doc/ostrelog/copyright \
         usr/share/applications/io.github.ostrelog.Ostrelog.desktop \
         usr/share/metainfo/io.github.ostrelog.Ostrelog.metainfo.xml; do
  [[ -e $root/$f ]] || { echo "missing in the package: $f"; exit 1; }
done

# The program maps the sound libraries only when it opens the sound module, whose libraries
# all resolve and which offers its entry.
if objdump -p "$root/usr/bin/ostrelog" | grep -E 'NEEDED +lib(Qt6Multimedia|pulse|asound)'; then
  echo "the program links the sound libraries itself"; exit 1
fi
audio=$root/usr/lib/ostrelog/ostrelog-audio.so
if ldd "$audio" | grep 'not found'; then echo "the sound module lacks libraries"; exit 1; fi
nm -D --defined-only "$audio" | grep -qw ostrelog_audio_calls ||
  { echo "the sound module offers no entry"; exit 1; }

tool=$root/usr/bin/ostrelog-tool
version=$("$tool" --version)
echo "$version"
[[ $version =~ ^ostrelog-tool\ [0-9]+\.[0-9]+\.[0-9]+( \(git [0-9a-f]+\))?$ ]] ||
  { echo "unexpected --version line"; exit 1; }

# Every command of --help has its entry in the manual.
man=$(zcat "$root/usr/share/man/man1/ostrelog-tool.1.gz")
for c in $("$tool" --help | awk '/^  [a-z]/ { print $1 }'); do
  grep -qx ".B ${c//-/\\\\-}" <<<"$man" || { echo "the manual lacks $c"; exit 1; }
done

command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null ||
  { echo "strace cannot trace here"; exit 77; }
home=$work/home
trace=$work/trace
run() { strace -f -qq -e trace=%file -o "$trace.$1" "$tool" --home "$home" "${@:2}"; }
cd "$work"
run new new "$work/pkg.vhf" --call Q9ABC --locator JN75DS --bands "144 MHz" \
  --date-start 12.12.2026 --date-end 13.12.2026 >/dev/null
run add add "$work/pkg.vhf" --band "144 MHz" --mode SSB --call OK1KHL --rcvd-nr 1 --locator JO70FD \
  --date 2026-12-12 --time 12:00 --yes >/dev/null
country=$(run country country OK1KHL)
[[ $country == OK ]] || { echo "country of OK1KHL: '$country'"; exit 1; }
run edi edi-export "$work/pkg.vhf" --band "144 MHz" -o "$work/pkg.edi"
grep -q ';OK1KHL;' "$work/pkg.edi" || { echo "the EDI file lacks the QSO"; exit 1; }
grep -h "/usr/share/ostrelog/Country.dat" "$trace".country >/dev/null ||
  { echo "the country table was not read from the package"; exit 1; }
# A command the light tool hands to the full one, which finds the same data from its own place.
run stats stats "$work/pkg.vhf" --band "144 MHz" >"$work/stats.out"
grep -q '^OK' "$work/stats.out" || { echo "stats lacks the QSO's country"; exit 1; }
grep -h "execve(\"$root/usr/lib/ostrelog/ostrelog-tool-full\"" "$trace".stats >/dev/null ||
  { echo "the full tool was not run from the package"; exit 1; }
grep -h "/usr/share/ostrelog/Country.dat" "$trace".stats >/dev/null ||
  { echo "the full tool did not read the country table from the package"; exit 1; }
# Hamlib's models come through the package's own module.
run models rig-models >"$work/models.out"
grep -qx $'1\tHamlib\tDummy' "$work/models.out" || { echo "rig-models lacks Hamlib's models"; exit 1; }
grep -h "\"$root/usr/lib/ostrelog/ostrelog-hamlib.so\"" "$trace".models >/dev/null ||
  { echo "the Hamlib module was not loaded from the package"; exit 1; }
if grep -h -- "\"$source" "$trace".*; then
  echo "the unpacked tool opened files under the source tree"
  exit 1
fi

desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then echo "lintian reports errors"; exit 1; fi
echo "package checked"
