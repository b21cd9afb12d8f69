#!/usr/bin/env bash
# Builds the Debian package from this build folder and checks what it holds: the two programs,
# the desktop entry (valid, when desktop-file-validate is here), the icons and the manual pages,
# and that the packaged command line runs. Exit 77 (skipped) where the Debian tools are missing.
#   check-package.sh BUILD_DIR CPACK
set -euo pipefail
build=$1
cpack=$2
command -v dpkg-deb >/dev/null || { echo "dpkg-deb missing: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/skyvane_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" >"$work/contents"
dpkg-deb -x "$deb" "$work/root"

fail=0
need() {
  if [ -e "$work/root/$1" ]; then echo "ok: $1"; else echo "MISSING: $1"; fail=1; fi
}
need usr/bin/skyvane
need usr/bin/skyvane-cli
need usr/share/applications/skyvane.desktop
need usr/share/icons/hicolor/scalable/apps/skyvane.svg
need usr/share/icons/hicolor/64x64/apps/skyvane.png
need usr/share/man/man1/skyvane.1.gz
need usr/share/man/man1/skyvane-cli.1.gz
need usr/share/skyvane/propellers/SOURCES.md
need usr/share/skyvane/propellers/apce_10x7_geom.txt
need usr/share/skyvane/propellers/apce_10x7_pg0812_4007.txt
need usr/share/skyvane/propellers/gwsdd_10x6_geom.txt
need usr/share/skyvane/propellers/gwsdd_10x6_static_jb0712.txt

desktop=$work/root/usr/share/applications/skyvane.desktop
grep -qx 'Exec=skyvane' "$desktop" || { echo "desktop entry does not start skyvane"; fail=1; }
grep -qx 'Icon=skyvane' "$desktop" || { echo "desktop entry has no icon"; fail=1; }
grep -qx 'Categories=Science;Engineering;' "$desktop" || { echo "desktop categories"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail=1
fi
[ "$(head -c 8 "$work/root/usr/share/icons/hicolor/64x64/apps/skyvane.png" | od -An -tx1 | tr -d ' ')" = \
  89504e470d0a1a0a ] || { echo "icon is not a PNG"; fail=1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for lib in libqt6widgets6 libqt6printsupport6; do
  case "$depends" in *"$lib"*) ;; *) echo "depends lacks $lib"; fail=1 ;; esac
done

# The packaged programs run (the window program only as far as its usage text).
"$work/root/usr/bin/skyvane-cli" prop --json | grep -q '"thrust_n"' || { echo "skyvane-cli does not run"; fail=1; }
"$work/root/usr/bin/skyvane" --help >"$work/help" || fail=1
grep -q 'grab-windows' "$work/help" || { echo "skyvane does not run"; fail=1; }
# The installed program finds the examples where the package put them.
grep -qxF "The propeller library's examples: $work/root/usr/share/skyvane/propellers" "$work/help" ||
  { echo "skyvane looks for its examples elsewhere:"; cat "$work/help"; fail=1; }
zcat "$work/root/usr/share/man/man1/skyvane-cli.1.gz" | grep -q '^\.SS compare' || { echo "manual page lacks compare"; fail=1; }
exit $fail
