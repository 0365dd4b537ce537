#!/usr/bin/env bash
# The Windows setup, end to end under Wine, in a Wine prefix of its own that
# is made afresh: an install through the setup's pages, the install record
# and the installed files, the program started by the finish page (and again
# from its Start-menu entry), and a silent uninstall that gives the user's desktop back and keeps the user's data.
# Also checks that the help file holds every topic the program opens.
#   tests/windows/installer/setup_test.sh SETUP.EXE
# Needs DISPLAY (an X server for Wine). Prints one line per check and a
# closing "N passed, N failed" line; exits non-zero when a check failed.
set -uo pipefail
setup=$(realpath "$1")
cd "$(dirname "$0")/../../.."
root=$PWD

export WINEPREFIX="$root/build/wineprefix-setup" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$root/scripts/lib/checks.sh"
# The process ids of this prefix's Wine processes whose command line matches
# an extended regular expression: only what this test started, never another
# Wine prefix's processes on the same machine.
prefix_processes() {
    local proc
    for proc in /proc/[0-9]*; do
        { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        { tr '\0' ' ' <"$proc/cmdline"; } 2>/dev/null | grep -qiE "$1" && basename "$proc"
    done
    return 0
}
finish() {
    wineserver -k 2>/dev/null
    echo "installer: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

drive=$WINEPREFIX/drive_c
program_folder="$drive/Program Files/Lumaterra"
start_menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Lumaterra"
user_data="$drive/users/$(whoami)/AppData/Roaming/Novalith/Lumaterra"

# --- the help file ------------------------------------------------------
chm=$root/build/package/help/Lumaterra.chm
chm_pages=$(chmls -n list "$chm" 2>/dev/null | tr -d '\r' | sed -n 's#^/\([^/#$]*\.htm\)$#\1#p' | sort -u)
help_topics_present() {
    local topic topics missing=0
    topics=$(grep -rhoE '"[A-Za-z]+\.htm"' windows/core windows/ui windows/desktop windows/resources | tr -d '"' | sort -u)
    [ -n "$topics" ] || { echo "     no help topics found in the program's sources"; return 1; }
    for topic in $topics; do
        grep -qx "$topic" <<<"$chm_pages" || { echo "     missing help topic $topic"; missing=1; }
    done
    return $missing
}
help_pages_compiled() {
    local page missing=0
    for page in $(sed -n '/^\[FILES\]/,$p' windows/help/Lumaterra.hhp | grep -E '\.htm$'); do
        grep -qx "$page" <<<"$chm_pages" || { echo "     $page not in the help file"; missing=1; }
    done
    return $missing
}
check "every help topic the program opens is in Lumaterra.chm" help_topics_present
check "every help page is compiled into Lumaterra.chm" help_pages_compiled

# --- a fresh prefix with the user's own wallpaper and screen saver ---------
wineserver -k 2>/dev/null
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
user_wallpaper='C:\users\Public\Pictures\Mine.bmp'
wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /d "$user_wallpaper" /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveTimeOut /d 300 /f >/dev/null 2>&1

# --- the install, page after page as a user goes through it -----------------
# The finish page's "Start Lumaterra now" stays ticked: the program starts
# from there and shows its main dialog, as a start from the Start menu does.
check "the setup goes through its pages to the end" \
    wine "$root/build/windows/lumaterra_setup_pages.exe" "$(winepath -w "$setup" 2>/dev/null)"

# The install record: 544 raw bytes, folder mode 0, the chosen folder.
record_hex=$(wine reg query 'HKLM\Software\Novalith' /v Lumaterra 2>/dev/null | tr -d '\r' |
    sed -n 's/.*REG_BINARY *\([0-9A-Fa-f]*\).*/\1/p')
install_record_laid_out() {
    [ ${#record_hex} -eq 1088 ] || { echo "     record of ${#record_hex} hex digits"; return 1; }
    local folder_mode=${record_hex:32:4} per_user=${record_hex:36:4}
    local program_hex=${record_hex:40:520}
    local expected_hex
    expected_hex=$(printf '%s' 'C:\Program Files\Lumaterra' | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
    [ "$folder_mode" = 0000 ] && [ "$per_user" = 0000 ] &&
        [ "${program_hex:0:${#expected_hex}}" = "$expected_hex" ] &&
        [ "${program_hex:${#expected_hex}:2}" = 00 ]
}
check "the install record is 544 bytes naming the program folder" install_record_laid_out

installed_files_present() {
    local file missing=0
    for file in Lumaterra.exe Lumaterra.chm Uninstall.exe Cities.txt Cities.dat Countries.txt \
        Clouds1.int Clouds2.int; do
        [ -f "$program_folder/$file" ] || { echo "     missing $file"; missing=1; }
    done
    # The program, started by the finish page, may have unpacked a map
    # already: "NAME.map", or "Urban-WIDTH.map" for the city maps.
    local map unpacked
    for map in "Photographic (10 km)" "Photographic (20 km)" Urban "Urban (20 km)"; do
        case "$map" in Urban*) unpacked=("$program_folder"/Urban-*.map) ;; *) unpacked=("$program_folder/$map.map") ;; esac
        [ -f "$program_folder/$map.lmd" ] || [ -f "${unpacked[0]}" ] || { echo "     missing $map.lmd"; missing=1; }
    done
    [ -f "$drive/windows/Lumaterra.scr" ] || { echo "     missing Lumaterra.scr"; missing=1; }
    for file in Lumaterra.lnk "Lumaterra Help.lnk" "Uninstall Lumaterra.lnk"; do
        [ -f "$start_menu/$file" ] || { echo "     missing Start-menu entry $file"; missing=1; }
    done
    return $missing
}
check "the program folder, the screen saver and the Start-menu entries are in place" installed_files_present
uninstall_registered() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaterra' /v UninstallString \
        2>/dev/null | grep -q 'Uninstall.exe'
}
check "the uninstaller is registered with Windows" uninstall_registered

# --- the program, started by the setup's finish page -----------------------
maps_unpacked() { [ -f "$program_folder/Photographic (10 km).map" ] && [ ! -f "$program_folder/Photographic (10 km).lmd" ]; }
check "the program unpacks the installed maps" wait_for 180 maps_unpacked
wallpaper_rendered() { [ -f "$user_data/Lumaterra.bmp" ]; }
check "the program renders its wallpaper into the user's data folder" wait_for 120 wallpaper_rendered
wallpaper_is_ours() {
    wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null | tr -d '\r' | grep -qi 'Lumaterra\.bmp'
}
check "our picture is the wallpaper" wait_for 30 wallpaper_is_ours
main_dialog_shown() { wine "$root/build/windows/lumaterra_setup_pages.exe" --dialog-shown >/dev/null 2>&1; }
check "started by the setup, the program shows its main dialog" wait_for 60 main_dialog_shown
# A start from the Start-menu entry while it runs ends at once and leaves the
# dialog shown.
wine start /wait 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Lumaterra\Lumaterra.lnk' >/dev/null 2>&1
check "a start from the Start-menu entry finds the running program" main_dialog_shown
# F1 in the main dialog opens the installed help file in the viewer Windows
# has for it (Wine's hh.exe).
help_viewer_open() { [ -n "$(prefix_processes 'hh\.exe.*\.chm')" ]; }  # the viewer gets the short path form
press_f1() { wine "$root/build/windows/lumaterra_press_f1.exe" >/dev/null 2>&1 && wait_for 20 help_viewer_open; }
check "F1 in the main dialog opens Lumaterra.chm in the help viewer" press_f1
wine taskkill /f /im hh.exe >/dev/null 2>&1

# --- silent uninstall --------------------------------------------------------
wine "$program_folder/Uninstall.exe" /S >/dev/null 2>&1
# The uninstaller runs on from a copy of itself: wait for its work to be done.
program_removed() { [ ! -e "$program_folder" ]; }
check "the uninstaller removes the program folder, working maps included" wait_for 60 program_removed
program_ended() { [ -z "$(prefix_processes 'Lumaterra\.exe')" ]; }
check "the running program was ended" wait_for 20 program_ended
user_wallpaper_back() {
    wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null | tr -d '\r' | grep -qiF "$user_wallpaper"
}
check "the user's own wallpaper is back" user_wallpaper_back
setup_traces_gone() {
    local left=0
    [ ! -e "$drive/windows/Lumaterra.scr" ] || { echo "     Lumaterra.scr left"; left=1; }
    [ ! -e "$start_menu" ] || { echo "     Start-menu folder left"; left=1; }
    ! wine reg query 'HKLM\Software\Novalith' /v Lumaterra >/dev/null 2>&1 || { echo "     install record left"; left=1; }
    ! wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumaterra' >/dev/null 2>&1 ||
        { echo "     uninstall entry left"; left=1; }
    return $left
}
check "nothing that setup put in place is left" setup_traces_gone
user_data_kept() { [ -f "$user_data/Options0.dcf" ] || [ -f "$user_data/Lumaterra.bmp" ]; }
check "the user's data folder is kept" user_data_kept

finish
