#!/usr/bin/env bash
# Writes the man page lumaterra(1) from the program's own help: the list of
# commands of "lumaterra --help" and each command's "--help", with a few
# fixed sections around them (files, environment, see also).
#   linux/package/make-manpage.sh LUMATERRA DATE OUT-FILE
# DATE is the page's date (the package's changelog date, YYYY-MM-DD).
# The help texts are made for a terminal: usage lines with aligned options,
# and paragraphs broken at 80 columns. Here each usage form becomes a
# hanging paragraph that wraps between option groups, never inside one, the
# text between becomes filled paragraphs, and "word: ..." items with
# indented continuations (lumaterra clouds --help) become tagged paragraphs.
set -euo pipefail
lumaterra=$1 date=$2 out=$3

version=$("$lumaterra" --version | sed -n 's/^lumaterra //p')
commands=$("$lumaterra" --help | sed -n 's/^  \([a-z]\+\) \+[a-z].*/\1/p')
[ -n "$version" ] && [ -n "$commands" ] || { echo "make-manpage: no version or command list from $lumaterra" >&2; exit 1; }

# Roff from one command's help on standard input.
help_to_roff() {
    awk '
    # Backslashes kept, option dashes as minus signs, no line read as a request.
    function escape(text,    out, i, c, prev) {
        gsub(/\\/, "\\e", text)
        out = ""; prev = " "
        for (i = 1; i <= length(text); i++) {
            c = substr(text, i, 1)
            if (c == "-" && index(" ([|,=/-", prev) > 0) out = out "\\-"
            else out = out c
            prev = c
        }
        return out
    }
    function line(text) { if (text ~ /^[.\047]/) text = "\\&" text; print text }
    # A usage form: the command in bold, each [...] group unbreakable.
    function form(text,    out, i, c, depth) {
        text = escape(text)
        out = ""; depth = 0
        for (i = 1; i <= length(text); i++) {
            c = substr(text, i, 1)
            if (c == "[" && depth == 0) out = out "\\%"  # nor broken at a dash inside
            if (c == "[") depth++
            if (c == "]") depth--
            out = out ((c == " " && depth > 0) ? "\\ " : c)
        }
        if (match(out, /^lumaterra [a-z-]+/)) out = "\\fB" substr(out, 1, RLENGTH) "\\fR" substr(out, RLENGTH + 1)
        print ".HP 4"
        line(out)
    }
    function flush() { if (pending != "") form(pending); pending = "" }
    BEGIN { state = "usage"; pending = "" }
    {
        text = $0
        sub(/^ +/, "", text)
        if ($0 ~ /^usage: /) { sub(/^usage: /, "", text); pending = text; state = "usage"; next }
        if ($0 ~ /^ +lumaterra /) { flush(); pending = text; state = "usage"; next }
        if ($0 ~ /^ / && state == "usage" && text ~ /^\(/) { flush(); print ".HP 4"; line(escape(text)); next }
        if ($0 ~ /^ / && state == "usage") { pending = pending " " text; next }
        if ($0 ~ /^ / && state != "usage") { line(escape(text)); next }
        flush()
        if (match($0, /^[a-z-]+: /)) {
            print ".TP"
            line("\\fB" escape(substr($0, 1, RLENGTH - 2)) "\\fR")
            line(escape(substr($0, RLENGTH + 1)))
            state = "item"
            next
        }
        # A line that opens with an option after a finished sentence starts a paragraph.
        if (state != "text" || ($0 ~ /^--/ && last ~ /\.$/)) print ".PP"
        state = "text"
        line(escape($0))
        last = $0
    }
    END { flush() }'
}

{
    echo ".\\\" The man page of lumaterra, made by linux/package/make-manpage.sh from the program's help."
    echo ".TH LUMATERRA 1 \"$date\" \"lumaterra $version\" \"User Commands\""
    cat <<'ROFF'
.\" Left-aligned and without hyphenation: option names and fields stay whole.
.ad l
.nh
.SH NAME
lumaterra \- paint the Earth as the Sun lights it now, as a picture or the desktop wallpaper
.SH SYNOPSIS
.B lumaterra
.I command
.RI [ options ]
.br
.B lumaterra
.I command
.B \-\-help
.br
.B lumaterra
.B \-\-version
.SH DESCRIPTION
.B lumaterra
paints the Earth as the Sun lights it at a moment: day and night with a soft twilight band,
city lights, clouds, atmosphere, stars and city labels with their local time, as a flat map or
a globe.
It renders such pictures, makes the picture of the saved wallpaper view the desktop wallpaper,
and keeps it current as a daemon of the user's session.
The settings window
.BR lumaterra\-settings (1)
edits the same saved views.
.PP
Each command prints its own help with
.BR \-\-help .
Without
.B \-\-program\-folder
the program finds its maps, city files and cloud data through the install record beside it;
without
.B \-\-data\-folder
it keeps the user's settings and pictures in the user's data folder (see FILES).
.SH COMMANDS
ROFF
    for command in $commands; do
        echo ".SS \"lumaterra $command\""
        "$lumaterra" "$command" --help | help_to_roff
    done
    cat <<'ROFF'
.SH FILES
.TP
.I /usr/share/lumaterra
The program folder: the working maps (*.map, their thumbnails *.min), the city files
Cities.txt, Cities.dat and Countries.txt with Cities\-NOTICE.txt, the installed cloud data
Clouds1.int and Clouds2.int, and Lumaterra.rec, the install record that names this folder.
.TP
.I ~/.local/share/Novalith/Lumaterra
Each user's data folder ($XDG_DATA_HOME/Novalith/Lumaterra): the saved views Options0.dcf
(the wallpaper) and Options1.dcf (the screen saver and lock screen), Preferences.dcf,
DynPrefs.dcf, presets (*.lmp), cloud maps, the pictures, and BackupWallpaper.txt, the
desktop's own wallpaper settings from before Lumaterra's first picture.
Removing the package leaves it.
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
The folder that holds the user's data folder (~/.local/share when unset).
.TP
.B XDG_CURRENT_DESKTOP\fR, \fBSWAYSOCK\fR, \fBDISPLAY
Tell the desktop whose wallpaper is set, unless \-\-desktop names it.
.TP
.B SSL_CERT_FILE\fR, \fBSSL_CERT_DIR
Another file or folder of trusted certificates for the https:// cloud downloads.
.SH SEE ALSO
.BR lumaterra\-settings (1)
ROFF
} >"$out"
