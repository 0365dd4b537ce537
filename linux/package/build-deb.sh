#!/usr/bin/env bash
# Builds the Debian package lumaterra_<version>_<architecture>.deb into
# OUT-FOLDER: the programs lumaterra and lumaterra-settings, the program
# folder with its install record (/usr/share/lumaterra, maps unpacked), the
# app-grid entry, its icon, the AppStream metadata, the man pages, the
# copyright and the changelog. The dependencies are what dpkg-shlibdeps finds
# the programs linked with, and the label fonts.
#   linux/package/build-deb.sh OUT-FOLDER
# Needs the program folder (scripts/fetch-data) first; scripts/package
# --deb-only runs both. The programs are built for the package in
# build/deb-build, as the native build but with Debian's hardening flags;
# the package is put together in build/deb, made afresh.
set -euo pipefail
[ $# -eq 1 ] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
out_folder=$(realpath -m "$1")
cd "$(dirname "$0")/../.."
root=$PWD
source_folder=linux/package
native=build/deb-build
program_data=build/data/program
fail() {
    echo "build-deb: $*" >&2
    exit 1
}
# Runs a step with its output in a log, shown when it fails.
step() {
    local what=$1
    shift
    "$@" >"$stage/step.log" 2>&1 || { cat "$stage/step.log" >&2; fail "$what failed (above)"; }
}

[ -f "$program_data/Cities.txt" ] || fail "no program folder in $program_data: run scripts/fetch-data first"

version=$(sed -nE 's/^#define LUMATERRA_VERSION_TEXT "([0-9.]+)"$/\1/p' base/version.h)
[ -n "$version" ] || fail "no version in base/version.h"
changelog_version=$(dpkg-parsechangelog -l "$source_folder/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "the latest entry of $source_folder/changelog is $changelog_version, base/version.h says $version: add an entry"
# The changelog's date is the package's: every file's time and the man pages' date.
epoch=$(dpkg-parsechangelog -l "$source_folder/changelog" -S Timestamp)
date=$(date -u -d "@$epoch" +%F)
architecture=$(dpkg --print-architecture)

stage=$root/build/deb
tree=$stage/debian/lumaterra  # the files as they land in /, where dpkg-shlibdeps looks
rm -rf "$stage"
mkdir -p "$tree/DEBIAN"

# The programs, with the flags Debian builds its packages with (stack
# protector, fortified calls, read-only relocations bound at start), on top
# of the native build's own (-O2 -g, link-time optimisation).
if [ ! -f "$native/build.ninja" ]; then
    (
        export DEB_BUILD_MAINT_OPTIONS=hardening=+all
        CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
            LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
            step "configuring $native" cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    )
fi
step "building the programs in $native" cmake --build "$native" --target lumaterra lumaterra-settings install_record

# The maps are unpacked once, here, as scripts/install does: the installed
# folder is only ever read. Then the install rules put the programs into
# usr/bin and the program folder with its install record, naming
# /usr/share/lumaterra, into usr/share/lumaterra.
step "unpacking the maps" "$native/lumaterra" extract --program-folder "$program_data" --data-folder "$stage/extract-data"
step "cmake --install" env DESTDIR="$tree" LUMATERRA_PROGRAM_DATA="$root/$program_data" \
    cmake --install "$native" --prefix /usr --strip
# As dh_strip leaves them: no compiler notes either.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$tree/usr/bin/"*

share=$tree/usr/share
install -D -m 0644 "$source_folder/org.lumaterra.Settings.desktop" "$share/applications/org.lumaterra.Settings.desktop"
mkdir -p "$share/metainfo"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "$source_folder/org.lumaterra.Settings.metainfo.xml.in" \
    >"$share/metainfo/org.lumaterra.Settings.metainfo.xml"
step "drawing the icons" "$source_folder/make-icons.sh" "$native/lumaterra" "$program_data" "$share/icons/hicolor"
mkdir -p "$share/man/man1" "$share/doc/lumaterra"
step "writing the man page" "$source_folder/make-manpage.sh" "$native/lumaterra" "$date" "$stage/lumaterra.1"
gzip -9n <"$stage/lumaterra.1" >"$share/man/man1/lumaterra.1.gz"
sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$date/" "$source_folder/lumaterra-settings.1" |
    gzip -9n >"$share/man/man1/lumaterra-settings.1.gz"
install -m 0644 "$source_folder/copyright" "$share/doc/lumaterra/copyright"
install -D -m 0644 "$source_folder/lintian-overrides" "$share/lintian/overrides/lumaterra"
gzip -9n <"$source_folder/changelog" >"$share/doc/lumaterra/changelog.gz"

# The dependencies: dpkg-shlibdeps reads debian/control of its working folder.
# A library the control file names for the programs' late loading may also be
# one shlibdeps found (with its version): the first mention of each stays.
only_first_of_each_dependency() {
    awk '/^Depends: / {
        n = split(substr($0, 10), items, ", "); line = "Depends: "; sep = ""
        for (i = 1; i <= n; i++) { name = items[i]; sub(/ .*/, "", name)
            if (!(name in seen)) { seen[name] = 1; line = line sep items[i]; sep = ", " } }
        print line; next } { print }'
}

printf 'Source: lumaterra\n\nPackage: lumaterra\nArchitecture: any\n' >"$stage/debian/control"
shlibs=$(cd "$stage" && dpkg-shlibdeps -O -edebian/lumaterra/usr/bin/lumaterra -edebian/lumaterra/usr/bin/lumaterra-settings 2>shlibdeps.log |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { cat "$stage/shlibdeps.log" >&2; fail "dpkg-shlibdeps found no dependencies"; }

installed_size=$(du -sk --apparent-size --exclude=DEBIAN "$tree" | cut -f1)
grep -v '^#' "$source_folder/control.in" | sed -e "s/@VERSION@/$version/" -e "s/@ARCHITECTURE@/$architecture/" \
    -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@SHLIBS_DEPENDS@/$shlibs/" |
    only_first_of_each_dependency >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"

# Owners root (dpkg-deb --root-owner-group), plain modes, the changelog's time.
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$tree/usr/bin/"*
find "$tree" -exec touch -h -d "@$epoch" {} +

deb=$out_folder/lumaterra_${version}_$architecture.deb
mkdir -p "$out_folder"
SOURCE_DATE_EPOCH=$epoch dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
echo "build-deb: $deb"
