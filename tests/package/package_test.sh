#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build tree, unpacks it into a temporary
# folder (nothing is installed on the machine) and checks that the desktop
# finds everything where it looks: program, menu entry, icons, file type,
# metadata, manual pages, help and examples.
#
#   tests/package/package_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=$1 source=$2 id=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The build's own files, packaged as scripts/package packages them.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$(find "$work/out" -maxdepth 1 -name '*.deb')
[ "$(wc -l <<<"$deb")" = 1 ] || { echo "FAIL: not one package: $deb" >&2; exit 1; }
root=$work/root
dpkg-deb -x "$deb" "$root"

# Control fields; the library dependencies come from dpkg-shlibdeps.
[ "$(dpkg-deb -f "$deb" Package)" = zeichnix ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in 'libc6 (>=' libqt6widgets6 libqt6printsupport6 libpng16-16; do
  grep -qF "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Nothing outside /usr/bin, /usr/share and the print module's folder.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
modules=usr/$libdir/zeichnix
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' |
  grep -vE "^\./(usr/(bin|share)(/.*)?|usr/?|$modules(/.*)?|(usr/$libdir|usr/lib)/?)?\$" || true)
[ -z "$outside" ] || fail "files outside /usr/bin, /usr/share and /$modules: $outside"

share=$root/usr/share
mime_file=$share/mime/packages/$id.xml
expected=(
  usr/bin/zeichnix usr/bin/zeichnix-run "$modules/zeichnix-print.so"
  "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/mime/packages/$id.xml" "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/zeichnix.1.gz usr/share/man/man1/zeichnix-run.1.gz
  usr/share/doc/zeichnix/copyright
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
# Help and examples come with the project once it has them.
for folder in help examples; do
  if [ -d "$source/$folder" ]; then
    while IFS= read -r file; do
      expected+=("usr/share/zeichnix/$folder/${file#"$source/$folder/"}")
    done < <(find "$source/$folder" -type f)
  fi
done
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "missing $file"
done
for exe in zeichnix zeichnix-run; do
  [ -x "$root/usr/bin/$exe" ] || fail "$exe is not executable"
done
for size in 16 22 24 32 48 64 128 256; do
  file "$share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "icon of ${size}x$size"
done

# The print module loads with all its symbols, and the window looks for it
# where the package puts it, seen from the executable's folder.
module=$root/$modules/zeichnix-print.so
if ldd -r "$module" 2>&1 | grep -E 'undefined symbol|not found'; then fail "the print module does not load"; fi
nm -D --defined-only "$module" | grep -qw zeichnix_print_module || fail "the print module has no entry"
from_bin=$(realpath -m --relative-to="$root/usr/bin" "$root/$modules")
strings -el "$root/usr/bin/zeichnix" | grep -qxF "$from_bin" ||
  fail "zeichnix does not look for its print module in $from_bin"

# The window looks for its help and examples where the package puts them,
# seen from the executable's folder too, so any install prefix finds them.
data_from_bin=$(realpath -m --relative-to="$root/usr/bin" "$root/usr/share/zeichnix")
for folder in help examples; do
  strings -el "$root/usr/bin/zeichnix" | grep -qxF "$data_from_bin/$folder" ||
    fail "zeichnix does not look for its $folder in $data_from_bin/$folder"
done

# The unpacked batch runner works, without Qt.
[ "$("$root/usr/bin/zeichnix-run" --version | head -n 1)" = "zeichnix-run $version" ] ||
  fail "zeichnix-run --version"

# The licence: Debian's copyright file, the metadata, no made-up address.
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/zeichnix/copyright" ||
  fail "no copyright file with the licence"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$share/metainfo/$id.metainfo.xml" ||
  fail "metainfo names no project licence"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if grep -q 'example\.' <<<"$maintainer"; then fail "made-up Maintainer: $maintainer"; fi
if readelf -d "$root/usr/bin/zeichnix-run" | grep NEEDED | grep -qi qt; then
  fail "zeichnix-run needs Qt: $(readelf -d "$root/usr/bin/zeichnix-run" | grep NEEDED)"
fi
# Linked statically unless the build asked for a dynamic zeichnix-run.
if grep -q '^ZEICHNIX_STATIC_RUN:BOOL=ON' "$build/CMakeCache.txt" &&
  readelf -d "$root/usr/bin/zeichnix-run" 2>/dev/null | grep -q NEEDED; then
  fail "zeichnix-run loads shared libraries: $(readelf -d "$root/usr/bin/zeichnix-run" | grep NEEDED)"
fi
printf 'we\nkr 50\n' | "$root/usr/bin/zeichnix-run" --direct --png "$work/circle.png" >/dev/null ||
  fail "zeichnix-run draws no circle"
file "$work/circle.png" | grep -q 'PNG image data, 851 x 601' || fail "zeichnix-run writes no picture"

# The menu entry, the metadata and the file type are valid and agree.
desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec | cut -d' ' -f1)" = zeichnix ] || fail "Exec=$(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon)"
mime=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime_file")
[ "$(entry MimeType)" = "$mime;" ] || fail "MimeType=$(entry MimeType), the file type is $mime"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata launches no $id.desktop"
grep -q "<mediatype>$mime</mediatype>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metadata names no $mime"
# A .prg file is of that type, once the desktop's file-type database is built.
cp -r "$share/mime" "$work/mime"
update-mime-database "$work/mime" || fail "update-mime-database"
grep -q ":$mime:\*\.prg$" "$work/mime/globs2" || fail "*.prg is not $mime"

# The manual pages format without warnings.
for page in zeichnix zeichnix-run; do
  warnings=$(zcat "$share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

if ((failures)); then
  echo "$failures failures" >&2
  exit 1
fi
echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | wc -l) entries, all in place"
