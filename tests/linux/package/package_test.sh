#!/usr/bin/env bash
# The Debian package, end to end: lintian over it, then an install into a
# fresh root, the installed programs run from there as a user would, and a
# removal and purge that leave nothing behind but the user's settings.
#   tests/linux/package/package_test.sh [LUMATERRA.DEB]
# Without an argument it builds the package first (linux/package/build-deb.sh,
# which needs the native build and scripts/fetch-data).
#
# The fresh root is the machine itself seen through a copy-on-write layer:
# in a private mount namespace, an overlay with this machine's / as its read-
# only lower layer and an empty tmpfs as its upper layer, entered with chroot.
# dpkg there works on the machine's own package database, so the package's
# Depends are checked against really installed packages, its maintainer
# triggers (icon cache, desktop database, man-db) run, and the programs load
# the machine's own libraries from the paths the package gives them
# (/usr/bin, /usr/share/lumaterra); yet every write lands in the tmpfs, which
# vanishes with the namespace: the machine's own / is never touched. What the
# removal leaves is read straight off the upper layer.
# Needs root (mount namespaces); prints one line per check and a closing
# "package: N passed, N failed" line; exits non-zero when a check failed.
set -uo pipefail
if [ "${1:-}" != --in-namespace ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "FAIL the package test needs root: it installs into an overlay of / in a private mount namespace"
        echo "package: 0 passed, 1 failed"
        exit 1
    fi
    # A root that is no mount of its own (a chroot) cannot be made private:
    # then only the test's own mounts are (below).
    propagation=private
    unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
    exec unshare --mount --propagation "$propagation" "$0" --in-namespace "$@"
fi
shift
cd "$(dirname "$0")/../../.." || exit 1
repo=$PWD

source "$repo/scripts/lib/checks.sh"

if [ $# -eq 0 ]; then
    linux/package/build-deb.sh build/package-deb || { echo "package: 0 passed, 1 failed"; exit 1; }
    set -- build/package-deb/lumaterra_*.deb
fi
deb=$(realpath "$1")
version=$(dpkg-deb -f "$deb" Version)
results=$repo/build/package-test  # for a person to look at: lintian's tags, the window's screenshot
rm -rf "$results"
mkdir -p "$results"

work=$(mktemp -d /tmp/lumaterra-package-test.XXXXXX)
root=$work/root
private_display_pid=
# The processes running inside the test's root (the window, its session bus
# and what that bus started), found by their root folder.
root_processes() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && basename "$proc"
    done
    return 0
}
end_root_processes() {
    local pids
    pids=$(root_processes)
    [ -z "$pids" ] || kill $pids 2>/dev/null
    wait_for 10 test -z "$(root_processes)"
}
finish() {
    end_root_processes
    [ -z "$private_display_pid" ] || kill "$private_display_pid" 2>/dev/null
    wait 2>/dev/null
    umount -R "$work" 2>/dev/null || umount -lR "$work" 2>/dev/null
    rmdir "$work" 2>/dev/null
    echo "package: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
trap finish EXIT

# --- the package as built --------------------------------------------------
lintian_clean() {
    lintian --display-level '>=warning' "$deb" 2>&1 | grep -v 'running with root privileges' >"$results/lintian.txt"
    sed 's/^/     /' "$results/lintian.txt"
    ! grep -q '^E: ' "$results/lintian.txt"
}
check "lintian finds no errors (warnings listed above)" lintian_clean
dependencies_from_the_archive() {
    local name bad=0
    for name in $(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/:any//' | tr -d ' '); do
        apt-cache show "$name" >/dev/null 2>&1 || { echo "     $name is no package of the configured archive"; bad=1; }
    done
    return $bad
}
check "every dependency is a package of Debian's archive" dependencies_from_the_archive

# --- a fresh root: the machine under a copy-on-write layer -------------------
mount -t tmpfs -o size=2g,mode=0755 lumaterra-package-test "$work"
mount --make-rprivate "$work"  # nothing mounted below it is seen outside the test
mkdir -p "$work/upper" "$work/overlay-work" "$root"
make_root() {
    mount -t overlay overlay -o "lowerdir=/,upperdir=$work/upper,workdir=$work/overlay-work" "$root" &&
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" && mount -t sysfs sysfs "$root/sys" &&
        mount -t tmpfs tmpfs "$root/tmp"
}
check "a fresh root is made (an overlay of / in a private mount namespace)" make_root
mountpoint -q "$root/tmp" || exit  # nothing below can run without it
cp "$deb" "$root/tmp/lumaterra.deb"
# The user: nobody, with a home of its own in the root.
home=/home/lumaterra-test
mkdir -p "$root$home"
chown nobody:nogroup "$root$home"
in_root() { chroot "$root" "$@"; }
# dpkg in the root reads the machine's package database, through the lower
# layer: not while another build's setup changes it with apt-get (the lock
# that scripts/setup takes).
source "$repo/scripts/lib/setup_lock.sh"
setup_lock=$(setup_lock_file)
dpkg_in_root() { flock "$setup_lock" chroot "$root" env DEBIAN_FRONTEND=noninteractive dpkg "$@"; }
as_user() {
    chroot --userspec=nobody:nogroup "$root" env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$@"
}

installed() {
    dpkg_in_root -i /tmp/lumaterra.deb >"$results/dpkg-install.log" 2>&1 ||
        { sed 's/^/     /' "$results/dpkg-install.log"; return 1; }
    [ "$(in_root dpkg-query -W -f '${Status}' lumaterra)" = "install ok installed" ]
}
check "dpkg installs it there, its dependencies met by the machine's packages" installed

# Every file and link of the package, as dpkg-deb lists it (./usr/bin/lumaterra → /usr/bin/lumaterra).
mapfile -t package_files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's#^\./#/#; /[^/]$/p')
files_in_place() {
    local file missing=0 size
    for file in "${package_files[@]}"; do
        [ -e "$root$file" ] || { echo "     missing $file"; missing=1; }
    done
    for file in /usr/bin/lumaterra /usr/bin/lumaterra-settings /usr/share/lumaterra/Lumaterra.rec \
        "/usr/share/lumaterra/Photographic (10 km).map" /usr/share/lumaterra/Urban-4320.map \
        /usr/share/lumaterra/Cities.txt /usr/share/lumaterra/Clouds1.int \
        /usr/share/applications/org.lumaterra.Settings.desktop \
        /usr/share/metainfo/org.lumaterra.Settings.metainfo.xml \
        /usr/share/man/man1/lumaterra.1.gz /usr/share/man/man1/lumaterra-settings.1.gz \
        /usr/share/doc/lumaterra/copyright /usr/share/doc/lumaterra/changelog.gz; do
        [ -f "$root$file" ] || { echo "     missing $file"; missing=1; }
    done
    for size in 16 24 32 48 64 128 256; do
        file=/usr/share/icons/hicolor/${size}x$size/apps/org.lumaterra.Settings.png
        [ "$(identify -format '%m %wx%h' "$root$file" 2>/dev/null)" = "PNG ${size}x$size" ] ||
            { echo "     $file is not a ${size}x$size PNG"; missing=1; }
        # A round globe: the corners are transparent, the middle is not.
        [ "$(convert "$root$file" -format '%[fx:p[0,0].a] %[fx:p[w/2,h/2].a]' info: 2>/dev/null)" = "0 1" ] ||
            { echo "     $file is no globe on a transparent ground"; missing=1; }
    done
    if compgen -G "$root/usr/share/lumaterra/*.lmd" >/dev/null; then
        echo "     map containers left packed in the program folder"
        missing=1
    fi
    return $missing
}
check "the programs, the program folder, the entry, its icons and the documents are in place" files_in_place
record_names_the_folder() {
    local record=$root/usr/share/lumaterra/Lumaterra.rec folder
    [ "$(stat -c %s "$record")" = 544 ] || { echo "     the record is $(stat -c %s "$record") bytes"; return 1; }
    folder=$(dd if="$record" bs=1 skip=20 count=260 status=none | tr -d '\0')
    [ "$folder" = /usr/share/lumaterra ] || { echo "     the record names $folder"; return 1; }
}
check "the install record names /usr/share/lumaterra" record_names_the_folder
entry_valid() {
    local entry=/usr/share/applications/org.lumaterra.Settings.desktop
    in_root desktop-file-validate "$entry" &&
        grep -qx 'Name=Lumaterra' "$root$entry" && grep -qx 'Exec=lumaterra-settings' "$root$entry" &&
        grep -qx 'Icon=org.lumaterra.Settings' "$root$entry" &&
        in_root appstreamcli validate --no-net /usr/share/metainfo/org.lumaterra.Settings.metainfo.xml >/dev/null
}
check "the app-grid entry \"Lumaterra\" starts lumaterra-settings, and the AppStream metadata is valid" entry_valid
man_page_readable() {
    local page warnings command missing=0
    page=$(in_root env MANWIDTH=80 LANG=C.UTF-8 man -P cat lumaterra 2>"$work/man-warnings") || return 1
    in_root env LANG=C.UTF-8 man --warnings -l /usr/share/man/man1/lumaterra.1.gz >/dev/null 2>>"$work/man-warnings"
    warnings=$(cat "$work/man-warnings")
    [ -z "$warnings" ] || { echo "     $warnings"; missing=1; }
    for command in $(as_user lumaterra --help | sed -n 's/^  \([a-z]\+\) \+[a-z].*/\1/p'); do
        grep -q "^   lumaterra $command\$" <<<"$page" || { echo "     no section on lumaterra $command"; missing=1; }
    done
    return $missing
}
check "man lumaterra shows a page with a section on every command, without groff warnings" man_page_readable

# --- the installed programs, run by a user ---------------------------------
check "lumaterra --version from PATH names the package's version" \
    test "$(as_user lumaterra --version)" = "lumaterra $version"
rendered_from_the_installed_folder() {
    local printed picture=$home/earth.png
    printed=$(as_user lumaterra render --time 2026-03-20T12:00:00Z --size 96x48 --output "$picture" 2>&1) ||
        { echo "     $printed"; return 1; }
    [ "$(identify -format '%m %wx%h' "$root$picture" 2>/dev/null)" = "PNG 96x48" ] || return 1
    # The lit Earth, not a placeholder of one colour.
    awk -v spread="$(convert "$root$picture" -format '%[fx:standard_deviation]' info:)" 'BEGIN { exit !(spread > 0.05) }'
}
check "lumaterra renders a picture from the installed program folder without folder options" \
    rendered_from_the_installed_folder
user_settings_saved() {
    as_user lumaterra settings --set updateMinutes=7 >/dev/null &&
        [ -f "$root$home/.local/share/Novalith/Lumaterra/Options0.dcf" ]
}
check "a user's change of the settings is saved in the user's data folder" user_settings_saved
check "lumaterra-settings --version names the package's version" \
    test "$(as_user lumaterra-settings --version)" = "lumaterra-settings $version"

# The settings window on a private X server, with a session bus of its own
# as on a desktop (no accessibility bus: it would outlive the window).
source scripts/lib/private_display.sh
window_mapped() { xwininfo -root -tree 2>/dev/null | grep -q '^ *0x[0-9a-f]* "Lumaterra": '; }
window_painted() {
    import -window root "$results/settings-window.png" 2>/dev/null &&
        [ "$(convert "$results/settings-window.png" -format %k info: 2>/dev/null || echo 0)" -gt 16 ]
}
window_starts() {
    start_private_display 1280x800 || return 1
    as_user DISPLAY="$DISPLAY" GDK_BACKEND=x11 GTK_A11Y=none dbus-run-session -- lumaterra-settings \
        >"$results/settings-window.log" 2>&1 &
    if ! wait_for 60 window_mapped; then
        sed 's/^/     /' "$results/settings-window.log"
        return 1
    fi
    # Mapped is not yet drawn: the screenshot is kept once the window shows
    # more than a few colours.
    if ! wait_for 60 window_painted; then
        echo "     the window stayed blank"
        return 1
    fi
    return 0
}
check "the settings window starts, maps a window titled \"Lumaterra\" and draws it" window_starts
# Closed before the removal, as a user would; its session bus ends with it.
end_root_processes
check "the window and its session bus end" test -z "$(root_processes)"

# --- removal and purge ------------------------------------------------------
removed() {
    dpkg_in_root -r lumaterra >"$results/dpkg-remove.log" 2>&1 || { sed 's/^/     /' "$results/dpkg-remove.log"; return 1; }
    local file left=0
    for file in "${package_files[@]}"; do
        [ ! -e "$root$file" ] && [ ! -L "$root$file" ] || { echo "     left $file"; left=1; }
    done
    for file in /usr/share/lumaterra /usr/share/doc/lumaterra; do
        [ ! -e "$root$file" ] || { echo "     left $file"; left=1; }
    done
    return $left
}
check "dpkg -r removes every file the package installed" removed
check "the user's settings stay" test -f "$root$home/.local/share/Novalith/Lumaterra/Options0.dcf"
purged() {
    dpkg_in_root -P lumaterra >>"$results/dpkg-remove.log" 2>&1 || return 1
    ! in_root dpkg-query -W -f '${Status}\n' lumaterra 2>/dev/null | grep -q installed
}
check "dpkg -P leaves no trace of it in the package database" purged

# Everything the install, the runs and the removal wrote is in the upper
# layer. Allowed there: dpkg's own records and log, the caches that the
# triggers rebuild (icon cache, desktop database, man-db's index), the
# folders on the way to them, and the user's home. A "whiteout" (a character
# device 0/0) would be a file of the machine that was deleted.
nothing_left_but_user_settings() {
    local path left=0
    while IFS= read -r -d '' path; do
        path=${path#"$work/upper"}
        case "$path" in
        /var/lib/dpkg/* | /var/log/* | /var/cache/man/* | /var/cache/debconf/* | /var/cache/ldconfig/*) continue ;;
        /usr/share/icons/hicolor/icon-theme.cache | /usr/share/applications/mimeinfo.cache) continue ;;
        /home | "$home" | "$home"/*) continue ;;
        esac
        if [ -c "$work/upper$path" ]; then
            echo "     $path of the machine was deleted"
            left=1
        elif [ -d "$work/upper$path" ] && [ -d "$path" ]; then
            continue  # a folder of the machine on the way to an allowed file
        else
            echo "     left $path"
            left=1
        fi
    done < <(find "$work/upper" -mindepth 1 -print0)
    return $left
}
check "nothing is left in the system but the user's settings" nothing_left_but_user_settings
