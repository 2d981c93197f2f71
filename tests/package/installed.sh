#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a
# clean folder as dpkg would install it, and runs the set-up tool from there:
# what a user installing the package gets must work without the source tree
# or the build folder.
set -euo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "dpkg-deb missing: skipped"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quellora-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" -G DEB >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/out/quellora_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no quellora_<version>_amd64.deb in $(ls "$work/out")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6sql6-psql libsodium; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/quellora usr/bin/quellora-cli usr/share/applications/quellora.desktop \
         usr/share/icons/hicolor/scalable/apps/quellora.svg usr/share/man/man1/quellora-cli.1.gz; do
  [ -f "$root/$f" ] || fail "$f is not in the package"
done
grep -qx 'Exec=quellora' "$root/usr/share/applications/quellora.desktop" || fail "desktop entry runs no quellora"
grep -qx 'Icon=quellora' "$root/usr/share/applications/quellora.desktop" || fail "desktop entry has no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/quellora.desktop" || fail "desktop entry"
fi
gzip -dc "$root/usr/share/man/man1/quellora-cli.1.gz" | grep -q '^\.TH QUELLORA-CLI 1' || fail "manual page"

# As a user on a fresh machine: no build folder, no desktop session.
cd "$work"
env -i PATH=/usr/bin:/bin HOME="$work" LANG=C.UTF-8 \
  "$root/usr/bin/quellora-cli" init "$work/firm" --demo >"$work/out.txt" 2>"$work/err.txt" \
  || { cat "$work/out.txt" "$work/err.txt" >&2; fail "quellora-cli init --demo"; }
[ -s "$work/firm/tarv.mdb" ] && [ -s "$work/firm/tarvreps.mdb" ] || fail "no stores in $work/firm"
[ ! -s "$work/err.txt" ] || { cat "$work/err.txt" >&2; fail "init printed on standard error"; }
grep -q "Created the data folder" "$work/out.txt" || fail "$(cat "$work/out.txt")"
echo "installed and ran $(basename "$deb")"
