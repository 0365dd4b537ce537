#!/usr/bin/env bash
# Starts and stops the real servers of the network tests: nginx serving a
# fixture folder, a plain tinyproxy and a tinyproxy that demands basic
# authorization, all on free ports of 127.0.0.1, run as the current user with
# their configuration, pid and log files in a fresh temporary folder.
#   loopback_servers.sh start STATE_DIR   writes STATE_DIR/ports (name=port lines)
#   loopback_servers.sh stop STATE_DIR    stops them and removes the folder
# ctest runs it as the fixture of the tests that need the servers, so that
# the same tests work natively and under Wine.
set -euo pipefail

action=${1:?start or stop}
state=${2:?state folder}

proxyUser=lumaterra
proxyPassword=tunnel-secret

fail() {
    echo "loopback_servers.sh: $*" >&2
    exit 1
}

# True when something accepts connections on the port.
listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# Waits up to 5 seconds for a port to accept connections.
waitListening() {
    for _ in $(seq 50); do
        listening "$1" && return 0
        sleep 0.1
    done
    return 1
}

freePort() {
    for _ in $(seq 50); do
        local port=$((20000 + RANDOM % 40000))
        listening "$port" || { echo "$port"; return 0; }
    done
    fail "no free port found on 127.0.0.1"
}

# Asks every server to end at once, then waits up to 5 seconds for all of
# them before forcing the ones still there.
stopAll() {
    [ -f "$state/temp" ] || return 0
    local temp pids=()
    temp=$(cat "$state/temp")
    for file in "$temp"/*.pid; do
        [ -s "$file" ] && pids+=("$(cat "$file")")
    done
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for _ in $(seq 50); do
        local left=0
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && left=1
        done
        [ "$left" = 0 ] && break
        sleep 0.1
    done
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    case "$temp" in /tmp/lumaterra-servers.*) rm -rf "$temp" ;; esac
    rm -f "$state/temp" "$state/ports"
}

writeFixtures() {
    local www=$1
    mkdir -p "$www/Download"
    printf 'Hello from nginx\n' >"$www/hello.txt"
    # 200,000 bytes of a repeated 20-byte line: many pieces, known content.
    { yes 'lumaterra 012345678' || true; } | head -c 200000 >"$www/Download/clouds1.dat"
}

startNginx() {
    local temp=$1 port=$2
    cat >"$temp/nginx.conf" <<CONF
daemon on;
master_process off;
pid $temp/nginx.pid;
error_log $temp/nginx-error.log;
events { worker_connections 64; }
http {
    access_log $temp/nginx-access.log;
    client_body_temp_path $temp/nginx-body;
    proxy_temp_path $temp/nginx-proxy;
    fastcgi_temp_path $temp/nginx-fastcgi;
    uwsgi_temp_path $temp/nginx-uwsgi;
    scgi_temp_path $temp/nginx-scgi;
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:$port;
        root $temp/www;
        location = /moved { return 302 http://127.0.0.1/hello.txt; }
    }
}
CONF
    nginx -p "$temp" -c "$temp/nginx.conf" -e "$temp/nginx-error.log" 2>>"$temp/nginx-error.log" ||
        { cat "$temp/nginx-error.log" >&2; return 1; }
    waitListening "$port"
}

startTinyproxy() {
    local temp=$1 name=$2 port=$3 nginxPort=$4 auth=$5
    {
        echo "Listen 127.0.0.1"
        echo "Port $port"
        echo "Allow 127.0.0.1"
        echo "Timeout 30"
        echo "MaxClients 16"
        echo "PidFile \"$temp/$name.pid\""
        echo "LogFile \"$temp/$name.log\""
        echo "LogLevel Info"
        echo "ConnectPort $nginxPort"
        echo "DisableViaHeader Yes"
        [ "$(id -u)" = 0 ] && echo "User root" && echo "Group root"
        [ -n "$auth" ] && echo "BasicAuth $auth"
    } >"$temp/$name.conf"
    tinyproxy -c "$temp/$name.conf" 2>>"$temp/$name.log" || { cat "$temp/$name.log" >&2; return 1; }
    waitListening "$port"
}

# Starts one server on a fresh free port, trying again when another program
# took the port in between; prints the port.
startOnFreePort() {
    for _ in 1 2 3 4 5; do
        local port
        port=$(freePort)
        if "$@" "$port" >/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

start() {
    command -v nginx >/dev/null || fail "nginx is not installed (scripts/setup installs it)"
    command -v tinyproxy >/dev/null || fail "tinyproxy is not installed (scripts/setup installs it)"
    stopAll
    mkdir -p "$state"
    local temp
    temp=$(mktemp -d /tmp/lumaterra-servers.XXXXXX)
    echo "$temp" >"$state/temp"
    writeFixtures "$temp/www"

    local nginxPort proxyPort authProxyPort
    nginxPort=$(startOnFreePort startNginx "$temp") || fail "nginx did not start (see $temp)"
    proxyPort=$(startOnFreePort startTinyproxyOn "$temp" proxy "$nginxPort" "") ||
        fail "tinyproxy did not start (see $temp)"
    authProxyPort=$(startOnFreePort startTinyproxyOn "$temp" authproxy "$nginxPort" "$proxyUser $proxyPassword") ||
        fail "tinyproxy with authorization did not start (see $temp)"
    {
        echo "nginx=$nginxPort"
        echo "proxy=$proxyPort"
        echo "authproxy=$authProxyPort"
        echo "proxyuser=$proxyUser"
        echo "proxypassword=$proxyPassword"
    } >"$state/ports"
    echo "nginx on $nginxPort, tinyproxy on $proxyPort and $authProxyPort (with authorization)"
}

# Argument order for startOnFreePort: the port comes last.
startTinyproxyOn() {
    startTinyproxy "$1" "$2" "$5" "$3" "$4"
}

case "$action" in
start) start ;;
stop) stopAll ;;
*) fail "unknown action $action" ;;
esac
