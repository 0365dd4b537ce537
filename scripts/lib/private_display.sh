# Sourced by the scripts that run programs with windows (the Windows ones
# under Wine, the Linux settings window): starts a
# private Xvfb on the first free display number and exports DISPLAY, or
# fails with a message when the X server does not come up.
# Usage: start_private_display WIDTHxHEIGHT; the server's pid is then in
# private_display_pid (the caller ends it, usually from its EXIT trap).
start_private_display() {
    local size=$1 display_file
    display_file=$(mktemp)
    Xvfb -displayfd 8 -screen 0 "${size}x24" -nolisten tcp 8>"$display_file" >/dev/null 2>&1 &
    private_display_pid=$!
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        kill -0 "$private_display_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "$(basename "$0"): the X server (Xvfb) did not start; the programs under test need one" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"
    rm -f "$display_file"
}
